/*
 * Checks the pulse and millimetre conversions, stroke lengths, pulse-per-mm panel text and tenth
 * round-up routines against hand-worked numbers. Each table-driven slot reads one row of its _data
 * slot through QFETCH. The other slots set the shared device globals, axis-use mask and position
 * table directly. Tests that touch globals create a TestEnv first, and the values they set sit on
 * top of that fixture's state. Failure is checked both as an empty optional and as a return code
 * of 1 or -1.
 */
#include "tables/DevSetting.h"
#include "support/AxisUseSet.h"
#include "tables/AxisScale.h"
#include "core/Module2Calc.h"
#include "tables/PosiUnits.h"
#include "tables/PosiTable.h"
#include "support/TestEnv.h"

#include <QtTest>

class TestModule2Calc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversions_data();
    void conversions();
    void divisionByZeroFails();
    void tableConversions();
    void tableConversionRefusesZeroLead();
    void strokeMm_data();
    void strokeMm();
    void pulsePerMm_data();
    void pulsePerMm();
    void dispPulsePerMmFirstAxisInUse();
    void roundUpTenth_data();
    void roundUpTenth();
};

void TestModule2Calc::conversions_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("ppr");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    // p2mm multiplies pulses by lead/ppr: 1 × 10/2000 = 0.005 mm, and 40000 × 6/800 = 300 mm.
    QTest::newRow("pulse to mm") << "p2mm" << 10 << 2000 << 0 << 1.0 << 0.005;
    QTest::newRow("pulse to mm large") << "p2mm" << 6 << 800 << 0 << 40000.0 << 300.0;
    // mm2p multiplies by ppr/lead, which is 200 here, and rounds halves to even: 0.5 → 0, 1.5 → 2,
    // 2.5 → 2, 3.5 → 4.
    QTest::newRow("mm to pulse half to even 0") << "mm2p" << 10 << 2000 << 0 << 0.0025 << 0.0;
    QTest::newRow("mm to pulse half to even 2") << "mm2p" << 10 << 2000 << 0 << 0.0075 << 2.0;
    QTest::newRow("mm to pulse 2.5 to 2") << "mm2p" << 10 << 2000 << 0 << 0.0125 << 2.0;
    QTest::newRow("mm to pulse 3.5 to 4") << "mm2p" << 10 << 2000 << 0 << 0.0175 << 4.0;
    QTest::newRow("mm to pulse ordinary") << "mm2p" << 2 << 400 << 0 << 12.345 << 2469.0;
    // snap returns the millimetres of the nearest whole pulse. Mode only decides an exact half:
    // 1.5 pulses goes to 2 (0.01 mm) with mode 1 and to 1 (0.005 mm) with mode 0.
    QTest::newRow("snap half up") << "snap" << 10 << 2000 << 1 << 0.0075 << 0.01;
    QTest::newRow("snap half down") << "snap" << 10 << 2000 << 0 << 0.0075 << 0.005;
    QTest::newRow("snap whole pulse mode 1") << "snap" << 10 << 2000 << 1 << 0.015 << 0.015;
    QTest::newRow("snap whole pulse mode 0") << "snap" << 10 << 2000 << 0 << 0.015 << 0.015;
    QTest::newRow("snap above half") << "snap" << 10 << 2000 << 0 << 0.0076 << 0.01;
    QTest::newRow("snap below half") << "snap" << 10 << 2000 << 1 << 0.0074 << 0.005;
    // 1.49996 pulses shows as .5000 at four decimals but is below a half: stays down.
    QTest::newRow("snap a hair below half") << "snap" << 10 << 2000 << 1 << 0.0074998 << 0.005;
    QTest::newRow("snap zero") << "snap" << 2 << 400 << 1 << 0.0 << 0.0;
}

void TestModule2Calc::conversions()
{
    QFETCH(QString, routine);
    QFETCH(int, lead);
    QFETCH(int, ppr);
    QFETCH(int, mode);
    QFETCH(double, value);
    QFETCH(double, expected);

    // The routine column picks the call. Any name other than p2mm or mm2p goes to MmRoundToPulse,
    // which takes mode before ppr.
    std::optional<double> r;
    if (routine == QLatin1String("p2mm"))
        r = PulseToMm(lead, ppr, value);
    else if (routine == QLatin1String("mm2p"))
        r = MmToPulse(lead, ppr, value);
    else
        r = MmRoundToPulse(lead, mode, ppr, value);
    QVERIFY(r.has_value());
    // On a mismatch the message prints the result to 17 significant digits, so tiny floating-point
    // errors show.
    QVERIFY2(qAbs(*r - expected) < 1e-12, qPrintable(QString::number(*r, 'g', 17)));
}

void TestModule2Calc::divisionByZeroFails()
{
    // A zero ppr or lead yields an empty optional instead of dividing; CulcRoundUpTenth signals a
    // zero divisor with -1.
    QVERIFY(!PulseToMm(10, 0, 5).has_value());
    QVERIFY(!MmToPulse(0, 400, 5).has_value());
    QVERIFY(!MmRoundToPulse(0, 1, 400, 5).has_value());
    QVERIFY(!MmRoundToPulse(2, 1, 0, 5).has_value());
    QCOMPARE(CulcRoundUpTenth(1, 0, 1), -1);
}

void TestModule2Calc::tableConversions()
{
    TestEnv env;
    // Index 1, the second axis, is marked unused, so its columns must stay 0.
    testsupport::setAxisUnused(1, true);
    gDevLead[0] = 10;
    gDevPPR[0] = 2000;
    gDevLead[2] = 6;
    gDevPPR[2] = 800;
    gDevLead[3] = 2;
    gDevPPR[3] = 400;
    gPosiNoFrom = 2;
    gPosiNoTo = 3;
    // Columns 0–3 hold pulses and 4–7 millimetres for the same four axes. Rows 1 to 4 are filled,
    // but only rows gPosiNoFrom..gPosiNoTo are converted.
    for (int n = 1; n <= 4; ++n)
        for (int a = 0; a < 4; ++a)
            gPosiTable[n][a] = 100.0 * n + a;

    QCOMPARE(PulseToMm_Table(), 0);
    // 200 pulses on axis 0 at 10/2000 mm per pulse is 1 mm.
    QCOMPARE(gPosiTable[2][4], 200.0 * 0.005);
    QCOMPARE(gPosiTable[2][5], 0.0); // axis 2 not in use
    QCOMPARE(gPosiTable[3][6], 302.0 * 6 / 800);
    QCOMPARE(gPosiTable[1][4], 0.0); // outside the working range
    QCOMPARE(gPosiTable[4][4], 0.0);

    gPosiTable[3][4] = 1.5;
    gPosiTable[3][7] = 0.0125; // 2.5 pulses: even
    // 1.5 mm × 2000/10 = 300 pulses; 0.0125 mm × 400/2 = 2.5 pulses, rounded to the even 2.
    QCOMPARE(MmToPulse_Table(), 0);
    QCOMPARE(gPosiTable[3][0], 300.0);
    QCOMPARE(gPosiTable[3][1], 0.0);
    QCOMPARE(gPosiTable[3][3], 2.0);
    QCOMPARE(gPosiTable[1][0], 100.0);
}

void TestModule2Calc::tableConversionRefusesZeroLead()
{
    TestEnv env;
    gDevLead[2] = 0;
    gPosiNoFrom = 1;
    gPosiNoTo = 2;
    gPosiTable[1][0] = 400;
    gPosiTable[2][6] = 7;
    // A zero lead on an in-use axis fails the whole call with 1, and no row is written.
    QCOMPARE(PulseToMm_Table(), 1);
    QCOMPARE(gPosiTable[1][4], 0.0); // nothing converted, not even axis 1
    QCOMPARE(MmToPulse_Table(), 1);
    QCOMPARE(gPosiTable[2][6], 7.0);
    QCOMPARE(CulcStrokeMm(), 1);

    testsupport::setAxisUnused(2, true); // an axis not in use does not stop the others
    QCOMPARE(PulseToMm_Table(), 0);
    // With the zero-lead axis unused, the fixture's axis 0 turns 400 pulses into 2.0 mm, which is
    // 0.005 mm per pulse.
    QCOMPARE(gPosiTable[1][4], 2.0);
}

void TestModule2Calc::strokeMm_data()
{
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("ppr");
    QTest::addColumn<int>("maxPulse");
    QTest::addColumn<double>("expected");

    QTest::newRow("exact 300") << 6 << 800 << 40000 << 300.0;
    // Stroke is maxPulse × lead/ppr cut at thousandths: 40001 × 6/800 = 300.0075 → 300.007, and
    // 4801 × 8/192 = 200.0416… → 200.041.
    QTest::newRow("truncated, not rounded") << 6 << 800 << 40001 << 300.007;
    QTest::newRow("thousandths kept") << 2 << 400 << 20001 << 100.005;
    QTest::newRow("ppr 192") << 8 << 192 << 4801 << 200.041;
}

void TestModule2Calc::strokeMm()
{
    QFETCH(int, lead);
    QFETCH(int, ppr);
    QFETCH(int, maxPulse);
    QFETCH(double, expected);

    TestEnv env;
    gDevLead[0] = lead;
    gDevPPR[0] = ppr;
    gDevMaxPulse[0] = maxPulse;
    // Mask 1 leaves only axis 0 in use.
    testsupport::setAxisUse(1);
    gStrokeMm[1] = 55.5;
    QCOMPARE(CulcStrokeMm(), 0);
    QVERIFY2(qAbs(gStrokeMm[0] - expected) < 1e-9, qPrintable(QString::number(gStrokeMm[0], 'g', 17)));
    QCOMPARE(gStrokeMm[1], 55.5); // axes not in use keep their value
}

void TestModule2Calc::pulsePerMm_data()
{
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("ppr");
    QTest::addColumn<QString>("panel2");
    QTest::addColumn<QString>("panel3");

    // panel2 shows ppr/lead and panel3 shows lead/ppr, each to at most three decimals with
    // trailing zeros dropped. The <n> prefix is the axis index plus one, and 6/800 = 0.0075 shows
    // as 0.008.
    QTest::newRow("whole") << 2 << 400 << "<1>1mm = 200Pulse" << "<1>1Pulse= 0.005mm";
    QTest::newRow("thirds") << 6 << 800 << "<1>1mm = 133.333Pulse" << "<1>1Pulse= 0.008mm";
    QTest::newRow("192") << 8 << 192 << "<1>1mm = 24Pulse" << "<1>1Pulse= 0.042mm";
}

void TestModule2Calc::pulsePerMm()
{
    QFETCH(int, lead);
    QFETCH(int, ppr);
    QFETCH(QString, panel2);
    QFETCH(QString, panel3);

    TestEnv env; // English: message 6 is "Pulse"
    gDevLead[0] = lead;
    gDevPPR[0] = ppr;
    const auto t = PulsePerMmFor(0);
    QVERIFY(t.has_value());
    QCOMPARE(t->panel2, panel2);
    QCOMPARE(t->panel3, panel3);
}

void TestModule2Calc::dispPulsePerMmFirstAxisInUse()
{
    TestEnv env;
    QStringList shown;
    setPulsePerMmHook([&](const QString &p2, const QString &p3) { shown << p2 << p3; });
    // Clearing bits 0 and 1 makes index 2 the first axis in use, hence the <3> prefix.
    // DispPulsePerMm sends a single pair of panels, for that axis.
    testsupport::setAxisUse(tables::axisUse() & ~3);
    DispPulsePerMm();
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.at(0).startsWith(QLatin1String("<3>1mm = ")));
    QVERIFY(shown.at(1).startsWith(QLatin1String("<3>1Pulse")));

    shown.clear();
    DispPulsePerMm2(1); // an axis not in use: nothing
    QVERIFY(shown.isEmpty());
    // With no axis in use, DispPulsePerMm shows nothing.
    testsupport::setAxisUse(0);
    DispPulsePerMm();
    QVERIFY(shown.isEmpty());

    // Axis index 3 becomes the only one in use, and its zero ppr makes the division fail.
    testsupport::setAxisUnused(3, false);
    gDevPPR[3] = 0; // a division that fails writes no panel
    DispPulsePerMm();
    QVERIFY(shown.isEmpty());
}

void TestModule2Calc::roundUpTenth_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("expected");

    // CulcRoundUpTenth divides a by b and rounds up unless the fraction is under 0.05, which is
    // dropped: 2.04 → 2, 2.05 → 3. A result of zero, as for 4/100, comes back as -1. c is 1 in
    // every row.
    QTest::newRow("2.0 stays") << 20 << 10 << 1 << 2;
    QTest::newRow("2.04 stays") << 204 << 100 << 1 << 2;
    QTest::newRow("2.05 rises") << 205 << 100 << 1 << 3;
    QTest::newRow("2.3 rises") << 23 << 10 << 1 << 3;
    QTest::newRow("below 0.05") << 4 << 100 << 1 << -1;
    QTest::newRow("0.05 gives 1") << 5 << 100 << 1 << 1;
    QTest::newRow("b zero") << 1 << 0 << 1 << -1;
}

void TestModule2Calc::roundUpTenth()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, expected);
    QCOMPARE(CulcRoundUpTenth(a, b, c), expected);
}

// Runs without a GUI application; the moc include supplies the Q_OBJECT code for the class
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestModule2Calc)
#include "tst_module2calc.moc"

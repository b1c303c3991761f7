/*
 * Tests for loading the parameter table into the parameter set and for the print axis flags. The
 * table is gParaTmp: items 1 to 31, each with one cell per axis. Each test starts from reset
 * device settings and a reset parameter set. It fills a complete table with fillTable, changes one
 * cell or the axis use, and then calls SetParametaFromTable or LetParaTableToArrays. It then
 * checks the return code (0 when loaded, 1 when refused), the derived device flags, gAxisMask and
 * the arrays.
 */
#include "tables/ParaSet.h"
#include "support/AxisUseSet.h"

#include <QtTest>

class TestParaSet : public QObject
{
    Q_OBJECT

private:
    // A complete table: every number cell 1, TYPE and PG FUNCTION per axis as given.
    static void fillTable(int type, int pgFunction)
    {
        // Start from a cleared table so each row's result depends only on the cells written here.
        ClearParaTable();
        for (int item = 1; item <= 31; ++item)
            for (int r = 0; r < kAxisCount; ++r)
                gParaTmp[item][r] = 1;
        for (int r = 0; r < kAxisCount; ++r) {
            // Items 29 to 31 give the size, speed and stroke that differ from the designation code
            // in item 13. The test can then tell whether the size and stroke came from those cells
            // or from the code.
            gParaTmp[12][r] = type;
            gParaTmp[13][r] = QStringLiteral(" 28L050");
            gParaTmp[14][r] = pgFunction;
            gParaTmp[29][r] = QStringLiteral(" 35");
            gParaTmp[30][r] = QStringLiteral("D");
            gParaTmp[31][r] = QStringLiteral("300");
        }
        // Item 21 row 0 is the table's "1. AXIS" value; 5 sets bits 1 and 4.
        gParaTmp[21][0] = 5;
    }

private Q_SLOTS:
    void init()
    {
        // Both resets run before every row, so flags and arrays written by one row cannot leak
        // into the next.
        tables::resetDevSetting();
        tables::resetParaSet();
    }

    void setParametaFromTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("pgFunction");
        QTest::addColumn<bool>("qz");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("withPG");

        // Expected flags per TYPE: 0 gives QZ only; 1 with PG FUNCTION 2 gives QZ, vertical and
        // with PG; 2 with PG FUNCTION 1 gives with PG but not QZ.
        QTest::newRow("TYPE 0") << 0 << 0 << true << false << false;
        QTest::newRow("TYPE 1") << 1 << 2 << true << true << true;
        QTest::newRow("TYPE 2") << 2 << 1 << false << false << true;
    }

    void setParametaFromTable()
    {
        QFETCH(int, type);
        QFETCH(int, pgFunction);
        QFETCH(bool, qz);
        QFETCH(bool, vertical);
        QFETCH(bool, withPG);

        fillTable(type, pgFunction);
        testsupport::setAxisUnused(2, true);
        // The unused axis starts with the opposite of the expected QZ flag, so a load that wrote
        // to it would fail the check.
        gDevIsQz[2] = !qz;
        QCOMPARE(SetParametaFromTable(), 0);
        QCOMPARE(gDevIsQz[1], qz);
        QCOMPARE(gDevSetteiVertical[1], vertical);
        QCOMPARE(gDevSetteiWithPG[1], withPG);
        QCOMPARE(gPrmActSize[1], QStringLiteral(" 35")); // the parts, not the code
        QCOMPARE(gPrmActStroke[1], 300);
        // "1. AXIS" read stays in the table: the set's is the PC's axis use.
        QCOMPARE(tables::tableAxisUse(), 5);
        // The mask is 15 with bit 4 cleared by setAxisUnused(2), giving 1|2|8 = 11. The table's 5
        // is not applied to it.
        QCOMPARE(gAxisMask, 1 | 2 | 8);
        // An axis not in use keeps its values.
        QCOMPARE(gPrmHomePush[2], 0);
        QCOMPARE(gDevIsQz[2], !qz);
    }

    // A cell that does not convert leaves the whole set and the derived flags as they were.
    void badCellChangesNothing_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("cell");

        // Item 27 empty, a text cell, 32768 (one past the 16-bit maximum) and 2147483648 (one past
        // the 32-bit maximum).
        QTest::newRow("empty single") << 27 << 0 << QVariant(QString());
        QTest::newRow("text") << 26 << 3 << QVariant(QStringLiteral("x"));
        QTest::newRow("16-bit overflow") << 2 << 1 << QVariant(32768);
        QTest::newRow("32-bit overflow") << 9 << 0 << QVariant(2147483648.0);
    }

    void badCellChangesNothing()
    {
        QFETCH(int, item);
        QFETCH(int, row);
        QFETCH(QVariant, cell);

        fillTable(1, 1);
        gParaTmp[item][row] = cell;
        // The mask is captured before the call so the check can show that a refused load leaves it
        // unchanged.
        const int axisUse = gAxisMask;
        QCOMPARE(SetParametaFromTable(), 1);
        QCOMPARE(gPrmHomeOffset[0], 0);
        QCOMPARE(gAxisMask, axisUse);
        QVERIFY(!gDevSetteiVertical[0] && !gDevSetteiWithPG[0]);
        // An empty item 27 is accepted by LetParaTableToArrays (see designationParts), so only the
        // other faults are expected to fail there too.
        if (item != 27) {
            QCOMPARE(LetParaTableToArrays(), 1);
            QVERIFY(gPrmActuator[0].isEmpty());
        }
    }

    void designationParts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("stroke");

        // The code splits as a three-character size, a one-character speed and a three-character
        // stroke. A six-character code gets a leading blank on the size, and blanks in the stroke
        // still read as 50.
        QTest::newRow("seven characters") << " 28L050" << " 28" << "L" << 50;
        QTest::newRow("blanks in the stroke") << " 28L 50" << " 28" << "L" << 50;
        QTest::newRow("six characters") << "28L050" << " 28" << "L" << 50;
        QTest::newRow("size E35") << "E35L100" << "E35" << "L" << 100;
    }

    // LetParaTableToArrays takes the parts from the code, for all four axes.
    void designationParts()
    {
        QFETCH(QString, code);
        QFETCH(QString, size);
        QFETCH(QString, speed);
        QFETCH(int, stroke);

        fillTable(0, 0);
        gParaTmp[13][3] = code;
        // Axis 3 is marked unused, yet its parts are still taken.
        testsupport::setAxisUnused(3, true);
        // With item 27 empty, the load still returns 0 and gPrmSingle28 keeps its preset 4.
        gPrmSingle28 = 4;
        gParaTmp[27][0] = QString();
        QCOMPARE(LetParaTableToArrays(), 0);
        QCOMPARE(gPrmActSize[3], size);
        QCOMPARE(gPrmActSpeed[3], speed);
        QCOMPARE(gPrmActStroke[3], stroke);
        QCOMPARE(gPrmStopPause, 0);
        QCOMPARE(gPrmSingle28, 4);
    }

    void printAxisFlags()
    {
        // Mask 5 uses axes 0 and 2, so axes 1 and 3 print as unused. The table's "10" (bits 2 and
        // 8) then flips every flag.
        testsupport::setAxisUse(5);
        SetAxisFlagFromMask();
        QCOMPARE(QList<bool>(gPrnAxisUnused, gPrnAxisUnused + 4), QList<bool>({false, true, false, true}));
        gParaTmp[21][0] = QStringLiteral("10");
        SetAxisFlagFromPara();
        QCOMPARE(QList<bool>(gPrnAxisUnused, gPrnAxisUnused + 4), QList<bool>({true, false, true, false}));
    }
};

QTEST_GUILESS_MAIN(TestParaSet)
#include "tst_ParaSet.moc"

// The controller command set against the simulated controller.
#include "link/OnlineMode.h"
#include "support/AxisUseSet.h"
#include "tables/DevSetting.h"
#include "core/Messages.h"
#include "tables/ParaSet.h"
#include "link/CommandSet.h"
#include "link/LinkState.h"
#include "link/SerialLink.h"
#include "support/SimFixture.h"
#include "support/TimeoutBox.h"

#include <QTimer>
#include <QtTest>

using sim::Fault;
using sim::FaultKind;

// Registers sim::Fault with Qt's meta-type system so that data functions can declare Fault columns
// with QTest::addColumn<Fault> and test functions can read them with QFETCH.
Q_DECLARE_METATYPE(sim::Fault)

class TestCommandSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void commandLines_data();
    void commandLines();
    void commModeCorrectsTheMode();
    void readsTakeTheirFields();
    void versionShownInTheStatusBar_data();
    void versionShownInTheStatusBar();
    void modelCheckTellsAFailureOnce_data();
    void modelCheckTellsAFailureOnce();
    void homeMoveWaitsWhileMoving();
    void homeMoveWithoutOutputsGivesTheWindowsBack();
    void replyForAnotherRecordIsAWrongEcho_data();
    void replyForAnotherRecordIsAWrongEcho();
    void silentAxisReadTriesSixTimes();
    void stopEndsTheGroupMoveWait();
    void axisAndActuatorComparison_data();
    void axisAndActuatorComparison();

private:
    // Shared simulated controller. It is started once in initTestCase and reset before every test,
    // so each test begins with no received lines, no prompts and no faults left over from earlier
    // tests.
    SimFixture m_sim;
};

namespace {

// Maps a row's operation name to the call it stands for, so one data table can drive every
// command. The SetCtCommMode branches pass `mode = 0` or `mode = 1`. An assignment is an lvalue,
// which lets a fresh value reach SetCtCommMode's reference parameter; commModeCorrectsTheMode
// shows that SetCtCommMode writes back through that parameter.
int run(const QString &operation)
{
    int mode = 0;
    if (operation == QLatin1String("SetCtCommMode 1 0"))
        return SetCtCommMode(1, mode = 0);
    if (operation == QLatin1String("SetCtCommMode 0 1"))
        return SetCtCommMode(0, mode = 1);
    if (operation == QLatin1String("SendMoveCmd 10 0"))
        return SendMoveCmd(10, 0);
    if (operation == QLatin1String("SendMoveCmd 10 1"))
        return SendMoveCmd(10, 1);
    if (operation == QLatin1String("SendMoveCmd 1000 0"))
        return SendMoveCmd(1000, 0);
    if (operation == QLatin1String("SendGrpMoveCmd 5"))
        return SendGrpMoveCmd(5);
    if (operation == QLatin1String("SendGrpMoveCmd 100"))
        return SendGrpMoveCmd(100);
    if (operation == QLatin1String("CtCommModeOn"))
        return CtCommModeOn();
    if (operation == QLatin1String("ReadCtRAStatus"))
        return ReadCtRAStatus();
    if (operation == QLatin1String("ReadHomeStatus"))
        return ReadHomeStatus();
    if (operation == QLatin1String("ReadCtVersion"))
        return ReadCtVersion();
    if (operation == QLatin1String("CheckCtModel"))
        return CheckCtModel();
    if (operation == QLatin1String("ReadAxisUse"))
        return ReadAxisUse();
    if (operation == QLatin1String("ReadAxisUseWithProgress"))
        return ReadAxisUseWithProgress();
    if (operation == QLatin1String("ReadAxisUse2"))
        return ReadAxisUse2();
    if (operation == QLatin1String("ReadAxisBlock"))
        return ReadAxisBlock();
    if (operation == QLatin1String("ReadOutputStatus"))
        return ReadOutputStatus();
    // An unknown name is a fault in the table, so the run aborts instead of comparing against a
    // made-up result.
    qFatal("no such operation");
    // Gives the function a value on every path after qFatal.
    return -99;
}

} // namespace

void TestCommandSet::initTestCase()
{
    // Done once for the whole run; if the simulator cannot start, no test can mean anything.
    m_sim.startOrFail();
}

void TestCommandSet::init()
{
    // Clears the simulator before every test and test row, so the received() and prompts() lists
    // hold only what the current test caused.
    m_sim.reset();
}

void TestCommandSet::commandLines_data()
{
    // Each row gives the axes mask the simulator reports, the tag of axis 2, the call's expected
    // return and every line the controller must receive, in order.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("axes");
    QTest::addColumn<QByteArray>("tag2");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("received");

    const QByteArray k4r = "K4R";
    // The first two rows show that SetCtCommMode(1, 0) with all four axes sends "0CM150", while
    // SetCtCommMode(0, 1) sends "0CM01".
    QTest::newRow("mode, all axes") << "SetCtCommMode 1 0" << 15 << k4r << 0 << QStringList{"0CM150"};
    QTest::newRow("mode 1 without mask") << "SetCtCommMode 0 1" << 15 << k4r << 0 << QStringList{"0CM01"};
    QTest::newRow("communication mode on") << "CtCommModeOn" << 15 << k4r << 0 << QStringList{"0CM1"};
    // With mask 5 only axes 1 and 3 are in use. Mode 0 sends an MP line and mode 1 sends an MM
    // line, and both carry the same position and mask text.
    QTest::newRow("move to 10, axes 1 and 3") << "SendMoveCmd 10 0" << 5 << k4r << 0 << QStringList{"0MP00A5"};
    QTest::newRow("move mode 1") << "SendMoveCmd 10 1" << 5 << k4r << 0 << QStringList{"0MM00A5"};
    // An out-of-range position or group number returns 1 before anything reaches the controller,
    // so the expected line list is empty.
    QTest::newRow("position 1000 sends nothing") << "SendMoveCmd 1000 0" << 15 << k4r << 1 << QStringList{};
    QTest::newRow("group move 5") << "SendGrpMoveCmd 5" << 15 << k4r << 0 << QStringList{"0MG05"};
    QTest::newRow("group 100 sends nothing") << "SendGrpMoveCmd 100" << 15 << k4r << 1 << QStringList{};
    QTest::newRow("ready status") << "ReadCtRAStatus" << 15 << k4r << 1 << QStringList{"0RA"};
    QTest::newRow("home status") << "ReadHomeStatus" << 15 << k4r << 0 << QStringList{"0RH"};
    QTest::newRow("version") << "ReadCtVersion" << 15 << k4r << 0 << QStringList{"0CM1", "0RV"};
    // Giving axis 2 the tag K3R makes CheckCtModel stop after "0RV2" and return 1. With mask 9
    // (axes 1 and 4) it queries only those two axes.
    QTest::newRow("model, axis 2 of another kind") << "CheckCtModel" << 15 << QByteArray("K3R") << 1
                                                   << QStringList{"0RV1", "0RV2"};
    QTest::newRow("model, axes 1 and 4") << "CheckCtModel" << 9 << k4r << 0 << QStringList{"0RV1", "0RV4"};
    QTest::newRow("axis use") << "ReadAxisUse" << 15 << k4r << 0 << QStringList{"0CM1", "0RD0"};
    QTest::newRow("axis use with progress") << "ReadAxisUseWithProgress" << 15 << k4r << 0
                                            << QStringList{"0CM1", "0RD0"};
    QTest::newRow("silent axis use") << "ReadAxisUse2" << 15 << k4r << 0 << QStringList{"0CM1", "0RD0"};
    // With mask 5 the block read sends one record request per used axis after "0CM1".
    QTest::newRow("axis limits, axes 1 and 3") << "ReadAxisBlock" << 5 << k4r << 0
                                               << QStringList{"0CM1", "0RD6", "0RDA"};
    QTest::newRow("output status") << "ReadOutputStatus" << 15 << k4r << 0 << QStringList{"0RO"};
}

void TestCommandSet::commandLines()
{
    QFETCH(QString, operation);
    QFETCH(int, axes);
    QFETCH(QByteArray, tag2);
    QFETCH(int, result);
    QFETCH(QStringList, received);

    // The axes mask and the tag of axis 2 are set before the call, because the command set reads
    // both from the simulator during the call.
    m_sim.useAxes(axes);
    m_sim.model().setAxisTag(2, tag2);
    QCOMPARE(run(operation), result);
    QCOMPARE(m_sim.received(), received);
    // No row may raise a message box. A prompt here would mean a command reported a failure that
    // the row did not expect.
    QCOMPARE(m_sim.prompts(), QStringList{});
}

void TestCommandSet::commModeCorrectsTheMode()
{
    // Starting offline shows that a mode change ends offline mode.
    SetOfflineMode();
    // 7 is not a valid mode. The call must correct it to 0 through the reference parameter and
    // still send the line with mode 0.
    int mode = 7;
    QCOMPARE(SetCtCommMode(0, mode), 0);
    QCOMPARE(mode, 0);
    QCOMPARE(m_sim.received(), QStringList{"0CM00"});
    // The transfer flag must still be set when the call returns.
    QVERIFY(gTusinNow); // held for the transfer that follows
    QVERIFY(!gOfflineMode);
}

void TestCommandSet::readsTakeTheirFields()
{
    m_sim.useAxes(15);
    // The version "2.3" with model digit '4' must land in gCtVersion as 4 and in gCtVersionStr as
    // "2.3".
    m_sim.model().setVersion("2.3", '4');
    m_sim.model().setAxisTag(3, "K4R");
    QCOMPARE(ReadCtVersion(), 0);
    QCOMPARE(gCtVersion, 4);
    QCOMPARE(gCtVersionStr, QStringLiteral("2.3"));
    QCOMPARE(CheckCtModel(), 0);
    // CheckCtModel stores each axis's version text by zero-based index, so axis 3 is at index 2.
    QCOMPARE(gAxisVersionStr[2], QStringLiteral("2.3"));

    // Mask 5 has bits 0 and 2 set, so axes 1 and 3 are in use. The unused flags therefore read
    // false, true, false, true.
    m_sim.model().setAxisMask(5);
    QCOMPARE(ReadAxisUse(), 0);
    QCOMPARE(gAxisMask, 5);
    QCOMPARE(QList<bool>({gAxisUnused[0], gAxisUnused[1], gAxisUnused[2], gAxisUnused[3]}),
             QList<bool>({false, true, false, true}));

    // Gives axis 1 a stroke limit of 262143 so the test can tell its value apart from the 20000
    // that axis 3 reports.
    sim::ControllerModel::Actuator longAxis;
    longAxis.strokeLimit = 262143;
    m_sim.model().setActuator(0, longAxis);
    // The value 77 is planted on an axis that mask 5 leaves unused, to show that ReadAxisBlock
    // writes 0 there instead of keeping the old value.
    gAxisStrokeLimit[1] = 77;
    QCOMPARE(ReadAxisBlock(), 0);
    QCOMPARE(gAxisStrokeLimit[0], 262143);
    QCOMPARE(gAxisStrokeLimit[1], 0); // not used: no exchange, limit 0
    QCOMPARE(gAxisStrokeLimit[2], 20000);

    // The output text "00000B" is read as hexadecimal, so ReadOutputStatus returns 11.
    m_sim.model().setOutputs("00000B");
    QCOMPARE(ReadOutputStatus(), 11);

    m_sim.model().setHomeDone(true);
    QCOMPARE(ReadHomeStatus(), 0);
    QVERIFY(gHomeDone);
    m_sim.model().setHomeDone(false);
    QCOMPARE(ReadHomeStatus(), 0);
    QVERIFY(!gHomeDone);
    // Each home-status read drives the lamp hook, once on and once off, in the order of the reads.
    QCOMPARE(m_sim.hooks().entries("home lamp"), QStringList({"home lamp on", "home lamp off"}));
}

void TestCommandSet::versionShownInTheStatusBar_data()
{
    // versionFails makes every "0RV" reply come back with a wrong echo. first and second are the
    // returns expected from ShowCtVersion and ShowCtVersion2.
    QTest::addColumn<bool>("versionFails");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("panel");

    QTest::newRow("good") << false << QByteArray("K4R") << 0 << 0 << LoadResText(416) + "1.0";
    // With tag K2R, ShowCtVersion still returns 0 but ShowCtVersion2 returns 1, so only the second
    // form checks the model. The panel text is the same for both.
    QTest::newRow("another model") << false << QByteArray("K2R") << 0 << 1 << LoadResText(416) + "1.0";
    // When the version cannot be read, the panel shows resource 415 instead of resource 416
    // followed by the version.
    QTest::newRow("no version") << true << QByteArray("K4R") << 1 << 1 << LoadResText(415);
}

void TestCommandSet::versionShownInTheStatusBar()
{
    QFETCH(bool, versionFails);
    QFETCH(QByteArray, tag);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, panel);

    m_sim.model().setAxisTag(1, tag);
    if (versionFails)
        m_sim.controller().addFault(Fault::always(FaultKind::WrongEcho, "0RV"));
    QCOMPARE(ShowCtVersion(), first);
    // Panel 1 must have been written exactly once.
    QCOMPARE(m_sim.hooks().entries("panel"), QStringList{"panel 1: " + panel});
    // A garbled version reply is told once, by the link.
    const QStringList told = versionFails ? QStringList{LoadResText(104)} : QStringList{};
    QCOMPARE(m_sim.prompts(), told);
    // The reset clears prompts, lines and faults, so the fault and the axis tag are applied again
    // before the second form runs.
    m_sim.reset(); // a fresh link for the second form
    if (versionFails)
        m_sim.controller().addFault(Fault::always(FaultKind::WrongEcho, "0RV"));
    m_sim.model().setAxisTag(1, tag);
    QCOMPARE(ShowCtVersion2(), second);
    // The second form must raise exactly the same prompts as the first, so a garbled reply is
    // reported once and not again by ShowCtVersion2.
    QCOMPARE(m_sim.prompts(), told);
}

void TestCommandSet::modelCheckTellsAFailureOnce_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("received");

    const QString crlf2 = QStringLiteral("\r\n\r\n");
    // A silent controller is asked six times for "0RV1" before the timeout box appears, once.
    QTest::newRow("dead controller") << Fault::always(FaultKind::Silence, "0RV")
                                     << timeoutBox()
                                     << QStringList(6, QStringLiteral("0RV1"));
    // A garbled reply is not retried. The link sends "0CM0" after the single "0RV1" and shows
    // resource 104 once.
    QTest::newRow("every reply garbled") << Fault::always(FaultKind::WrongEcho, "0RV") << LoadResText(104)
                                         << QStringList{"0RV1", "0CM0"};
}

void TestCommandSet::modelCheckTellsAFailureOnce()
{
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    QFETCH(QStringList, received);

    m_sim.useAxes(15);
    m_sim.controller().addFault(fault);
    QCOMPARE(CheckCtModel(), 1);
    QCOMPARE(m_sim.prompts(), QStringList{message});
    QCOMPARE(m_sim.received(), received);
}

void TestCommandSet::homeMoveWaitsWhileMoving()
{
    m_sim.useAxes(15);
    // With four motion polls set, the expected lines hold five "0RA" polls before the output read.
    m_sim.model().setMotionPolls(4);
    // Axis 2 starts away from 0 so the test can show that the home move brings its position back
    // to 0.
    m_sim.model().setPresentPosition(2, 1234);
    // Outputs "000003" give 3, which reaches the MoveStateHyoji hook.
    m_sim.model().setOutputs("000003");
    QCOMPARE(CtMovePosi(), 1);
    QCOMPARE(m_sim.received(),
             QStringList({"0MM000F", "0RA", "0RA", "0RA", "0RA", "0RA", "0RO"}));
    QVERIFY(gHomeDone);
    QVERIFY(m_sim.model().homeDone());
    QCOMPARE(m_sim.model().presentPosition(2), 0);
    // The hook log fixes the order: the lamp goes on twice, then the move state is shown, then the
    // completion label is written.
    QCOMPARE(m_sim.hooks().log,
             QStringList({"home lamp on", "home lamp on", "MoveStateHyoji 3", "lblkanryoNo H0"}));
}

void TestCommandSet::homeMoveWithoutOutputsGivesTheWindowsBack()
{
    // When the output read fails after the move, CtMovePosi returns -1, and the hooks must give
    // back the move buttons, the dwell controls, the reset command and the menu, in that order.
    m_sim.controller().addFault(Fault::always(FaultKind::WrongEcho, "0RO"));
    QCOMPARE(CtMovePosi(), -1);
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(104)});
    QCOMPARE(m_sim.hooks().log, QStringList({"home lamp on", "MoveCMDBTN_Yuko", "dwell controls",
                                             "cmdReset", "MenuFunction_Yuko"}));

    m_sim.reset();
    // When the move command itself is garbled, the link sends "0CM0", the home flag stays clear
    // and the box is shown once.
    m_sim.controller().addFault(Fault::always(FaultKind::WrongEcho, "0MM"));
    QCOMPARE(CtMovePosi(), -1);
    QVERIFY(!gHomeDone);
    QCOMPARE(m_sim.received(), QStringList({"0MM000F", "0CM0"}));
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(104)});
}

void TestCommandSet::replyForAnotherRecordIsAWrongEcho_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Fault>("fault");

    // The offsets place the non-hex character at a different position in each reply, one case for
    // the mask field, one for a limit field and one for the output field.
    Fault notHexMask = Fault::always(FaultKind::NotHex, "0RD");
    notHexMask.offset = 16;
    Fault notHexLimit = Fault::always(FaultKind::NotHex, "0RD");
    notHexLimit.offset = 15;
    Fault notHexOutput = Fault::always(FaultKind::NotHex, "0RO");
    notHexOutput.offset = 8;
    // WrongRecord answers with a record other than the one asked for. The test treats that the
    // same as a wrong echo.
    QTest::newRow("axis use, block 1 for 0") << "ReadAxisUse" << Fault::always(FaultKind::WrongRecord, "0RD");
    QTest::newRow("axis use, mask not hex") << "ReadAxisUse" << notHexMask;
    QTest::newRow("limits, another block") << "ReadAxisBlock" << Fault::always(FaultKind::WrongRecord, "0RD");
    QTest::newRow("limits not hex") << "ReadAxisBlock" << notHexLimit;
    QTest::newRow("output status not hex") << "ReadOutputStatus" << notHexOutput;
}

void TestCommandSet::replyForAnotherRecordIsAWrongEcho()
{
    QFETCH(QString, operation);
    QFETCH(Fault, fault);

    // Known values are planted before the read so that the test can show a failed read overwrites
    // none of them.
    testsupport::setAxisUse(9);
    gAxisStrokeLimit[0] = 55;
    m_sim.controller().addFault(fault);
    QVERIFY(run(operation) != 0);
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(104)});
    // Each of these failures switches to offline mode and sets the transfer-error flag, besides
    // showing the box once.
    QVERIFY(gOfflineMode);
    QVERIFY(gTusinErr);
    QCOMPARE(gAxisMask, 9);
    QCOMPARE(gAxisStrokeLimit[0], 55);
}

void TestCommandSet::silentAxisReadTriesSixTimes()
{
    Fault firstTwo = Fault::always(FaultKind::WrongEcho, "0RD");
    // Only the first two "0RD" replies are garbled, so the third attempt succeeds. That gives
    // three requests and no box.
    firstTwo.last = 2;
    m_sim.controller().addFault(firstTwo);
    m_sim.model().setAxisMask(3);
    QCOMPARE(ReadAxisUse2(), 0);
    QCOMPARE(m_sim.received().count("0RD0"), 3);
    // Mask 3 marks axes 3 and 4 unused. This read fills gCtAxisUnused, not gAxisUnused.
    QCOMPARE(QList<bool>({gCtAxisUnused[0], gCtAxisUnused[1], gCtAxisUnused[2], gCtAxisUnused[3]}),
             QList<bool>({false, false, true, true}));
    QCOMPARE(m_sim.prompts(), QStringList{});

    // Six failures end it; the loop does not run on for ever on the senders' counter.
    m_sim.reset();
    m_sim.controller().addFault(Fault::always(FaultKind::WrongEcho, "0RD"));
    // With every reply garbled the read gives up after six requests and returns 1, without raising
    // a box.
    QCOMPARE(ReadAxisUse2(), 1);
    QCOMPARE(m_sim.received().count("0RD0"), 6);
}

void TestCommandSet::stopEndsTheGroupMoveWait()
{
    // The silenced group move never gets a reply, so only the stop flag can end SendGrpMoveCmd's
    // wait.
    m_sim.controller().addFault(Fault::always(FaultKind::Silence, "0MG"));
    // A zero-delay timer fires only once the event loop runs. That happens inside SendGrpMoveCmd's
    // wait, which must process events for the stop flag to be set.
    QTimer::singleShot(0, [this] {
        // The stop button, once the command is on its way.
        m_sim.controller().waitForReceived(1);
        gGrpMoveStop = true;
    });
    // Stopping returns 1 and goes offline without a timeout box. The only line sent is "0MG07".
    QCOMPARE(SendGrpMoveCmd(7), 1);
    QVERIFY(gOfflineMode);
    QCOMPARE(m_sim.prompts(), QStringList{});
    QCOMPARE(m_sim.received(), QStringList{"0MG07"});
}

void TestCommandSet::axisAndActuatorComparison_data()
{
    QTest::addColumn<int>("controllerAxes");
    QTest::addColumn<int>("lead");
    QTest::addColumn<bool>("withPG");
    QTest::addColumn<int>("axisSetting");
    QTest::addColumn<int>("ctSetting");

    // The "same" row returns 0 from both reads, so the simulator's untouched actuators match these
    // device values. Each other row changes one thing.
    QTest::newRow("same") << 15 << 2 << false << 0 << 0;
    // An axis missing from the controller is caught by both reads.
    QTest::newRow("axis 4 missing") << 7 << 2 << false << 1 << 1;
    // A different lead or a missing PG is caught only by ReadCtSetting, because ReadAxisSetting
    // still returns 0 for those rows.
    QTest::newRow("another lead") << 15 << 6 << false << 0 << 1;
    QTest::newRow("PG expected, none there") << 15 << 2 << true << 0 << 1;
}

void TestCommandSet::axisAndActuatorComparison()
{
    QFETCH(int, controllerAxes);
    QFETCH(int, lead);
    QFETCH(bool, withPG);
    QFETCH(int, axisSetting);
    QFETCH(int, ctSetting);

    // Every axis gets identical device settings, so any mismatch comes only from the row's mask,
    // lead or PG flag.
    for (int a = 0; a < kAxisCount; ++a) {
        gDevLead[a] = 2;
        gDevPPR[a] = 400;
        gDevMaxPulse[a] = 20000;
        gDevSize[a] = QStringLiteral(" 28");
        gDevSpeed[a] = QStringLiteral("L");
        gDevStroke[a] = 100;
        gDevSetteiWithPG[a] = withPG;
    }
    sim::ControllerModel::Actuator actuator;
    actuator.lead = lead;
    // Only axis index 1 gets the row's lead. Its other actuator fields keep their defaults.
    m_sim.model().setActuator(1, actuator);
    m_sim.model().setAxisMask(controllerAxes);
    QCOMPARE(ReadAxisSetting(), axisSetting);
    QCOMPARE(ReadCtSetting(), ctSetting);
}

QTEST_MAIN(TestCommandSet)
#include "tst_commandset.moc"

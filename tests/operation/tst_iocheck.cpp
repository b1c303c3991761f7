// The input/output monitor against the simulated controller; its timers are driven by
// calling their handlers.
#include "core/AppSettings.h"
#include "core/Messages.h"
#include "link/LinkState.h"
#include "link/SerialLink.h"
#include "tables/IoBits.h"
#include "operation/StopOnExit.h"
#include "operation/frmIOCheck.h"
#include "core/MainForm.h"
#include "support/FakeMainForm.h"
#include "support/LostPortBox.h"
#include "support/ModalDriver.h"
#include "support/SimFixture.h"
#include "support/TimeoutBox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Each test builds its own frmIOCheck against the simulator and drives the monitoring and
// button-pause timers by calling their handlers. It then checks what the controller received, the
// lamps, the buttons and the link flags.
class TestIoCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void lampsFollowTheReads_data();
    void lampsFollowTheReads();
    void toggleWritesTheOutputWord_data();
    void toggleWritesTheOutputWord();
    void modeCommandFollowsIgnoreBox_data();
    void modeCommandFollowsIgnoreBox();
    void clicksThatChangeNothing();
    void startWaitsForAFreeLink();
    void failedReadEndsMonitoring_data();
    void failedReadEndsMonitoring();
    void portLostBetweenTicksEndsMonitoring();
    void closingRefusedWhileMonitoring();
    void everyWayOutShowsTheMonitoringStopped_data();
    void everyWayOutShowsTheMonitoringStopped();
    void openedModalByTheMainWindow_data();
    void openedModalByTheMainWindow();

private:
    // Start monitoring: the click, then the tick that sends the mode command and reads.
    void start(frmIOCheck &w);
    QStringList litLamps(frmIOCheck &w) const;
    SimFixture m_sim;
};

void TestIoCheck::initTestCase()
{
    m_sim.startOrFail();
}

void TestIoCheck::init()
{
    // The simulator, the IO bit tables and the flags gPortOccupy and gTusinNow are global, so each
    // test starts with them cleared.
    m_sim.reset();
    tables::resetIoBits();
    gPortOccupy = false;
    gTusinNow = false;
}

void TestIoCheck::start(frmIOCheck &w)
{
    w.cmdIoMonitor_Click();
    w.timerInputOutput1_Timer();
}

// Collects the names of the input and output lamp widgets that are not hidden, sorted so the
// comparison does not depend on child order.
QStringList TestIoCheck::litLamps(frmIOCheck &w) const
{
    QStringList lit;
    const QList<QWidget *> all = w.findChildren<QWidget *>();
    for (QWidget *c : all) {
        if ((c->objectName().startsWith(QLatin1String("imgInput"))
             || c->objectName().startsWith(QLatin1String("imgOutput")))
            && !c->isHidden())
            lit << c->objectName();
    }
    lit.sort();
    return lit;
}

void TestIoCheck::lampsFollowTheReads_data()
{
    QTest::addColumn<QByteArray>("inputs");
    QTest::addColumn<QByteArray>("outputs");
    QTest::addColumn<QStringList>("lit");

    QTest::newRow("nothing set") << QByteArray("000000") << QByteArray("000000") << QStringList();
    // Each set bit of the output word lights one lamp: 3 and 5 give two each, 0 none, 2 one and 3
    // two, seven lamps in all.
    QTest::newRow("outputs 3 5 0 2 0 3")
        << QByteArray("000000") << QByteArray("350203")
        << QStringList{"imgOutputExp1", "imgOutputExp3", "imgOutputInp", "imgOutputOut1",
                       "imgOutputOut2", "imgOutputP20", "imgOutputRdy"};
    // Bit 0 of digit 0 and bits 0 and 1 of digit 5 have no output lamp.
    QTest::newRow("outputs without lamps") << QByteArray("000000") << QByteArray("80000C") << QStringList();
    // The inputs also light one lamp per set bit: 8, F, 1, 2, 3 and 9 give 1+4+1+1+2+2 = 11 lamps.
    QTest::newRow("inputs, position 123 in BCD")
        << QByteArray("8F1239") << QByteArray("000000")
        << QStringList{"imgInputExp1", "imgInputExp2", "imgInputExp3", "imgInputExp4",
                       "imgInputHomeLs1", "imgInputHomeLs4", "imgInputP1", "imgInputP100",
                       "imgInputP2", "imgInputP20", "imgInputStb"};
}

void TestIoCheck::lampsFollowTheReads()
{
    QFETCH(QByteArray, inputs);
    QFETCH(QByteArray, outputs);
    QFETCH(QStringList, lit);
    m_sim.model().setInputs(inputs);
    m_sim.model().setOutputs(outputs);
    frmIOCheck w;
    // The tick timer runs from construction, yet nothing is lit before monitoring starts.
    QVERIFY(w.timerInputOutput1()->isActive());
    QCOMPARE(litLamps(w), QStringList());

    start(w);
    QVERIFY(w.monitor().IoCheckTyu());
    // The start's tick sends the mode command first, then reads the inputs and the outputs.
    QCOMPARE(m_sim.received(), (QStringList{"0CM00", "0RI", "0RO"}));
    QCOMPARE(litLamps(w), lit);
    // Text 704 marks the button while monitoring runs; 702 shows once it is stopped, as the later
    // tests check.
    QCOMPARE(w.findChild<QPushButton *>("cmdIoMonitor")->text(), LoadResText(704));
    QVERIFY(!w.findChild<QPushButton *>("cmdIoWinClose")->isEnabled());
    QCOMPARE(gTusinNow, false);
    // After the tick nothing is left pending: the link is free and no read is under way.
    QVERIFY(!w.monitor().readUnderWay());
}

void TestIoCheck::toggleWritesTheOutputWord_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("clicks"); // white icons "24".."44" or lamp names
    QTest::addColumn<QString>("written");

    QTest::newRow("OUT1 on") << QByteArray("000000") << QStringList{"imgWhiteIcon32"} << "0WO000001";
    QTest::newRow("OP800 and RDY on") << QByteArray("000000")
                                      << QStringList{"imgWhiteIcon33", "imgWhiteIcon25"} << "0WO208000";
    // Digit 5 goes from E to C, clearing only OUT2's bit, while the 8 of digit 0 and the lampless
    // bits are written back unchanged.
    QTest::newRow("lit OUT2 off, silent bits kept") << QByteArray("80000E")
                                                    << QStringList{"imgOutputOut2"} << "0WO80000C";
    // A second click on the same icon before the tick leaves the write the same as after one
    // click.
    QTest::newRow("two clicks toggle once") << QByteArray("000000")
                                            << QStringList{"imgWhiteIcon32", "imgWhiteIcon32"} << "0WO000001";
}

void TestIoCheck::toggleWritesTheOutputWord()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, clicks);
    QFETCH(QString, written);
    m_sim.model().setOutputs(before);
    frmIOCheck w;
    start(w);
    // Cleared so only the write's tick is compared.
    m_sim.controller().clearReceived();

    for (const QString &name : clicks) {
        auto *b = w.findChild<QToolButton *>(name);
        QVERIFY2(b && !b->isHidden(), qPrintable(name));
        b->click();
    }
    // The clicks only mark an output change; the change reaches the controller at the next tick.
    QVERIFY(w.monitor().OutputHenkoAri());
    w.timerInputOutput1_Timer();

    // The write replaces the read, and a read shows the result.
    QCOMPARE(m_sim.received(), (QStringList{written, "0RI", "0RO"}));
    // The model's outputs become the written line without its "0WO" prefix, e.g. "000001" from
    // "0WO000001".
    QCOMPARE(m_sim.model().outputs(), written.mid(3).toLatin1());
    QVERIFY(!w.monitor().OutputHenkoAri());
    // Every per-bit request is cleared once the write has gone, so none is sent again.
    for (int d = 0; d < kIoDigits; ++d)
        for (int b = 0; b < kIoBitsPerDigit; ++b)
            QVERIFY(!gOutputReq[d][b]);
    QVERIFY(m_sim.prompts().isEmpty());
}

void TestIoCheck::modeCommandFollowsIgnoreBox_data()
{
    QTest::addColumn<bool>("ignore");
    QTest::addColumn<QString>("startLine");
    // The checkbox picks the mode command: "0CM00" when inputs are obeyed, "0CM01" when they are
    // ignored.
    QTest::newRow("inputs obeyed") << false << "0CM00";
    QTest::newRow("inputs ignored") << true << "0CM01";
}

void TestIoCheck::modeCommandFollowsIgnoreBox()
{
    QFETCH(bool, ignore);
    QFETCH(QString, startLine);
    m_sim.model().setOutputs("000001");
    frmIOCheck w;
    // The pause must not end inside the start's exchange on a loaded machine: the test ends it.
    w.TimerBtnOff()->setInterval(3600 * 1000);
    w.findChild<QCheckBox *>("chkIgnore")->setChecked(ignore);
    start(w);
    QCOMPARE(m_sim.received().value(0), startLine);
    QVERIFY(!litLamps(w).isEmpty());

    // The button comes back after its pause; the stop is taken by the next tick.
    auto *monitorButton = w.findChild<QPushButton *>("cmdIoMonitor");
    QVERIFY(!monitorButton->isEnabled());
    // The button stays disabled after the start until its pause timer fires; calling the handler
    // ends the pause.
    w.TimerBtnOff_Timer();
    QVERIFY(monitorButton->isEnabled());
    m_sim.controller().clearReceived();
    w.cmdIoMonitor_Click();
    // The click only requests the stop; the next tick carries it out.
    QVERIFY(w.monitor().gonnaStopFLG());
    w.timerInputOutput1_Timer();

    // The stopping tick still reads once, then returns the controller to "0CM00" and closes the
    // port.
    QCOMPARE(m_sim.received(), (QStringList{"0RI", "0RO", "0CM00"}));
    QVERIFY(!w.monitor().IoCheckTyu());
    QCOMPARE(litLamps(w), QStringList());
    QCOMPARE(monitorButton->text(), LoadResText(702));
    QVERIFY(w.findChild<QPushButton *>("cmdIoWinClose")->isEnabled());
    QVERIFY(w.findChild<QCheckBox *>("chkIgnore")->isEnabled());
    QVERIFY(!CommPortIsOpen());
    QCOMPARE(gTusinNow, false);
}

void TestIoCheck::clicksThatChangeNothing()
{
    frmIOCheck w;
    // Not monitoring: a white icon takes no click.
    w.imgWhiteIcon_Click(32);
    // Without monitoring, a white icon click marks nothing and the tick sends nothing.
    QVERIFY(!w.monitor().OutputHenkoAri());
    w.timerInputOutput1_Timer();
    QVERIFY(m_sim.received().isEmpty());

    start(w);
    // Once a stop is requested, a toggle is refused too, and the stopping tick sends no "0WO".
    w.cmdIoMonitor_Click(); // stop requested
    w.imgWhiteIcon_Click(32);
    QVERIFY(!w.monitor().OutputHenkoAri());
    QVERIFY(!gOutputReq[5][3]);
    w.timerInputOutput1_Timer();
    QVERIFY(!m_sim.received().join(' ').contains(QLatin1String("0WO")));
}

void TestIoCheck::startWaitsForAFreeLink()
{
    frmIOCheck w;
    w.cmdIoMonitor_Click();
    gTusinNow = true; // another exchange runs
    w.timerInputOutput1_Timer();
    // With the link busy, the start stays pending, the button keeps its stopped text and nothing
    // is sent; the next tick on a free link starts monitoring.
    QVERIFY(w.monitor().gonnaStartFLG());
    QCOMPARE(w.findChild<QPushButton *>("cmdIoMonitor")->text(), LoadResText(702));
    QVERIFY(m_sim.received().isEmpty());

    gTusinNow = false;
    w.timerInputOutput1_Timer();
    QVERIFY(w.monitor().IoCheckTyu());
    QVERIFY(!w.monitor().gonnaStartFLG());
    QCOMPARE(w.findChild<QPushButton *>("cmdIoMonitor")->text(), LoadResText(704));
}

void TestIoCheck::failedReadEndsMonitoring_data()
{
    QTest::addColumn<QByteArray>("silent");
    QTest::addColumn<bool>("pendingToggle");
    QTest::addColumn<bool>("ignoreInputs");
    QTest::addColumn<bool>("modeReset"); // "0CM00" tried after the failure
    // Sent is enough: the controller may have taken "0CM01" and lost only its answer.
    QTest::newRow("mode command unanswered") << QByteArray("0CM") << false << true << true;
    QTest::newRow("input read unanswered, inputs ignored") << QByteArray("0RI") << false << true << true;
    QTest::newRow("output write unanswered") << QByteArray("0WO") << true << false << true;
}

void TestIoCheck::failedReadEndsMonitoring()
{
    QFETCH(QByteArray, silent);
    QFETCH(bool, pendingToggle);
    QFETCH(bool, ignoreInputs);
    QFETCH(bool, modeReset);
    m_sim.model().setOutputs("000001");
    frmIOCheck w;
    w.findChild<QCheckBox *>("chkIgnore")->setChecked(ignoreInputs);
    // The "0CM" row only clicks, so the failing tick is the start's own tick, which sends the mode
    // command.
    if (silent != "0CM") {
        start(w);
        QVERIFY(w.monitor().IoCheckTyu());
    } else {
        w.cmdIoMonitor_Click();
    }
    // Icon 31 leaves a toggle pending, so the "0WO" row's tick writes before it reads.
    if (pendingToggle)
        w.imgWhiteIcon_Click(31);
    // The chosen command goes unanswered every time from here on.
    m_sim.controller().addFault(sim::Fault::always(sim::FaultKind::Silence, silent));
    for (int i = 0; i < 8; ++i)
        m_sim.dialogs().answer(1);
    // Cleared so only the failing tick's lines are checked.
    m_sim.controller().clearReceived();

    w.timerInputOutput1_Timer();

    // The controller takes its external inputs again once monitoring has run.
    const QStringList lines = m_sim.received();
    QVERIFY2(lines.size() >= 1, qPrintable(lines.join(' ')));
    // After each failure the controller is sent "0CM00", and it is the last line.
    QCOMPARE(lines.last() == QLatin1String("0CM00"), modeReset);
    // In the "0CM" row, the unanswered "0CM01" is followed only by "0CM00".
    if (silent == "0CM")
        QCOMPARE(lines, (QStringList{"0CM01", "0CM00"}));
    // One failure, one box: the attempt to leave the mode adds none.
    QCOMPARE(m_sim.prompts(), QStringList{timeoutBox()});
    // The failure leaves the window stopped: port closed, no pending start, no lamps, the start
    // text shown and close enabled.
    QVERIFY(!CommPortIsOpen());
    QVERIFY(!w.monitor().IoCheckTyu());
    QVERIFY(!w.monitor().gonnaStartFLG());
    QCOMPARE(litLamps(w), QStringList());
    QCOMPARE(w.findChild<QPushButton *>("cmdIoMonitor")->text(), LoadResText(702));
    QVERIFY(w.findChild<QPushButton *>("cmdIoWinClose")->isEnabled());
    QCOMPARE(gTusinNow, false);
    // A toggle that did not reach the controller is not kept for a later start.
    QVERIFY(!w.monitor().OutputHenkoAri());
    QVERIFY(!gOutputReq[5][2]);
}

// The port vanishes between two ticks with an output toggle clicked, and is back under the
// same device while the link's box stands: the next tick sends no output, ends the monitoring
// and takes the controller's inputs back (one silent "0CM00"); the operator starts it again.
void TestIoCheck::portLostBetweenTicksEndsMonitoring()
{
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("ttyUSB-qz"));
    // The port is a fixed path that keeps leading to the controller when it restarts; the guard
    // returns to the simulator even if a check fails.
    QVERIFY(m_sim.useFixedPath(port));
    auto backToSimulator = qScopeGuard([&] { m_sim.useSimulator(); });

    frmIOCheck w;
    w.findChild<QCheckBox *>("chkIgnore")->setChecked(true);
    start(w);
    QVERIFY(w.monitor().IoCheckTyu());
    QVERIFY(CommPortIsOpen());
    w.imgWhiteIcon_Click(31);
    QVERIFY(w.monitor().OutputHenkoAri());

    m_sim.dialogs().answer(platform::IdOk);
    // While the lost-port box stands, the controller comes back and its record is cleared, so only
    // later lines are counted.
    m_sim.dialogs().onBox([&](const platform::DialogScript::Box &) {
        QString error;
        QVERIFY2(m_sim.restartController(&error), qPrintable(error));
        m_sim.controller().clearReceived();
    });
    m_sim.controller().vanish();
    // The loss is told outside an exchange, so the test polls until its one box appears.
    QTRY_COMPARE(m_sim.dialogs().boxes().size(), 1);
    QCOMPARE(boxesShown(m_sim.prompts()), QStringList{kLostPort});

    // Across both ticks only "0CM00" is sent: no output write, no read and no second box.
    w.timerInputOutput1_Timer();
    w.timerInputOutput1_Timer();
    QCOMPARE(m_sim.received(), QStringList{"0CM00"});
    QVERIFY(!w.monitor().IoCheckTyu());
    QVERIFY(!w.monitor().OutputHenkoAri());
    QCOMPARE(w.findChild<QPushButton *>("cmdIoMonitor")->text(), LoadResText(702));
    QCOMPARE(boxesShown(m_sim.prompts()), QStringList{kLostPort});

    m_sim.controller().clearReceived();
    // The button's pause is ended so the new start is taken; the restart sends "0CM01" because the
    // checkbox is still set.
    w.TimerBtnOff_Timer();
    start(w);
    QCOMPARE(m_sim.received().value(0), QStringLiteral("0CM01"));
    QVERIFY(w.monitor().IoCheckTyu());
}

void TestIoCheck::closingRefusedWhileMonitoring()
{
    frmIOCheck w;
    w.show();
    start(w);
    // While monitoring, both close() and reject() leave the window shown; once stopped, the close
    // button hides it and stops its timer.
    w.close();
    QVERIFY(w.isVisible());
    w.reject(); // Escape
    QVERIFY(w.isVisible());

    w.cmdIoMonitor_Click();
    w.timerInputOutput1_Timer();
    w.cmdIoWinClose_Click();
    QVERIFY(!w.isVisible());
    QVERIFY(!w.timerInputOutput1()->isActive());
}

void TestIoCheck::everyWayOutShowsTheMonitoringStopped_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("ignoreInputs");
    QTest::addColumn<QStringList>("sent"); // from the way out on, each line once
    QTest::newRow("the stop") << "stop" << true << QStringList{"0RI", "0RO", "0CM00"};
    QTest::newRow("a read unanswered") << "loss" << true << QStringList{"0RI", "0CM00"};
    // The desktop's log-out settles the controller, and another program then cancels it.
    QTest::newRow("a session end, cancelled") << "session end" << true << QStringList{"0CM00"};
    // With inputs obeyed, the session end sends nothing at all; with them ignored, it sends only
    // "0CM00".
    QTest::newRow("a session end, inputs obeyed, cancelled") << "session end" << false << QStringList{};
}

// However the monitoring ends, the window shows it stopped, and its button's next click starts
// it again.
void TestIoCheck::everyWayOutShowsTheMonitoringStopped()
{
    QFETCH(QString, way);
    QFETCH(bool, ignoreInputs);
    QFETCH(QStringList, sent);
    m_sim.model().setOutputs("000001");
    frmIOCheck w;
    // The pause is long enough that it cannot end during the start; calling its handler right
    // after the start ends it, so the button can be clicked.
    w.TimerBtnOff()->setInterval(3600 * 1000);
    auto *button = w.findChild<QPushButton *>("cmdIoMonitor");
    w.findChild<QCheckBox *>("chkIgnore")->setChecked(ignoreInputs);
    start(w);
    w.TimerBtnOff_Timer();
    QVERIFY(w.monitor().IoCheckTyu());
    QCOMPARE(button->text(), LoadResText(704));
    QVERIFY(!litLamps(w).isEmpty());
    // Cleared so only the way out's lines are compared.
    m_sim.controller().clearReceived();

    if (way == QLatin1String("stop")) {
        w.cmdIoMonitor_Click();
        w.timerInputOutput1_Timer();
        w.TimerBtnOff_Timer();
    } else if (way == QLatin1String("loss")) {
        m_sim.controller().addFault(sim::Fault::always(sim::FaultKind::Silence, "0RI"));
        m_sim.dialogs().answer(platform::IdOk);
        w.timerInputOutput1_Timer();
        // The faults are cleared so the restart below is answered.
        m_sim.controller().clearFaults();
    } else {
        // What the session's commitDataRequest runs.
        QVERIFY(operation::settleControllerBeforeExit());
    }

    QStringList received = m_sim.received();
    received.removeDuplicates(); // a read unanswered is sent again
    QCOMPARE(received, sent);
    QVERIFY(!w.monitor().IoCheckTyu());
    QCOMPARE(button->text(), LoadResText(702));
    QVERIFY(button->isEnabled());
    QVERIFY(w.findChild<QPushButton *>("cmdIoWinClose")->isEnabled());
    QVERIFY(w.findChild<QCheckBox *>("chkIgnore")->isEnabled());
    QCOMPARE(litLamps(w), QStringList());
    QVERIFY(!CommPortIsOpen());
    QCOMPARE(gTusinNow, false);

    m_sim.controller().clearReceived();
    start(w);
    // A new start sends the mode command that the checkbox still asks for.
    QCOMPARE(m_sim.received().value(0), ignoreInputs ? QStringLiteral("0CM01") : QStringLiteral("0CM00"));
    QVERIFY(w.monitor().IoCheckTyu());
    QCOMPARE(button->text(), LoadResText(704));
}

void TestIoCheck::openedModalByTheMainWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("buttonsSwitched");
    QTest::newRow("button") << "cmdOpenIoWin_Click" << true;
    QTest::newRow("toolbar") << "ShowIoWindow" << true;
    // The menu opens the window without disabling cmdOpenIoWin, while the button and the toolbar
    // disable it for as long as the window is open.
    QTest::newRow("menu") << "mnuShowState_Click" << false;
}

void TestIoCheck::openedModalByTheMainWindow()
{
    QFETCH(QString, command);
    QFETCH(bool, buttonsSwitched);
    FakeMainForm form;
    core::mainform::clearCommands();
    operation::registerIoCheckCommands();
    ModalDriver driver;
    bool buttonsOffInside = false;
    // While the modal window is shown, the driver records whether the main window's button is
    // disabled, then closes the window through cmdIoWinClose.
    driver.then([&](QWidget *window) {
        buttonsOffInside = form.disabled.contains(QStringLiteral("cmdOpenIoWin"));
        clickChild(window, QStringLiteral("cmdIoWinClose"));
    });

    // runCommand returns 0 for each of the three ways in.
    QCOMPARE(core::mainform::runCommand(command), 0);

    QCOMPARE(driver.shown(), QStringList{"frmIOCheck"});
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(buttonsOffInside, buttonsSwitched);
    // Whichever way opened it, cmdOpenIoWin is enabled again once the window has closed.
    QVERIFY(!form.disabled.contains(QStringLiteral("cmdOpenIoWin")));
    // The registered commands are cleared so no later test sees them.
    core::mainform::clearCommands();
}

QTEST_MAIN(TestIoCheck)
#include "tst_iocheck.moc"

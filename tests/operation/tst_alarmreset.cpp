// The alarm reset against the simulated controller.
#include "link/OnlineMode.h"
#include "core/AppSettings.h"
#include "core/Messages.h"
#include "link/LinkHooks.h"
#include "link/LinkState.h"
#include "link/SerialLink.h"
#include "operation/AlarmReset.h"
#include "support/SimFixture.h"
#include "support/TimeoutBox.h"

#include <QtTest>

// Each row of reset_data presets the alarm panel and the simulated controller, runs cmdReset_Click
// once, and then checks four things: the lines the controller received, the panel, the boxes shown
// and that the port ends closed.
class TestAlarmReset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void reset_data();
    void reset();

private:
    SimFixture m_sim;
};

void TestAlarmReset::initTestCase()
{
    m_sim.startOrFail();
}

void TestAlarmReset::init()
{
    // The simulator, the link hooks and the port flag are shared by all rows, so each row starts
    // with them cleared.
    m_sim.reset();
    link::resetLinkHooks();
    gPortOccupy = false;
}

void TestAlarmReset::reset_data()
{
    QTest::addColumn<QString>("controller"); // "ok", "lasting alarm", "silent"
    QTest::addColumn<bool>("alarmShown");
    QTest::addColumn<bool>("panelCleared");
    QTest::addColumn<QStringList>("boxes"); // one failure, one box
    QTest::addColumn<QStringList>("firstLines");

    const QString crlf = QStringLiteral("\r\n");
    // The controller's alarm and that it cannot be reset from here, in the one box.
    const QString stays = LoadResText(104) + crlf + QLatin1Char('[') + LoadResText(32) + QLatin1Char(']') + crlf + crlf
                          + ResLines({324, 325});
    // A reset the controller answers sends "0AR" and then "0CM1", and the panel is set even when
    // no alarm was shown before.
    QTest::newRow("alarm reset") << "ok" << true << true << QStringList{} << QStringList{"0AR", "0CM1"};
    QTest::newRow("no alarm shown, panel set anyway") << "ok" << false << true << QStringList{} << QStringList{"0AR", "0CM1"};
    // The model keeps its alarm, so only "0AR" is asserted and the panel keeps its lamp.
    QTest::newRow("alarm that stays") << "lasting alarm" << true << false << QStringList{stays} << QStringList{"0AR"};
    const QString noAnswer = timeoutBox();
    QTest::newRow("no answer, link messages only") << "silent" << false << false << QStringList{noAnswer} << QStringList{"0AR"};
    QTest::newRow("no answer while an alarm is reported")
        << "silent" << true << false << QStringList{noAnswer + crlf + crlf + ResLines({324, 325})} << QStringList{"0AR"};
}

void TestAlarmReset::reset()
{
    QFETCH(QString, controller);
    QFETCH(bool, alarmShown);
    QFETCH(bool, panelCleared);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, firstLines);

    // The panel is filled only for rows with an alarm shown, with alarm 15 and its comment,
    // through link::setAlarmPanel.
    if (alarmShown) {
        link::AlarmPanel shown;
        shown.lampShown = true;
        shown.alarmNo = QStringLiteral("15");
        shown.comment = QStringLiteral("Overload");
        link::setAlarmPanel(shown);
    }
    // The link's state as the alarm that filled the panel left it.
    gAlarmNow = alarmShown;
    if (controller == QLatin1String("lasting alarm"))
        m_sim.model().setAlarm('1', '5', false);
    // Every "0AR" goes unanswered, so the reset fails on its first command.
    if (controller == QLatin1String("silent"))
        m_sim.controller().addFault(sim::Fault::always(sim::FaultKind::Silence, "0AR"));
    SetOfflineMode();
    // Eight answers of 1 stand ready, so any box the reset shows is answered instead of waiting.
    for (int i = 0; i < 8; ++i)
        m_sim.dialogs().answer(1);

    cmdReset_Click();

    const QStringList lines = m_sim.received();
    // Only the leading lines are compared and later lines may follow; the whole list is printed on
    // failure.
    QVERIFY2(lines.size() >= firstLines.size(), qPrintable(lines.join(' ')));
    QCOMPARE(lines.mid(0, firstLines.size()), firstLines);
    const link::AlarmPanel &panel = link::alarmPanel();
    if (panelCleared) {
        QCOMPARE(panel.lampShown, false);
        QCOMPARE(panel.alarmNo, QString());
        QCOMPARE(panel.comment, QStringLiteral("No Error"));
        QCOMPARE(gOfflineMode, false);
    } else if (alarmShown) {
        // A failed reset leaves a lamp that was shown still lit.
        QCOMPARE(panel.lampShown, true);
    }
    // A reset the controller took leaves no alarm reported; a failed one leaves it as it was.
    QCOMPARE(gAlarmNow, alarmShown && !panelCleared);
    QCOMPARE(m_sim.prompts(), boxes);
    // The port is closed after the reset, whether the reset succeeded or failed.
    QVERIFY(!CommPortIsOpen());
}

QTEST_MAIN(TestAlarmReset)
#include "tst_alarmreset.moc"

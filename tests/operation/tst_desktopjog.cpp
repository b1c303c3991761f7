// The jog window's hold-to-run buttons on a real X server with a window manager: the pointer and
// its left button come from the X server's test extension as from a hand (support/RealDesktop),
// and Qt reads them as it reads a mouse's, grab and all. Every way a held JOG feed ends (the
// release, the pointer leaving the button, another window made active, a box, a lost reply)
// sends its "0SP" at once, one for each feed; the pointer coming back onto the button while the
// mouse still holds it starts nothing, only a new press does. What the simulated controller
// received is what is asserted.
#include "tables/DevSetting.h"
#include "core/AppSettings.h"
#include "core/Messages.h"
#include "link/LinkState.h"
#include "operation/frmJOG.h"
#include "platform/Dialogs.h"
#include "support/FakeMainForm.h"
#include "support/RealDesktop.h"
#include "support/DesktopHand.h"
#include "support/SimFixture.h"
#include "support/TimeoutBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "platform/SettingsStore.h"

class TestDesktopJog : public QObject
{
    Q_OBJECT

public:
    explicit TestDesktopJog(RealDesktop &desktop) : m_desktop(desktop) {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void everyWayTheHandSlips();

private:
    // The feed lines the controller has received: "0JR" and "0SP".
    QStringList feedLines() const;
    // Ticks of the window until the controller has received the feed (bounded).
    bool feedSent(frmJOG &w, int feeds);

    RealDesktop &m_desktop;
    QTemporaryDir m_dir;
    SimFixture m_sim;
    std::unique_ptr<DesktopHand> m_hand;
};

namespace {
// "AXIS2 -": axis 2 backward.
const QString kFeed = QStringLiteral("0JR02000");
const QString kStop = QStringLiteral("0SP");
} // namespace

QStringList TestDesktopJog::feedLines() const
{
    QStringList lines;
    for (const QString &line : m_sim.received()) {
        if (line.startsWith(QLatin1String("0JR")) || line.startsWith(QLatin1String("0SP")))
            lines << line;
    }
    return lines;
}

bool TestDesktopJog::feedSent(frmJOG &w, int feeds)
{
    for (int i = 0; i < 8 && feedLines().count(kFeed) < feeds; ++i)
        w.timerTusin_Timer();
    return feedLines().count(kFeed) == feeds && m_sim.model().moving();
}

void TestDesktopJog::initTestCase()
{
    m_sim.startOrFail();
    platform::SettingsStore::useFile(m_dir.filePath(QStringLiteral("settings.ini")));
    m_hand = std::make_unique<DesktopHand>(m_desktop);
}

void TestDesktopJog::init()
{
    m_sim.reset();
    gPortOccupy = false;
    gTusinNow = false;
    gDispMmUnit = false;
    gLanguage = 2;
    m_sim.model().setMotionPolls(1);
    for (int a = 0; a < 4; ++a) {
        gDevLead[a] = 2;
        gDevPPR[a] = 400;
        gDevSize[a] = QStringLiteral(" 28");
        gDevSpeed[a] = QStringLiteral("L");
    }
}

// "AXIS2 -" held with the mouse in JOG feed, and each way the hand slips in turn.
void TestDesktopJog::everyWayTheHandSlips()
{
    FakeMainForm form;
    form.grid.setRows(4);
    for (int r = 0; r < 2; ++r)
        form.grid.setText(r + 2, 0, QString::number(r + 1));
    m_sim.useAxes(0xF);
    m_sim.model().setHomeDone(true);
    frmJOG w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(m_desktop.settle());
    QVERIFY(m_desktop.activate(w));
    w.cmdJOGST_Click();
    QVERIFY(w.control().running());
    // The test ticks the window itself: no tick comes between its steps.
    w.timerTusin()->setInterval(24 * 3600 * 1000);
    w.timerTusin()->start();
    auto *axis2 = w.findChild<QPushButton *>(QStringLiteral("cmdJOG3"));
    QVERIFY(axis2 && axis2->isEnabled());
    const QPoint on = axis2->mapToGlobal(axis2->rect().center());
    const QPoint off = axis2->mapToGlobal(QPoint(axis2->width() / 2, axis2->height() + axis2->height() / 2 + 8));
    QVERIFY(!axis2->rect().contains(axis2->mapFromGlobal(off)));
    m_sim.controller().clearReceived();
    QStringList expected;

    // Held, then the pointer slides off the button: the stop goes at once, no tick between.
    QVERIFY(m_hand->pointTo(on));
    QVERIFY(m_hand->press());
    QVERIFY(axis2->isDown());
    QVERIFY(feedSent(w, 1));
    QVERIFY(m_hand->pointTo(off));
    expected << kFeed << kStop;
    QCOMPARE(feedLines(), expected);
    QVERIFY(!m_sim.model().moving());
    // Back onto the button with the mouse still held: nothing starts, though the press gate is
    // open and the ticks go on.
    w.TimerDelay_Timer();
    QVERIFY(m_hand->pointTo(on));
    QVERIFY(!axis2->isDown());
    for (int i = 0; i < 8; ++i)
        w.timerTusin_Timer();
    QCOMPARE(feedLines(), expected);
    QVERIFY(!m_sim.model().moving());
    // The release over the button ends nothing more.
    QVERIFY(m_hand->release());
    for (int i = 0; i < 4; ++i)
        w.timerTusin_Timer();
    QCOMPARE(feedLines(), expected);

    // A new press starts a feed; another program's window made active stops it.
    w.TimerDelay_Timer();
    QVERIFY(m_hand->press());
    QVERIFY(feedSent(w, 2));
    m_desktop.showOtherWindow();
    QVERIFY(QTest::qWaitFor([&] { return !w.isActiveWindow(); }, 10000));
    expected << kFeed << kStop;
    QCOMPARE(feedLines(), expected);
    QVERIFY(!m_sim.model().moving());
    QVERIFY(!axis2->isDown());
    w.TimerDelay_Timer();
    QVERIFY(m_hand->pointTo(off));
    QVERIFY(m_hand->pointTo(on));
    QVERIFY(m_hand->release());
    for (int i = 0; i < 4; ++i)
        w.timerTusin_Timer();
    QCOMPARE(feedLines(), expected);
    m_desktop.closeOtherWindow();
    QVERIFY(m_desktop.activate(w));

    // A box over the window while the feed runs stops it.
    w.TimerDelay_Timer();
    QVERIFY(m_hand->press());
    QVERIFY(feedSent(w, 3));
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("box"), QStringLiteral("a box over the jog window"),
                        QMessageBox::Ok, &w);
        box.open();
        QVERIFY(QTest::qWaitFor([&] { return !w.isActiveWindow(); }, 10000));
        expected << kFeed << kStop;
        QCOMPARE(feedLines(), expected);
        QVERIFY(!m_sim.model().moving());
        // The window under the box takes no mouse event: the release reaches the application
        // and goes no further.
        m_desktop.releaseButton(1);
        QVERIFY(m_desktop.settle());
        for (int i = 0; i < 4; ++i)
            w.timerTusin_Timer();
        QCOMPARE(feedLines(), expected);
        box.done(QMessageBox::Ok);
    }
    QVERIFY(m_desktop.activate(w));

    // The link lost while the feed runs: the position reply never comes. The stop goes before
    // the failure is told, and the release after it ends nothing more.
    w.TimerDelay_Timer();
    QVERIFY(m_hand->pointTo(on));
    QVERIFY(m_hand->press());
    QVERIFY(feedSent(w, 4));
    m_sim.controller().addFault(sim::Fault::nth(sim::FaultKind::Silence, "0RC", 1));
    m_sim.dialogs().answer(platform::IdOk);
    std::optional<QStringList> atBox;
    m_sim.dialogs().onBox([&](const platform::DialogScript::Box &) {
        if (!atBox)
            atBox = feedLines();
    });
    for (int i = 0; i < 4 && w.control().running(); ++i)
        w.timerTusin_Timer();
    QVERIFY(!w.control().running());
    expected << kFeed << kStop;
    QCOMPARE(feedLines(), expected);
    QVERIFY(atBox);
    QCOMPARE(*atBox, expected);
    QCOMPARE(m_sim.prompts(), QStringList{timeoutBox()});
    QVERIFY(!m_sim.model().moving());
    QVERIFY(m_hand->release());
    QCOMPARE(feedLines(), expected);
}

int main(int argc, char *argv[])
{
    return RealDesktop::runTests(argc, argv, [](RealDesktop &desktop) { return std::make_unique<TestDesktopJog>(desktop); });
}

#include "tst_desktopjog.moc"

// Every road that changes the controller's axis use, against the simulated controller stopped at
// each point a write can stop: busy, silent, the write mode refused, the transfer cut at a block.
// Nothing reaches the controller before the checks that can stop the command; the axis use goes
// as the write's own block 0 with the blocks of the axes it takes into use; one box says what the
// controller now uses, which axes lack this write's blocks and what to do.
#include "actuators/frmDevice3.h"
#include "app/frmMain.h"
#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "core/frmSelection.h"
#include "editors/ParaWindowCommands.h"
#include "editors/frmParameta2.h"
#include "link/OnlineMode.h"
#include "tables/AxisUse.h"
#include "tables/AxisUseText.h"
#include "tables/DevSetting.h"
#include "tables/ParaSet.h"
#include "tables/PosiTable.h"
#include "tables/StdParaList.h"
#include "actuators/DevDesignation.h"
#include "actuators/DevSettingStore.h"
#include "support/AxisUseSet.h"
#include "support/DataFolder.h"
#include "support/ModalDriver.h"
#include "support/SimFixture.h"
#include "support/TestEnv.h"
#include "support/TimeoutBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace platform;
using sim::Fault;
using sim::FaultKind;

namespace {

enum Stop {
    NoStop,       // the write runs to its end
    Busy,         // "0RA" answers moving
    SilentReady,  // "0RA" unanswered
    SilentMode,   // "0CM01" unanswered
    CutBlockZero, // the echo of block 0 wrong: whether the controller took it is not known
    CutSecond,    // the echo of the write's second block wrong
    SilentRead,   // Change and Write: the parameters read before the write go unanswered
};

// What the controller received that a write is made of, resends folded into one line.
QStringList writeLines(const QStringList &received)
{
    QStringList out;
    for (const QString &line : received) {
        QString item;
        if (line == QLatin1String("0RA") || line.startsWith(QLatin1String("0CM0")) || line.startsWith(QLatin1String("0WE")))
            item = line;
        else if (line.startsWith(QLatin1String("0WD")) && line.size() == 4 + 32)
            item = line.left(4) + QLatin1Char('/') + line.mid(4 + 12, 2);
        else
            continue;
        if (out.isEmpty() || out.last() != item)
            out << item;
    }
    return out;
}

// "0WD" + block, with the axis-use byte of block 0.
QString block0(int mask)
{
    return QStringLiteral("0WD0/%1").arg(mask, 2, 16, QLatin1Char('0')).toUpper();
}

QStringList blocks(std::initializer_list<const char *> digits)
{
    QStringList out;
    for (const char *d : digits)
        out << QStringLiteral("0WD%1/").arg(QLatin1String(d));
    return out;
}

QString lines(const QStringList &l)
{
    return l.join(QStringLiteral("\r\n"));
}

QString axes(int mask)
{
    return tables::axesText(mask);
}

void addFault(SimFixture &sim, Stop stop)
{
    sim::ControllerSim &c = sim.controller();
    switch (stop) {
    case NoStop:
        break;
    case Busy:
        // A move that lasts: every "0RA" answers moving.
        sim.model().setMotionPolls(1000000);
        sim.model().answer("0MP0011");
        break;
    case SilentReady:
        c.addFault(Fault::always(FaultKind::Silence, "0RA"));
        break;
    case SilentMode:
        c.addFault(Fault::always(FaultKind::Silence, "0CM01"));
        break;
    case CutBlockZero:
        c.addFault(Fault::nth(FaultKind::WrongRecord, "0WD", 1));
        break;
    case CutSecond:
        c.addFault(Fault::nth(FaultKind::WrongRecord, "0WD", 2));
        break;
    case SilentRead:
        c.addFault(Fault::always(FaultKind::Silence, "0RD"));
        break;
    }
}

} // namespace

class TestAxisUseWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_sim.startOrFail();
    }
    void init();
    void cleanup();
    void parameterWriteStops_data();
    void parameterWriteStops();
    void changeAndWriteStops_data();
    void changeAndWriteStops();
    void refusalNamesAxesAndTheRoad_data();
    void refusalNamesAxesAndTheRoad();

private:
    // The PC uses `pcMask`, the controller `ctMask`; every actuator " 28" L 100 on both sides.
    void start(int pcMask, int ctMask);
    frmParameta2 *openParameterWindow();

    SimFixture m_sim;
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<frmMain> m_main;
};

void TestAxisUseWrite::init()
{
    TestEnv::resetAll();
    m_sim.reset();
    m_folder = std::make_unique<DataFolder>();
    QVERIFY(m_folder->installShipped({"nqzdevice.lst", "w4nqzstpr.lst", "w4qzstpr.lst", "w4cmstpr.lst",
                                      "erroreng.lst", "errorjpn.lst"}));
    tables::resetPosiTable();
    frmMain::setScreenWidthForLoad(1280);
    m_main = std::make_unique<frmMain>();
    core::mainform::clearCommands();
    editors::registerParameterWindowCommands();
}

void TestAxisUseWrite::cleanup()
{
    gLangOffset = 10000;
    if (frmParameta2 *w = frmParameta2::instance())
        w->close();
    QTRY_VERIFY(!frmParameta2::instance());
    QVERIFY2(m_sim.dialogs().unexpected().isEmpty(), qPrintable(m_sim.dialogs().unexpected().join(u'|')));
    QCOMPARE(m_sim.dialogs().pendingAnswers(), 0);
    m_main.reset();
    m_folder.reset();
}

void TestAxisUseWrite::start(int pcMask, int ctMask)
{
    m_sim.useAxes(15);
    for (int a = 0; a < kAxisCount; ++a) {
        gDevIsQz[a] = true;
        gDevFamily[a] = QStringLiteral("QZ");
        gDevSize[a] = QStringLiteral(" 28");
        gDevSpeed[a] = QStringLiteral("L");
        gDevStroke[a] = 100;
        gDevLead[a] = 2;
        gDevPPR[a] = 400;
        gDevMaxPulse[a] = 20000;
        gAxisNewType[a] = false;
    }
    SaveDevSetting();
    m_sim.useAxes(pcMask);
    testsupport::setAxisUse(pcMask);
    m_sim.model().setAxisMask(ctMask);
    DispDeviceName();
    DispAxisData();
    SetOnlineMode();
}

frmParameta2 *TestAxisUseWrite::openParameterWindow()
{
    for (int a = 0; a < kAxisCount; ++a) {
        gDevSetteiSize[a] = QStringLiteral(" 28");
        gDevSetteiSpeed[a] = QStringLiteral("L");
        gDevSetteiStroke[a] = 100;
        gDevSetteiNewType[a] = false;
        gDevSetteiUnused[a] = gAxisUnused[a];
    }
    if (SetStdParameta() != 0)
        qFatal("no factory parameters");
    frmParameta2 *w = frmParameta2::showWindow();
    w->ParametaHyoji();
    return w;
}

// The parameter window's Write, the PC's and the controller's axis use differing or not, each
// choice, stopped at each point.
void TestAxisUseWrite::parameterWriteStops_data()
{
    QTest::addColumn<int>("pcMask");
    QTest::addColumn<int>("ctMask");
    QTest::addColumn<int>("choice"); // -1: not asked
    QTest::addColumn<int>("stop");
    QTest::addColumn<QStringList>("boxes"); // after 470
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<int>("ctAfter"); // the controller's block 0 axis byte afterwards

    const QString stillUses1 = LoadResText(3197).arg(axes(1));
    const QString stillUses3 = LoadResText(3197).arg(axes(3));
    const QStringList ready{QStringLiteral("0RA"), QStringLiteral("0CM01")};
    const QStringList endBox{LoadResText(685), LoadResText(1527)};
    const QString cut0 = lines({ResLines({384, 385}), LoadResText(3201).arg(axes(3)), LoadResText(3209).arg(axes(1)),
                                LoadResText(3202).arg(LoadResText(3203).arg(tables::menuText(285), tables::menuText(288))),
                                LoadResText(3022)});

    // The PC-Soft choice takes axis 2 into use on the controller.
    QTest::newRow("PC-Soft, axis 2 on, to its end")
        << 3 << 1 << 0 << int(NoStop) << endBox
        << ready + QStringList{block0(3)} + blocks({"1", "2", "5", "6", "7", "8"}) + QStringList{"0WE2", "0CM00"} << 3;
    QTest::newRow("PC-Soft, axis 2 on, moving")
        << 3 << 1 << 0 << int(Busy) << QStringList{lines({LoadResText(424), stillUses1})} << QStringList{"0RA"} << 1;
    QTest::newRow("PC-Soft, axis 2 on, 0RA unanswered")
        << 3 << 1 << 0 << int(SilentReady) << QStringList{lines({timeoutBox(), stillUses1})} << QStringList{"0RA"} << 1;
    QTest::newRow("PC-Soft, axis 2 on, 0CM01 unanswered")
        << 3 << 1 << 0 << int(SilentMode) << QStringList{lines({timeoutBox(), stillUses1})}
        << QStringList{"0RA", "0CM01", "0CM00"} << 1;
    QTest::newRow("PC-Soft, axis 2 on, cut at block 0")
        << 3 << 1 << 0 << int(CutBlockZero) << QStringList{cut0} << ready + QStringList{block0(3), "0CM00"} << 3;
    QTest::newRow("PC-Soft, axis 2 on, cut at block 1")
        << 3 << 1 << 0 << int(CutSecond)
        << QStringList{lines({ResLines({384, 385}), LoadResText(3199).arg(axes(3)), LoadResText(3200).arg(axes(3)),
                              LoadResText(3022)})}
        << ready + QStringList{block0(3), "0WD1/", "0CM00"} << 3;
    // The PC-Soft choice takes axis 2 out of use on the controller.
    QTest::newRow("PC-Soft, axis 2 off, moving")
        << 1 << 3 << 0 << int(Busy) << QStringList{lines({LoadResText(424), stillUses3})} << QStringList{"0RA"} << 3;
    QTest::newRow("PC-Soft, axis 2 off, cut at block 1")
        << 1 << 3 << 0 << int(CutSecond)
        << QStringList{lines({ResLines({384, 385}), LoadResText(3199).arg(axes(1)), LoadResText(3200).arg(axes(1)),
                              LoadResText(3022)})}
        << ready + QStringList{block0(1), "0WD1/", "0CM00"} << 1;
    // The Controller choice changes the PC's axis use, never the controller's.
    // The values of axis 2 leave the window with it, told as the choice is taken.
    const QString drop2 = lines({LoadResText(3080), LoadResText(3081).arg(LoadResText(221)), LoadResText(3083)});
    QTest::newRow("Controller, moving")
        << 3 << 1 << 1 << int(Busy) << QStringList{drop2, LoadResText(424)} << QStringList{"0RA"} << 1;
    QTest::newRow("Controller, cut at block 1")
        << 3 << 1 << 1 << int(CutSecond) << QStringList{drop2, ResLines({384, 385, 3022})}
        << ready + QStringList{block0(1), "0WD1/", "0CM00"} << 1;
    // Both sides agree: a stop says only what it said.
    QTest::newRow("same axis use, moving")
        << 3 << 3 << -1 << int(Busy) << QStringList{LoadResText(424)} << QStringList{"0RA"} << 3;
    QTest::newRow("same axis use, cut at block 0")
        << 3 << 3 << -1 << int(CutBlockZero) << QStringList{ResLines({384, 385, 3022})}
        << ready + QStringList{block0(3), "0CM00"} << 3;
    QTest::newRow("same axis use, cut at block 1")
        << 3 << 3 << -1 << int(CutSecond) << QStringList{ResLines({384, 385, 3022})}
        << ready + QStringList{block0(3), "0WD1/", "0CM00"} << 3;
}

void TestAxisUseWrite::parameterWriteStops()
{
    QFETCH(int, pcMask);
    QFETCH(int, ctMask);
    QFETCH(int, choice);
    QFETCH(int, stop);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, written);
    QFETCH(int, ctAfter);

    start(pcMask, ctMask);
    frmParameta2 *w = openParameterWindow();
    m_sim.controller().clearReceived();
    m_sim.dialogs().clear();
    addFault(m_sim, Stop(stop));
    ModalDriver driver;
    if (choice >= 0) {
        driver.then([choice](QWidget *selection) {
            selection->findChild<QRadioButton *>(QStringLiteral("optSelectKomoku%1").arg(choice))->setChecked(true);
            clickChild(selection, QStringLiteral("cmdSelectOk"));
        });
    }
    m_sim.dialogs().answer(IdYes); // 470
    for (const QString &box : std::as_const(boxes))
        m_sim.dialogs().answer(box == LoadResText(685) ? IdNo : IdOk);
    w->findChild<QPushButton *>(QStringLiteral("cmdParaWrite"))->click();
    QCOMPARE(driver.pending(), 0);
    QCOMPARE(driver.unexpected(), QStringList());
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(470)} + boxes);
    // What went to the controller from the ready check on: nothing before the write mode.
    QStringList sent = writeLines(m_sim.received());
    for (QString &line : sent) {
        if (line.startsWith(QLatin1String("0WD")) && !line.startsWith(QLatin1String("0WD0")))
            line = line.left(4) + QLatin1Char('/');
    }
    QCOMPARE(sent, written);
    QCOMPARE(m_sim.model().blockByte(0, 6), ctAfter);
}

// Change and Write of the online actuator window, taking axis 2 into use or out of it.
void TestAxisUseWrite::changeAndWriteStops_data()
{
    QTest::addColumn<int>("before"); // the PC's and the controller's axis use
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<int>("ctAfter");
    QTest::addColumn<int>("pcAfter");

    const QString nothing = LoadResText(3198);
    const QStringList ready{QStringLiteral("0RA"), QStringLiteral("0CM01")};
    QTest::newRow("axis 2 on, moving")
        << 1 << 3 << int(Busy) << lines({LoadResText(424), nothing}) << QStringList{"0RA"} << 1 << 1;
    QTest::newRow("axis 2 on, 0RA unanswered")
        << 1 << 3 << int(SilentReady) << lines({timeoutBox(), nothing}) << QStringList{"0RA"} << 1 << 1;
    QTest::newRow("axis 2 on, 0CM01 unanswered")
        << 1 << 3 << int(SilentMode) << lines({timeoutBox(), nothing}) << QStringList{"0RA", "0CM01", "0CM00"} << 1 << 1;
    QTest::newRow("axis 2 on, the read before the write unanswered")
        << 1 << 3 << int(SilentRead) << lines({timeoutBox(), nothing}) << ready + QStringList{"0CM00"} << 1 << 1;
    QTest::newRow("axis 2 on, cut at block 0")
        << 1 << 3 << int(CutBlockZero)
        << lines({ResLines({384, 385}), LoadResText(3199).arg(axes(3)), LoadResText(3200).arg(axes(3)),
                  LoadResText(3022), LoadResText(2942), LoadResText(2944)})
        << ready + QStringList{block0(3), "0CM00"} << 3 << 3;
    QTest::newRow("axis 2 on, cut at block 5")
        << 1 << 3 << int(CutSecond)
        << lines({ResLines({384, 385}), LoadResText(3199).arg(axes(3)), LoadResText(3200).arg(axes(3)),
                  LoadResText(3022), LoadResText(2942), LoadResText(2944)})
        << ready + QStringList{block0(3), "0WD5/", "0CM00"} << 3 << 3;
    QTest::newRow("axis 2 off, moving")
        << 3 << 1 << int(Busy) << lines({LoadResText(424), nothing}) << QStringList{"0RA"} << 3 << 3;
    QTest::newRow("axis 2 off, cut at block 5")
        << 3 << 1 << int(CutSecond)
        << lines({ResLines({384, 385}), LoadResText(3199).arg(axes(1)), LoadResText(3200).arg(axes(1)),
                  LoadResText(3022), LoadResText(2942), LoadResText(2944)})
        << ready + QStringList{block0(1), "0WD5/", "0CM00"} << 1 << 1;
}

void TestAxisUseWrite::changeAndWriteStops()
{
    QFETCH(int, before);
    QFETCH(int, chosen);
    QFETCH(int, stop);
    QFETCH(QString, box);
    QFETCH(QStringList, written);
    QFETCH(int, ctAfter);
    QFETCH(int, pcAfter);

    start(before, before);
    frmDevice3 w(m_main.get());
    for (int a = 0; a < kAxisCount; ++a) {
        const bool use = (chosen & (1 << a)) != 0;
        w.panels().setAxisEnable(a, use ? 1 : 0);
        if (!use)
            continue;
        auto &axis = w.panels().axis[a];
        axis.comboDeviceSize.text = QStringLiteral(" 28");
        axis.comboDeviceSpeed.text = QStringLiteral("L");
        axis.comboDeviceStroke.text = QStringLiteral("100");
        axis.chkNewOrOld.value = 1;
    }
    w.show();
    m_sim.controller().clearReceived();
    m_sim.dialogs().clear();
    addFault(m_sim, Stop(stop));
    m_sim.dialogs().answer(IdOk);
    w.cmdPrmCtWrite()->click();
    QCOMPARE(m_sim.prompts(), QStringList{box});
    QStringList sent = writeLines(m_sim.received());
    for (QString &line : sent) {
        if (line.startsWith(QLatin1String("0WD")) && !line.startsWith(QLatin1String("0WD0")))
            line = line.left(4) + QLatin1Char('/');
    }
    QCOMPARE(sent, written);
    QCOMPARE(m_sim.model().blockByte(0, 6), ctAfter);
    QCOMPARE(tables::axisUseMask(gAxisUnused), pcAfter);
    QCOMPARE(gAxisMask, pcAfter);
}

// The boxes about "1. AXIS" name axes, not a mask number, and the command that changes the
// axis use, in both languages.
void TestAxisUseWrite::refusalNamesAxesAndTheRoad_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("axes12");
    QTest::addColumn<QString>("road");
    QTest::newRow("English") << 10000 << QStringLiteral("axes 1 and 2")
                             << QStringLiteral("To change the axes in use, open Settings → Device Setting → Online Device "
                                               "Setting, choose the axes with AXIS ENABLE and click Change and Write: the "
                                               "PC and the controller then use the same axes.");
    QTest::newRow("Japanese") << 0 << QStringLiteral("1軸と2軸")
                              << QStringLiteral("使用する軸を変えるには、設定 → アクチュエータ設定 → オンラインアクチュエータ設定 を開き、"
                                                "「軸有効」で軸を選んで「変更して書込」を押してください。PCとコントローラが同じ軸を使用するようになります。");
}

void TestAxisUseWrite::refusalNamesAxesAndTheRoad()
{
    QFETCH(int, language);
    QFETCH(QString, axes12);
    QFETCH(QString, road);
    gLangOffset = language;
    QCOMPARE(tables::axesText(3), axes12);
    QCOMPARE(tables::axisUseRoadText(), road);
    QCOMPARE(tables::axesText(11), language == 0 ? QStringLiteral("1軸、2軸と4軸") : QStringLiteral("axes 1, 2 and 4"));

    // Both sides on axes 1-2, "1. AXIS" typed as 1: the refusal names the axes and the road,
    // and nothing reaches the controller.
    start(3, 3);
    frmParameta2 *w = openParameterWindow();
    w->findChild<QLineEdit *>(QStringLiteral("txtOneAxis"))->setText(QStringLiteral("1"));
    m_sim.controller().clearReceived();
    m_sim.dialogs().clear();
    m_sim.dialogs().answer(IdYes); // 470
    m_sim.dialogs().answer(IdOk);
    w->findChild<QPushButton *>(QStringLiteral("cmdParaWrite"))->click();
    QCOMPARE(m_sim.prompts(),
             (QStringList{LoadResText(470),
                          lines({LoadResText(3114).arg(tables::axesText(1), axes12),
                                 LoadResText(3116).arg(LoadResText(221)),
                                 LoadResText(3196).arg(QStringLiteral("3"), axes12), road})}));
    const QString box = m_sim.prompts().last();
    QVERIFY2(!box.contains(QStringLiteral("(1)")) && !box.contains(QStringLiteral("(3)")), qPrintable(box));
    QCOMPARE(m_sim.received(), QStringList());
}

QTEST_MAIN(TestAxisUseWrite)
#include "tst_axisusewrite.moc"

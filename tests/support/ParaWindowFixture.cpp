/*
 * Sets up and tears down the parameter window's tests around a simulator, a fresh data folder with
 * the shipped lists, and a fake main window, then drives the window through its command and its
 * buttons. initFixture must run before open(), which opens the window through the registered
 * command and keeps a guarded pointer to it. cleanupFixture closes it, waits until its single
 * instance is gone, and fails the test on boxes nobody expected or answers left unused. printShown
 * and saveShown each queue one OK answer, then check both the box text and whether the target file
 * exists.
 */
#include "support/ParaWindowFixture.h"

#include "app/Startup.h"
#include "app/frmMain.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "core/frmSelection.h"
#include "editors/frmParameta2.h"
#include "link/OnlineMode.h"
#include "link/SerialLink.h"
#include "tables/DevSetting.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace platform;

ParaWindowFixture::ParaWindowFixture() = default;
ParaWindowFixture::~ParaWindowFixture() = default;

// Axis texts sit at consecutive resource numbers: axis 0 reads 220, axis 3 reads 223.
QString ParaWindowFixture::axisText(int axis)
{
    return LoadResText(220 + axis);
}

ModalDriver::Action ParaWindowFixture::chooseOption(int option)
{
    // The option is captured by value, so the action stays valid after this returns and can run
    // later on whatever selection window the driver hands it.
    return [option](QWidget *w) {
        static_cast<frmSelection *>(w)->optSelectKomoku(option)->click();
        clickChild(w, QStringLiteral("cmdSelectOk"));
    };
}

void ParaWindowFixture::initFixture()
{
    TestEnv::resetAll();
    m_sim.reset();
    m_folder = std::make_unique<DataFolder>();
    QVERIFY(m_folder->installShipped({"nqzdevice.lst", "w4nqzstpr.lst", "w4qzstpr.lst", "w4cmstpr.lst",
                                      "erroreng.lst", "errorjpn.lst"}));
    m_main = std::make_unique<FakeMainForm>();
    SetOnlineMode();
    // Commands are cleared before the window's own are registered, so open() runs only what this
    // fixture set up and nothing left by an earlier test.
    core::mainform::clearCommands();
    editors::registerParameterWindowCommands();
}

void ParaWindowFixture::cleanupFixture()
{
    if (m_w)
        m_w->close();
    // QTRY_VERIFY keeps processing events until the instance is gone, or fails the test when its
    // timeout passes first.
    QTRY_VERIFY(!frmParameta2::instance());
    QVERIFY2(m_sim.dialogs().unexpected().isEmpty(), qPrintable(m_sim.dialogs().unexpected().join(u'|')));
    QCOMPARE(m_sim.dialogs().pendingAnswers(), 0);
    m_sim.controller().clearFaults();
    CommPortCloseForce();
    // The real main window, if any, goes before the fake one and the data folder.
    m_realMain.reset();
    m_main.reset();
    m_folder.reset();
    core::mainform::clearCommands();
}

void ParaWindowFixture::open()
{
    QCOMPARE(core::mainform::runCommand(QStringLiteral("cmdParaHyoji_Click")), 0);
    m_w = frmParameta2::instance();
    QVERIFY(m_w);
}

QLineEdit *ParaWindowFixture::text(const QString &name) const
{
    auto *e = m_w->findChild<QLineEdit *>(name);
    // A missing field ends the whole run through qFatal, so callers get a pointer they never need
    // to test for null.
    if (!e)
        qFatal("no field %s", qPrintable(name));
    return e;
}

void ParaWindowFixture::click(const char *name)
{
    auto *b = m_w->findChild<QPushButton *>(QLatin1String(name));
    // A missing or disabled button fails the test with its name rather than clicking nothing.
    QVERIFY2(b && b->isEnabled(), name);
    b->click();
}

void ParaWindowFixture::useRealMainWindow()
{
    // The main window as the running program has it: its load, which starts without
    // actuators, lies behind it.
    QString size[kAxisCount];
    QString speed[kAxisCount];
    int stroke[kAxisCount];
    for (int a = 0; a < kAxisCount; ++a) {
        size[a] = gDevSize[a];
        speed[a] = gDevSpeed[a];
        stroke[a] = gDevStroke[a];
    }
    // The fake main window goes before the real one is made.
    m_main.reset();
    frmMain::setScreenWidthForLoad(1024);
    m_realMain = std::make_unique<frmMain>();
    wireCommands(*m_realMain);
    // The saved actuator settings are written back over whatever the real window's load left in
    // the globals.
    for (int a = 0; a < kAxisCount; ++a) {
        gDevSize[a] = size[a];
        gDevSpeed[a] = speed[a];
        gDevStroke[a] = stroke[a];
    }
}

void ParaWindowFixture::printShown(const QString &pdf, bool blank)
{
    m_sim.dialogs().clear();
    QFile::remove(pdf);
    m_sim.dialogs().answer(IdOk); // 684, or 7 + 8
    // Only a run expected to print is given a PDF to print into.
    if (!blank)
        m_sim.dialogs().choosePrinter(pdf);
    click("cmdParaPrint");
    QCOMPARE(m_sim.prompts(), QStringList{blank ? ResLines({7, 8}) : LoadResText(684)});
    // The file was removed above, so its presence now shows whether this print wrote it.
    QCOMPARE(QFileInfo::exists(pdf), !blank);
}

void ParaWindowFixture::saveShown(const QString &pmt, bool blank)
{
    m_sim.dialogs().clear();
    QFile::remove(pmt);
    m_sim.dialogs().answer(IdOk); // 14, or 7 + 8
    if (!blank)
        m_sim.dialogs().chooseFile(pmt);
    click("cmdSaveParaFile");
    QCOMPARE(m_sim.prompts(), QStringList{blank ? ResLines({7, 8}) : LoadResText(14)});
    QCOMPARE(QFileInfo::exists(pmt), !blank);
}

// Every road out of every window that holds typed values, with a value the field takes, one it
// refuses and none typed: the exact box asked, the beeps, whether the window stays, and the value
// kept. The close box and Alt+F4 arrive as the window system's close request (the window's own
// close); tests/app/tst_desktopcloseroads.cpp sends them through a real window manager.
#include "app/MainCommands.h"
#include "app/frmMain.h"
#include "app/frmOptions2.h"
#include "actuators/frmDevice2.h"
#include "tables/DevSetting.h"
#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "editors/frmGrp.h"
#include "editors/frmParameta2.h"
#include "editors/frmSqMcr.h"
#include "operation/frmMove.h"
#include "platform/Beep.h"
#include "platform/FixedGrid.h"
#include "positions/PosiEditor.h"
#include "positions/PosiGridText.h"
#include "tables/GrpTable.h"
#include "tables/ParaWindowKeep.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"
#include "tables/SmTable.h"
#include "support/StoredActuators.h"
#include "support/TestEnv.h"
#include "support/X11Keys.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// One window as a test meets it: the field typed into and how, the value as the window keeps
// it, and its own Close.
struct Scene
{
    QPointer<QWidget> window;
    std::function<void(const QString &)> type;
    std::function<QString()> kept;
    std::function<void()> ownClose;
};

// The editor a grid has open, if any (closed ones wait for their deletion).
QLineEdit *openEditor(QWidget *grid)
{
    for (QLineEdit *editor : grid->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::TabFocusReason); // selected whole, as Tab leaves it
    QTest::keyClicks(field, text);
}

} // namespace

class TestCloseRoads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyRoadOut_data();
    void everyRoadOut();

private:
    Scene scene(const QString &window);
    TestEnv *m_env = nullptr;
    QPointer<frmMain> m_main;
};

void TestCloseRoads::init()
{
    m_env = new TestEnv;
    gLanguage = 2;
    gLangOffset = core::settings::languageOffsetFor(2);
    tables::resetPosiImage();
    gDispMmUnit = false;
    frmMain::setScreenWidthForLoad(1280);
    m_main = new frmMain;
    QCOMPARE(useStoredActuatorsOffline(), 0);
    positions::attachPosiEditing(*m_main);
    wireMainCommands(*m_main);
    InitPosiData();
    gPosiNoDefFrom = gPosiNoFrom = 1;
    gPosiNoDefTo = gPosiNoTo = 4;
    QzDataHyoji_3();
    AllCMD_Yuko();
    SetEditCmdState();
    gDataChanged = false;
    gPortNo = 4;
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TestCloseRoads::cleanup()
{
    QList<QPointer<QWidget>> others;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != m_main.data() && w->isWindow() && w->isVisible())
            others << w;
    }
    for (const QPointer<QWidget> &w : others)
        delete w.data();
    delete m_main;
    core::mainform::clearCommands();
    delete m_env;
    m_env = nullptr;
}

Scene TestCloseRoads::scene(const QString &window)
{
    Scene s;
    if (window == QLatin1String("main")) {
        platform::FixedGrid &g = *m_main->flgdData();
        s.window = m_main.data();
        s.type = [&g](const QString &text) {
            g.setCursor(2, 1); // VEL of position 1
            g.body()->setFocus(Qt::MouseFocusReason);
            typeX11(g.body(), text);
            QCOMPARE(openEditor(g.body()) != nullptr, !text.isEmpty());
        };
        s.kept = [&g] { return g.text(2, 1); };
        return s;
    }
    if (window == QLatin1String("parameter")) {
        auto *w = new frmParameta2(m_main);
        w->show();
        QTest::qWaitForWindowExposed(w);
        w->activateWindow();
        s.window = w;
        // As a set read before shows it.
        w->findChild<QLineEdit *>(QStringLiteral("txtHomeVel_0"))->setText(QStringLiteral("10"));
        s.type = [w](const QString &text) { typeInto(w->findChild<QLineEdit *>(QStringLiteral("txtHomeVel_0")), text); };
        // What the window shows while it is open, what it keeps for its next opening once closed.
        s.kept = [p = QPointer<frmParameta2>(w)] {
            if (p)
                return p->findChild<QLineEdit *>(QStringLiteral("txtHomeVel_0"))->text();
            return tables::keptParaWindow().fields.value(QStringLiteral("txtHomeVel_0")).toString();
        };
        return s;
    }
    if (window == QLatin1String("group")) {
        frmGrp *w = frmGrp::showWindow();
        QTest::qWaitForWindowExposed(w);
        s.window = w;
        s.type = [w](const QString &text) { typeInto(w->findChild<QLineEdit *>(QStringLiteral("txtGrpStartNo_0")), text); };
        s.kept = [] { return QString::number(gGrpData[1][0]); };
        s.ownClose = [w] { w->findChild<QPushButton *>(QStringLiteral("cmdCloseGrpWindow"))->click(); };
        return s;
    }
    if (window == QLatin1String("macro")) {
        frmSqMcr *w = frmSqMcr::showWindow();
        QTest::qWaitForWindowExposed(w);
        s.window = w;
        s.type = [w](const QString &text) {
            auto *box = w->findChild<QComboBox *>(QStringLiteral("comboMerei_0"));
            box->setFocus(Qt::TabFocusReason);
            if (!text.isEmpty())
                QTest::keyClick(box, Qt::Key_Down); // the next command: 1. IN-ON
            typeInto(w->findChild<QLineEdit *>(QStringLiteral("txtSmData_0")), text);
        };
        s.kept = [] { return QStringLiteral("%1 %2").arg(gSmData[0][0]).arg(gSmData[0][1]); };
        s.ownClose = [w] { w->findChild<QPushButton *>(QStringLiteral("cmdSqMcrWinClose"))->click(); };
        return s;
    }
    if (window == QLatin1String("test-move")) {
        auto *w = new frmMove(m_main);
        w->show();
        QTest::qWaitForWindowExposed(w);
        w->activateWindow();
        s.window = w;
        auto *grid = w->findChild<QTableWidget *>(QStringLiteral("flgdProgram"));
        s.type = [grid](const QString &text) {
            grid->setCurrentCell(0, 0);
            grid->setFocus(Qt::MouseFocusReason);
            typeX11(grid, text);
            QCOMPARE(openEditor(grid) != nullptr, !text.isEmpty());
        };
        // The program lives in the window: it goes with it.
        s.kept = [grid = QPointer<QTableWidget>(grid)] {
            if (!grid)
                return QStringLiteral("(gone)");
            return grid->item(0, 0) ? grid->item(0, 0)->text() : QString();
        };
        s.ownClose = [w] { w->findChild<QPushButton *>(QStringLiteral("cmdMoveWinClose"))->click(); };
        return s;
    }
    if (window == QLatin1String("options")) {
        auto *w = new frmOptions2(m_main);
        w->show();
        QTest::qWaitForWindowExposed(w);
        w->activateWindow();
        s.window = w;
        s.type = [w](const QString &text) { typeInto(w->txtPortNo, text); };
        // Close, Cancel and the close box apply nothing.
        s.kept = [] { return QString::number(gPortNo); };
        s.ownClose = [w] { w->cmdApply->click(); };
        return s;
    }
    if (window == QLatin1String("actuators")) {
        auto *w = new frmDevice2(m_main);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QTest::qWaitForWindowExposed(w);
        w->activateWindow();
        s.window = w;
        QComboBox *size = w->controls().axis[0].comboDeviceSize;
        s.type = [size](const QString &text) {
            size->setFocus(Qt::TabFocusReason);
            if (!text.isEmpty()) {
                size->lineEdit()->selectAll();
                QTest::keyClicks(size->lineEdit(), text);
            }
        };
        // Cancel, Escape and the close box keep the actuators as they were.
        s.kept = [] { return gDevSize[0]; };
        s.ownClose = [w] { w->cmdDeviceCancel()->click(); };
        return s;
    }
    return s;
}

void TestCloseRoads::everyRoadOut_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("road");    // "close box" (also Alt+F4), "own close", "Escape", "exit", "session end"
    QTest::addColumn<QString>("typed");   // empty: nothing typed
    QTest::addColumn<QString>("asked");   // "save" (391), "finish" (390), "refused cell" (3060), empty: no box
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("kept");

    // The main window: a value the cell takes is stored and counted, so the close asks to save;
    // a refused one is told and the window stays; every box answered Cancel (or OK).
    for (const char *road : {"close box", "exit", "session end"}) {
        const QString r = QLatin1String(road);
        QTest::addRow("main, %s, VEL 45 taken", road) << "main" << r << "45" << "save" << 0 << true << "45";
        QTest::addRow("main, %s, VEL 0 refused", road) << "main" << r << "0" << "refused cell" << 0 << true << "30";
        QTest::addRow("main, %s, nothing typed", road) << "main" << r << "" << "finish" << 0 << true << "30";
    }
    // The parameter window keeps what it shows for its next opening; a value out of range is
    // emptied with a beep, and the window stays with it empty in view.
    QTest::newRow("parameter, close box, VEL 30 taken") << "parameter" << "close box" << "30" << "" << 0 << false << "30";
    QTest::newRow("parameter, close box, VEL 61 refused") << "parameter" << "close box" << "61" << "" << 1 << true << "";
    QTest::newRow("parameter, close box, nothing typed") << "parameter" << "close box" << "" << "" << 0 << false << "10";
    QTest::newRow("parameter, session end, VEL 30 taken") << "parameter" << "session end" << "30" << "finish" << 0 << true << "30";
    QTest::newRow("parameter, session end, VEL 61 refused") << "parameter" << "session end" << "61" << "" << 1 << true << "";
    // The group window stores what its box holds.
    for (const char *road : {"close box", "own close", "session end"}) {
        const QString r = QLatin1String(road);
        const bool session = r == QLatin1String("session end");
        QTest::addRow("group, %s, START 5 taken", road) << "group" << r << "5" << (session ? "finish" : "") << 0 << session << "5";
        QTest::addRow("group, %s, nothing typed", road) << "group" << r << "" << (session ? "finish" : "") << 0 << session << "0";
    }
    // The macro window takes the command chosen and the data typed (a step's data box focused
    // shows 1 where its value does not fit the command).
    for (const char *road : {"close box", "own close"}) {
        QTest::addRow("macro, %s, IN-ON 3 taken", road) << "macro" << QString::fromLatin1(road) << "3" << "" << 0 << false << "1 3";
        QTest::addRow("macro, %s, nothing typed", road) << "macro" << QString::fromLatin1(road) << "" << "" << 0 << false << "0 1";
    }
    // The test move's step: a refused one is told and emptied in view.
    for (const char *road : {"close box", "own close"}) {
        const QString r = QLatin1String(road);
        QTest::addRow("test-move, %s, step 7 taken", road) << "test-move" << r << "7" << "" << 0 << false << "(gone)";
        QTest::addRow("test-move, %s, step 0 refused", road) << "test-move" << r << "0" << "" << 1 << true << "";
        QTest::addRow("test-move, %s, nothing typed", road) << "test-move" << r << "" << "" << 0 << false << "(gone)";
    }
    // The offline actuator window: every road but Set is its Cancel; the size typed is taken
    // into the window (its lists follow it) and goes with it.
    for (const char *road : {"close box", "Escape", "own close"}) {
        const QString r = QLatin1String(road);
        QTest::addRow("actuators, %s, size 35 typed", road) << "actuators" << r << "35" << "" << 0 << false << " 28";
        QTest::addRow("actuators, %s, nothing typed", road) << "actuators" << r << "" << "" << 0 << false << " 28";
    }
    // Options: every road but OK applies nothing.
    for (const char *road : {"close box", "Escape", "own close"}) {
        const QString r = QLatin1String(road);
        QTest::addRow("options, %s, port 5", road) << "options" << r << "5" << "" << 0 << false << "4";
        QTest::addRow("options, %s, nothing typed", road) << "options" << r << "" << "" << 0 << false << "4";
    }
}

void TestCloseRoads::everyRoadOut()
{
    QFETCH(QString, window);
    QFETCH(QString, road);
    QFETCH(QString, typed);
    QFETCH(QString, asked);
    QFETCH(int, beeps);
    QFETCH(bool, stays);
    QFETCH(QString, kept);

    Scene s = scene(window);
    QVERIFY(s.window && s.window->isVisible());
    s.type(typed); // the field focused, as the operator's click leaves it, and the text typed
    QCoreApplication::processEvents();
    const int beepsBefore = platform::beepCount();
    if (!asked.isEmpty())
        m_env->dialogs().answer(asked == QLatin1String("refused cell") ? platform::IdOk : platform::IdCancel);

    if (road == QLatin1String("close box")) {
        // As the window manager asks it: the window system's close request.
        s.window->windowHandle()->close();
    } else if (road == QLatin1String("own close")) {
        s.ownClose();
    } else if (road == QLatin1String("Escape")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (road == QLatin1String("exit")) {
        m_main->action(QStringLiteral("mnuFileExit"))->trigger();
    } else if (road == QLatin1String("session end")) {
        QCOMPARE(m_main->sessionEnds(), false); // every box here keeps the session
    }
    QCoreApplication::processEvents();

    QStringList expected;
    if (asked == QLatin1String("save"))
        expected << LoadResText(391);
    else if (asked == QLatin1String("finish"))
        expected << LoadResText(390);
    else if (asked == QLatin1String("refused cell"))
        expected << LoadResText(3060) + QStringLiteral("\r\nNo.1  VEL1  \"") + typed
                        + QStringLiteral("\"\r\nVEL1 takes a whole number from 1 to 60.");
    QStringList seen;
    for (const platform::DialogScript::Box &box : m_env->dialogs().boxes())
        seen << box.prompt;
    QCOMPARE(seen, expected);
    QCOMPARE(platform::beepCount() - beepsBefore, beeps);
    QCOMPARE(bool(s.window) && s.window->isVisible(), stays);
    QCOMPARE(s.kept(), kept);
    if (window == QLatin1String("main")) {
        QCOMPARE(gDataChanged, asked == QLatin1String("save"));
        QCOMPARE(openEditor(m_main->flgdData()->body()), nullptr);
    }
    QCOMPARE(m_env->dialogs().pendingAnswers(), 0);
    QCOMPARE(m_env->dialogs().unexpected(), QStringList());
}

QTEST_MAIN(TestCloseRoads)
#include "tst_closeroads.moc"

/*
 * Tests the actuator setup windows: the DevicePanels logic that fills each axis panel's size,
 * speed and stroke lists from the catalogue and writes the choice into the pending set, and the
 * offline (frmDevice2) and online (frmDevice3) dialogs built on it. Each test makes a TestEnv,
 * seeds the current actuator globals per axis with setCurrent, then either drives DevicePanels
 * directly (Form_Load, the click handlers, cmdDeviceSet_Click) or opens a dialog whose modal loop
 * a ModalDriver steers. Results are read from the panel fields, the Qt controls, the pending-set
 * globals (gDevSettei*) and the boxes recorded by env.dialogs(). The globals are set before the
 * panels are built or loaded, because the checks after loading expect their values.
 */
#include "actuators/DevCatalogue.h"
#include "support/AxisUseSet.h"
#include "tables/DevSetting.h"
#include "actuators/DevWinFlags.h"
#include "actuators/DevicePanels.h"
#include "actuators/frmDevice2.h"
#include "actuators/frmDevice3.h"
#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "editors/frmParameta2.h"
#include "link/LinkHooks.h"
#include "link/SerialLink.h"
#include "platform/ProgramFolder.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

// The actuator setup windows with the example catalogue beside the program: choice lists,
// axis panels, Set and Cancel.
class TestDeviceWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choiceListsPerAxis_data();
    void choiceListsPerAxis();
    void speedText_data();
    void speedText();
    void strokeText_data();
    void strokeText();
    void panelsOfUsedAndUnusedAxes_data();
    void panelsOfUsedAndUnusedAxes();
    void oldTypeBoxAfterChoices_data();
    void oldTypeBoxAfterChoices();
    void setIntoPendingSet_data();
    void setIntoPendingSet();
    void offlineSetWithAxisChange_data();
    void offlineSetWithAxisChange();
    void cancelRestoresPendingSet_data();
    void cancelRestoresPendingSet();
    void lockedWindowOffersOnlySet();
    void missingCatalogueToldOnce();
    void windowFollowsOperatorChoices();
    void leavingSpeedList_data();
    void leavingSpeedList();
    void detailEditOpensParameterWindow();

private:
    // Marks the axis used and gives it a current actuator; the current and the pending type flag
    // both take newType.
    static void setCurrent(int axis, const QString &size, const QString &speed, int stroke, bool newType = true);
};

void TestDeviceWindows::setCurrent(int axis, const QString &size, const QString &speed, int stroke, bool newType)
{
    // The axis is marked used first, so panels loaded afterwards treat it as used.
    testsupport::setAxisUnused(axis, false);
    gDevSize[axis] = size;
    gDevSpeed[axis] = speed;
    gDevStroke[axis] = stroke;
    gAxisNewType[axis] = newType;
    // Current and pending type start equal, so a later difference comes only from the window.
    gDevSetteiNewType[axis] = newType;
}

// The whole refresh of an axis from the current actuator, with the catalogue's lists.
void TestDeviceWindows::choiceListsPerAxis_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("stroke");
    QTest::addColumn<QStringList>("speeds");
    QTest::addColumn<QString>("speedText");
    QTest::addColumn<QStringList>("strokes");
    QTest::addColumn<QString>("strokeText");
    QTest::addColumn<bool>("newType");
    QTest::addColumn<bool>("pgShown");
    QTest::addColumn<bool>("vertShown");
    QTest::addColumn<int>("vertValue");

    // Row example: " 28" with speed L lists speeds L, H and strokes 50 to 200; 150 is listed, so
    // it stays the text, and new type hides the vertical box with the value 1.
    QTest::newRow(" 28 L 150 new") << " 28" << "L" << 150 << QStringList{"L", "H"} << "L"
                                   << QStringList{"50", "100", "150", "200"} << "150" << true << true << false << 1;
    QTest::newRow(" 28 H 100 old") << " 28" << "H" << 100 << QStringList{"L", "H"} << "H"
                                   << QStringList{"50", "100", "150", "200"} << "100" << false << true << true << 0;
    QTest::newRow(" 35 D 500 new") << " 35" << "D" << 500 << QStringList{"L", "D"} << "D"
                                   << QStringList{"100", "200", "300", "400", "500"} << "500" << true << true << false << 1;
    // " 35" L offers strokes 50, 100, 200, 300; 150 is not among them, so the text falls back to
    // the first item, "50".
    QTest::newRow("stroke not listed: first") << " 35" << "L" << 150 << QStringList{"L", "D"} << "L"
                                              << QStringList{"50", "100", "200", "300"} << "50" << false << true << true << 0;
    // H is not a speed of " 42", so the speed text becomes the first item, "D", and the stroke
    // list follows D.
    QTest::newRow("speed not listed: first") << " 42" << "H" << 100 << QStringList{"D", "L"} << "D"
                                             << QStringList{"100", "200", "300", "400", "500"} << "100" << true << true << false << 1;
    // For E35 the PG box stays hidden even for a new-type actuator, and the vertical box is hidden
    // and checked.
    QTest::newRow("E35: PG always there") << "E35" << "L" << 200 << QStringList{"L"} << "L"
                                          << QStringList{"50", "100", "200", "300"} << "200" << true << false << false << 1;
    // An old " 20" gets neither box, and the vertical value stays 0.
    QTest::newRow(" 20 old: no options") << " 20" << "L" << 30 << QStringList{"L"} << "L"
                                         << QStringList{"30", "50", "100"} << "30" << false << false << false << 0;
    // Set makes these sizes vertical whatever the box shows, so the box is not offered.
    QTest::newRow(" 42 old: V forced") << " 42" << "D" << 200 << QStringList{"D", "L"} << "D"
                                       << QStringList{"100", "200", "300", "400", "500"} << "200" << false << true << false << 1;
    // Old-type E35 still shows a checked vertical box that stays hidden, like the new-type rows.
    QTest::newRow("E35 old: V forced") << "E35" << "L" << 100 << QStringList{"L"} << "L"
                                       << QStringList{"50", "100", "200", "300"} << "100" << false << false << false << 1;
}

void TestDeviceWindows::choiceListsPerAxis()
{
    QFETCH(QString, size);
    QFETCH(QString, speed);
    QFETCH(int, stroke);
    QFETCH(QStringList, speeds);
    QFETCH(QString, speedText);
    QFETCH(QStringList, strokes);
    QFETCH(QString, strokeText);
    QFETCH(bool, newType);
    QFETCH(bool, pgShown);
    QFETCH(bool, vertShown);
    QFETCH(int, vertValue);

    // env records every message box, so the empty-box check after loading proves the load told the
    // operator nothing.
    TestEnv env;
    for (int a = 0; a < kAxisCount; ++a)
        setCurrent(a, size, speed, stroke, newType);
    // Offline kind: the hidden old-type box of a size that does not offer it is cleared, which the
    // last check relies on.
    DevicePanels panels(DevicePanels::Kind::Offline);
    panels.Form_Load();
    QVERIFY(env.dialogs().boxes().isEmpty());
    for (int a = 0; a < kAxisCount; ++a) {
        const DevicePanels::Axis &x = panels.axis[a];
        // Every axis gets the same size list in the catalogue's order, whatever its current size.
        QCOMPARE(x.comboDeviceSize.items, (QStringList{" 28", " 35", " 42", " 20", "E35", " 99"}));
        QCOMPARE(x.comboDeviceSize.text, size);
        QCOMPARE(x.comboDeviceSpeed.items, speeds);
        QCOMPARE(x.comboDeviceSpeed.text, speedText);
        QCOMPARE(x.comboDeviceStroke.items, strokes);
        QCOMPARE(x.comboDeviceStroke.text, strokeText);
        QCOMPARE(x.chkDevPgUse.visible, pgShown);
        // New type: the vertical box is hidden and checked.
        QCOMPARE(x.chkDevVsiyou.visible, vertShown);
        QCOMPARE(x.chkDevVsiyou.value, vertValue);
        // Offered for " 28" and " 35" only; offline, the hidden box of another size is cleared.
        const bool choice = size == QLatin1String(" 28") || size == QLatin1String(" 35");
        QCOMPARE(x.chkNewOrOld.visible, choice);
        // Value 1 only where the box is offered and the current actuator is old type; every other
        // case reads 0.
        QCOMPARE(x.chkNewOrOld.value, choice && !newType ? 1 : 0);
    }
}

void TestDeviceWindows::speedText_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("expected");

    QTest::newRow("E35, no current speed: L") << "E35" << "" << "X" << "L";
    QTest::newRow(" 20, no current speed: L") << " 20" << "" << "" << "L";
    QTest::newRow("E35, current listed") << "E35" << "H" << "X" << "H";
    QTest::newRow("E35, current not listed: first") << "E35" << "Q" << "X" << "L";
    QTest::newRow("other size, no current: unchanged") << " 28" << "" << "X" << "X";
}

void TestDeviceWindows::speedText()
{
    QFETCH(QString, size);
    QFETCH(QString, current);
    QFETCH(QString, before);
    QFETCH(QString, expected);

    TestEnv env;
    // Axis 0's speed list is seeded directly with two entries and count 2, so SetSpeedList shows
    // exactly L and H whatever the size.
    gDevSpeedList[0][0] = QStringLiteral("L");
    gDevSpeedList[0][1] = QStringLiteral("H");
    gDevSpeedCount[0] = 2;
    gDevSpeed[0] = current;
    DevicePanels panels(DevicePanels::Kind::Offline);
    // The text set before the call is what remains when SetSpeedList leaves the text alone, as in
    // the " 28" row, which keeps "X".
    panels.axis[0].comboDeviceSpeed.text = before;
    panels.SetSpeedList(0, size);
    QCOMPARE(panels.axis[0].comboDeviceSpeed.items, (QStringList{"L", "H"}));
    QCOMPARE(panels.axis[0].comboDeviceSpeed.text, expected);
}

void TestDeviceWindows::strokeText_data()
{
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");

    QTest::newRow("current listed") << "L" << 150 << true << QStringList{"50", "100", "150", "200"} << "150";
    QTest::newRow("current not listed: first") << "L" << 120 << true << QStringList{"50", "100", "150", "200"} << "50";
    QTest::newRow("current 0: first match") << "H" << 0 << true << QStringList{"50", "100", "150", "200"} << "50";
    QTest::newRow("no match, current set: empty") << "L " << 100 << true << QStringList{} << "";
    QTest::newRow("no match, current 0: old text") << "Z" << 0 << true << QStringList{} << "old";
    QTest::newRow("axis box unchecked: untouched") << "L" << 150 << false << QStringList{"9"} << "old";
}

void TestDeviceWindows::strokeText()
{
    QFETCH(QString, speed);
    QFETCH(int, current);
    QFETCH(bool, enabled);
    QFETCH(QStringList, items);
    QFETCH(QString, text);

    TestEnv env;
    // Loads the catalogue; 0 here means it was read, and the stroke lists below come from it.
    QCOMPARE(ReadDevList(), 0);
    gDevStroke[0] = current;
    DevicePanels panels(DevicePanels::Kind::Offline);
    DevicePanels::Axis &x = panels.axis[0];
    // With the axis box unchecked, SetStrokeList changes nothing: the last row keeps items {"9"}
    // and text "old".
    x.chkAxisEnable.value = enabled ? 1 : 0;
    x.comboDeviceSize.text = QStringLiteral(" 28");
    x.comboDeviceSpeed.text = speed;
    // Sentinel items and text show whether the call rebuilt the list or left it.
    x.comboDeviceStroke.items = QStringList{"9"};
    x.comboDeviceStroke.text = QStringLiteral("old");
    // Both string arguments stay empty; the rows vary only the panel's speed text, which decides
    // the list. The speed "L " with a trailing space matches nothing: with a current stroke the
    // text empties, with 0 it keeps "old".
    panels.SetStrokeList(0, QString(), QString());
    QCOMPARE(x.comboDeviceStroke.items, items);
    QCOMPARE(x.comboDeviceStroke.text, text);
}

void TestDeviceWindows::panelsOfUsedAndUnusedAxes_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("unusedAxis");
    QTest::newRow("offline, axis 3 unused") << false << 2;
    QTest::newRow("online, axis 3 unused") << true << 2;
    QTest::newRow("offline, axis 1 unused") << false << 0;
    QTest::newRow("online, axis 4 unused") << true << 3;
}

void TestDeviceWindows::panelsOfUsedAndUnusedAxes()
{
    QFETCH(bool, online);
    QFETCH(int, unusedAxis);

    TestEnv env;
    for (int a = 0; a < kAxisCount; ++a)
        setCurrent(a, QStringLiteral(" 35"), QStringLiteral("D"), 300);
    testsupport::setAxisUnused(unusedAxis, true);
    // The unused axis gets E35, yet its size box must show " 28", so an unused axis's panel does
    // not show its current size.
    gDevSize[unusedAxis] = QStringLiteral("E35");

    // Checks the panel model and the real widgets together, so the two must agree for every axis.
    auto check = [&](DevicePanels &p, const actuators::devicewindow::Controls &c) {
        for (int a = 0; a < kAxisCount; ++a) {
            const bool used = a != unusedAxis;
            QCOMPARE(p.axis[a].chkAxisEnable.value, used ? 1 : 0);
            QCOMPARE(p.axis[a].pictureVisible, used);
            QCOMPARE(c.axis[a].chkAxisEnable->isChecked(), used);
            // isVisibleTo the frame, because the window is never shown and plain isVisible would
            // always be false.
            QCOMPARE(c.axis[a].PictureAxis->isVisibleTo(c.axis[a].framAxis), used);
            QCOMPARE(c.axis[a].comboDeviceSize->currentText(), used ? QStringLiteral(" 35") : QStringLiteral(" 28"));
            if (used)
                QCOMPARE(c.axis[a].comboDeviceStroke->currentText(), QStringLiteral("300"));
        }
    };
    // Online, the window has title 1501 and no Set button; offline, title 1401 with a Cancel
    // button.
    if (online) {
        frmDevice3 w;
        check(w.panels(), w.controls());
        QCOMPARE(w.windowTitle(), LoadResText(1501));
        QVERIFY(!w.cmdDeviceSet()->isVisibleTo(&w));
    } else {
        frmDevice2 w;
        check(w.panels(), w.controls());
        QCOMPARE(w.windowTitle(), LoadResText(1401));
        QVERIFY(w.cmdDeviceCancel()->isVisibleTo(&w));
    }
    QVERIFY(env.dialogs().boxes().isEmpty());
}

// The hidden old-type box: what it holds after the window opens, a size and a speed are
// chosen, for an axis whose current actuator is old type.
void TestDeviceWindows::oldTypeBoxAfterChoices_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("shownAfterLoad");
    QTest::addColumn<int>("afterLoad");
    QTest::addColumn<int>("afterSize");
    QTest::addColumn<int>("afterSpeed");

    // Offline " 42": the hidden box is cleared at load. Online " 42": it keeps 1 through load and
    // a size choice, and only a speed choice clears it. " 28" shows the box and keeps 1
    // throughout.
    QTest::newRow("offline  42") << false << " 42" << false << 0 << 0 << 0;
    QTest::newRow("online  42") << true << " 42" << false << 1 << 1 << 0;
    QTest::newRow("offline  28 shown, kept") << false << " 28" << true << 1 << 1 << 1;
    QTest::newRow("online  28 shown, kept") << true << " 28" << true << 1 << 1 << 1;
}

void TestDeviceWindows::oldTypeBoxAfterChoices()
{
    QFETCH(bool, online);
    QFETCH(QString, size);
    QFETCH(bool, shownAfterLoad);
    QFETCH(int, afterLoad);
    QFETCH(int, afterSize);
    QFETCH(int, afterSpeed);

    TestEnv env;
    // Only axis 0 is used, with an old-type current actuator, so the box starts from the value 1.
    setCurrent(0, size, QStringLiteral("L"), 100, false);
    for (int a = 1; a < kAxisCount; ++a)
        testsupport::setAxisUnused(a, true);
    DevicePanels p(online ? DevicePanels::Kind::Online : DevicePanels::Kind::Offline);
    p.Form_Load();
    QCOMPARE(p.axis[0].chkNewOrOld.visible, shownAfterLoad);
    QCOMPARE(p.axis[0].chkNewOrOld.value, afterLoad);
    p.comboDeviceSize_Click(0);
    QCOMPARE(p.axis[0].chkNewOrOld.value, afterSize);
    p.comboDeviceSpeed_Click(0);
    QCOMPARE(p.axis[0].chkNewOrOld.value, afterSpeed);
    QVERIFY(env.dialogs().boxes().isEmpty());
}

// From the panel of axis 1 to its pending set, for both windows.
void TestDeviceWindows::setIntoPendingSet_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("strokeText");
    QTest::addColumn<int>("oldType");
    QTest::addColumn<int>("vType");
    QTest::addColumn<int>("pg");
    QTest::addColumn<int>("stroke");
    QTest::addColumn<bool>("newType");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("withPG");

    // Rows: offline, the sizes E35, " 99" and new " 28" are written new type and vertical whatever
    // the boxes say; online, new " 28" takes vertical from its box (0 gives false). PG follows its
    // box in every row.
    QTest::newRow("offline E35 old V off: forced") << false << "E35" << "100" << 1 << 0 << 0 << 100 << true << true << false;
    QTest::newRow("offline  28 old, V, PG") << false << " 28" << "50" << 1 << 1 << 1 << 50 << false << true << true;
    QTest::newRow("offline  28 new: V forced") << false << " 28" << "150" << 0 << 0 << 0 << 150 << true << true << false;
    QTest::newRow("offline  99 forced") << false << " 99" << "100" << 1 << 0 << 1 << 100 << true << true << true;
    // Stroke text 12.5 becomes 12 and 13.5 becomes 14, so halves round to the even integer; an
    // empty text gives 0.
    QTest::newRow("offline stroke 12.5") << false << " 35" << "12.5" << 1 << 0 << 0 << 12 << false << false << false;
    QTest::newRow("offline stroke 13.5") << false << " 35" << "13.5" << 1 << 0 << 0 << 14 << false << false << false;
    QTest::newRow("offline stroke empty") << false << " 35" << "" << 1 << 0 << 0 << 0 << false << false << false;
    QTest::newRow("online  20 forced too") << true << " 20" << "30" << 1 << 0 << 0 << 30 << true << true << false;
    QTest::newRow("online  42 old V off: forced") << true << " 42" << "100" << 1 << 0 << 1 << 100 << true << true << true;
    QTest::newRow("online  28 new, V from box") << true << " 28" << "100" << 0 << 0 << 0 << 100 << true << false << false;
    QTest::newRow("online  35 old, V and PG") << true << " 35" << "200" << 1 << 1 << 1 << 200 << false << true << true;
}

void TestDeviceWindows::setIntoPendingSet()
{
    QFETCH(bool, online);
    QFETCH(QString, size);
    QFETCH(QString, strokeText);
    QFETCH(int, oldType);
    QFETCH(int, vType);
    QFETCH(int, pg);
    QFETCH(int, stroke);
    QFETCH(bool, newType);
    QFETCH(bool, vertical);
    QFETCH(bool, withPG);

    TestEnv env;
    for (int a = 0; a < kAxisCount; ++a)
        setCurrent(a, QStringLiteral(" 28"), QStringLiteral("L"), 100);
    DevicePanels p(online ? DevicePanels::Kind::Online : DevicePanels::Kind::Offline);
    p.Form_Load();
    DevicePanels::Axis &x = p.axis[0];
    // The panel fields are overwritten after Form_Load, so Set reads these values and not the
    // loaded ones.
    x.comboDeviceSize.text = size;
    x.comboDeviceSpeed.text = QStringLiteral("D");
    x.comboDeviceStroke.text = strokeText;
    x.chkNewOrOld.value = oldType;
    x.chkDevVsiyou.value = vType;
    x.chkDevPgUse.value = pg;
    p.cmdDeviceSet_Click();

    // The family is "QZ" in every row, whatever size is chosen.
    QCOMPARE(gDevSetteiFamily[0], QStringLiteral("QZ"));
    QCOMPARE(gDevSetteiSize[0], size);
    QCOMPARE(gDevSetteiSpeed[0], QStringLiteral("D"));
    QCOMPARE(gDevSetteiStroke[0], stroke);
    QCOMPARE(gDevSetteiNewType[0], newType);
    QCOMPARE(gDevSetteiVertical[0], vertical);
    QCOMPARE(gDevSetteiWithPG[0], withPG);
    // Set leaves CancelFlag false and, with all axes still used, asks nothing.
    QVERIFY(!p.CancelFlag);
    QVERIFY(env.dialogs().boxes().isEmpty());
}

void TestDeviceWindows::offlineSetWithAxisChange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("axis2Unused");
    QTest::newRow("Yes") << int(platform::IdYes) << true;
    QTest::newRow("No") << int(platform::IdNo) << false;
}

void TestDeviceWindows::offlineSetWithAxisChange()
{
    QFETCH(int, answer);
    QFETCH(bool, axis2Unused);

    TestEnv env;
    for (int a = 0; a < kAxisCount; ++a)
        setCurrent(a, QStringLiteral(" 28"), QStringLiteral("L"), 100);
    // A pending value unlike any panel value shows whether Set overwrote axis 2.
    gDevSetteiSize[1] = QStringLiteral("old");
    DevicePanels p(DevicePanels::Kind::Offline);
    p.Form_Load();
    // Unchecking axis 2 hides its picture and makes Set ask about the axis change.
    p.setAxisEnable(1, 0);
    QVERIFY(!p.axis[1].pictureVisible);
    // The answer is queued before Set, because Set asks modally.
    env.dialogs().answer(answer);
    p.cmdDeviceSet_Click();
    QCOMPARE(env.dialogs().prompts(), QStringList{ResLines({1151, 1152})});
    QCOMPARE(env.dialogs().boxes().constFirst().title, LoadResText(1150));
    QCOMPARE(env.dialogs().boxes().constFirst().style, int(platform::MbYesNo));
    QCOMPARE(gAxisUnused[1], axis2Unused);
    // An axis marked unused keeps its pending values; a used one takes its panel.
    QCOMPARE(gDevSetteiSize[1], axis2Unused ? QStringLiteral("old") : QStringLiteral(" 28"));
    QCOMPARE(gDevSetteiSize[0], QStringLiteral(" 28"));
}

void TestDeviceWindows::cancelRestoresPendingSet_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("offline") << false;
    QTest::newRow("online") << true;
}

void TestDeviceWindows::cancelRestoresPendingSet()
{
    QFETCH(bool, online);

    TestEnv env;
    for (int a = 0; a < kAxisCount; ++a)
        setCurrent(a, QStringLiteral(" 28"), QStringLiteral("L"), 100, false);
    gDevWinCalled = true;
    // The pending set differs from the current one (new type against old, size "before"), so a
    // restore to the wrong values would show.
    for (int a = 0; a < kAxisCount; ++a) {
        gDevSetteiNewType[a] = true;
        gDevSetteiSize[a] = QStringLiteral("before");
    }
    ModalDriver driver;
    // Runs once the dialog is shown: a click on axis 1's old-type box changes the pending set,
    // then Escape cancels.
    driver.then([](QWidget *w) {
        // The old-type box changes the pending set while the window is open.
        auto *box = w->findChild<QCheckBox *>(QStringLiteral("chkNewOrOld0"));
        box->click();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    bool cancelled = false;
    if (online) {
        frmDevice3 w;
        w.exec();
        cancelled = w.CancelFlag();
    } else {
        frmDevice2 w;
        w.exec();
        cancelled = w.CancelFlag();
    }
    // Escape sets CancelFlag, and every pending value is back as it was before the window opened.
    QVERIFY(cancelled);
    for (int a = 0; a < kAxisCount; ++a) {
        QVERIFY(gDevSetteiNewType[a]);
        QCOMPARE(gDevSetteiSize[a], QStringLiteral("before"));
    }
    // Exactly one window was shown, so the dialog opened nothing else.
    QCOMPARE(driver.shown().size(), 1);
}

void TestDeviceWindows::lockedWindowOffersOnlySet()
{
    TestEnv env;
    for (int a = 0; a < kAxisCount; ++a)
        setCurrent(a, QStringLiteral(" 35"), QStringLiteral("D"), 300);
    // With the lock, Cancel is neither visible nor enabled, and both Escape and close leave the
    // window open; only Set ends it, with Accepted.
    gDevSelectLock = true;
    ModalDriver driver;
    bool openAfterEscape = false;
    bool openAfterClose = false;
    bool cancelShown = true;
    driver.then([&](QWidget *w) {
        auto *f = qobject_cast<frmDevice2 *>(w);
        cancelShown = f->cmdDeviceCancel()->isVisible() || f->cmdDeviceCancel()->isEnabled();
        QTest::keyClick(f, Qt::Key_Escape);
        openAfterEscape = f->isVisible();
        f->close();
        openAfterClose = f->isVisible();
        f->cmdDeviceSet()->click();
    });
    frmDevice2 w;
    QCOMPARE(w.exec(), int(QDialog::Accepted));
    QVERIFY(!cancelShown);
    QVERIFY(openAfterEscape);
    QVERIFY(openAfterClose);
    QVERIFY(!w.CancelFlag());
    // Axis 3 takes its panel values into the pending set, as every used axis does on Set.
    QCOMPARE(gDevSetteiSize[2], QStringLiteral(" 35"));
    QCOMPARE(gDevSetteiStroke[2], 300);
}

void TestDeviceWindows::missingCatalogueToldOnce()
{
    TestEnv env;
    // An empty folder as the program folder, so the catalogue cannot be found.
    platform::setProgramFolder(env.tempPath(QString()));
    for (int a = 0; a < kAxisCount; ++a)
        setCurrent(a, QStringLiteral(" 35"), QStringLiteral("D"), 300);
    env.dialogs().answer(platform::IdOk);
    DevicePanels p(DevicePanels::Kind::Online);
    p.Form_Load();
    QCOMPARE(env.dialogs().prompts(), QStringList{ResLines({15, 16})});
    QCOMPARE(p.axis[0].comboDeviceSize.text, QStringLiteral(" 35"));

    // A later choice reads the file again and tells it again, once.
    env.dialogs().clear();
    env.dialogs().answer(platform::IdOk);
    p.comboDeviceSize_Click(0);
    QCOMPARE(env.dialogs().prompts(), QStringList{LoadResText(15)});
}

void TestDeviceWindows::windowFollowsOperatorChoices()
{
    TestEnv env;
    gDispMmUnit = true;
    for (int a = 0; a < kAxisCount; ++a)
        setCurrent(a, QStringLiteral(" 28"), QStringLiteral("L"), 100);
    frmDevice2 w;
    w.show();
    const actuators::devicewindow::AxisControls &x = w.controls().axis[1];
    QCOMPARE(x.lblDeviceSize->buddy(), x.comboDeviceSize);
    QCOMPARE(x.chkAxisEnable->text(), LoadResText(1409));
    QVERIFY(w.controls().cautions[0]->isVisible());

    // Choosing a size rebuilds the speed and stroke lists for it.
    const int e35 = x.comboDeviceSize->findText(QStringLiteral("E35"));
    QVERIFY(e35 >= 0);
    // setCurrentIndex does not emit activated, so the test emits it as an operator's choice would,
    // and the window rebuilds the lists.
    x.comboDeviceSize->setCurrentIndex(e35);
    Q_EMIT x.comboDeviceSize->activated(e35);
    QCOMPARE(x.comboDeviceSpeed->currentText(), QStringLiteral("L"));
    // E35 L offers four strokes, the same 50 to 300 as in the list tests.
    QCOMPARE(x.comboDeviceStroke->count(), 4);
    QVERIFY(!x.chkNewOrOld->isVisible());
    QVERIFY(!x.chkDevPgUse->isVisible()); // PG always present
    // The hidden PG box is checked, since E35 always has PG.
    QVERIFY(x.chkDevPgUse->isChecked());

    // Unchecking the axis hides its panel; Set then asks about the axis change.
    x.chkAxisEnable->click();
    QVERIFY(!x.PictureAxis->isVisible());
    env.dialogs().answer(platform::IdYes);
    w.cmdDeviceSet()->click();
    // Yes marks axis 2 unused and its pending size is empty.
    QVERIFY(gAxisUnused[1]);
    QCOMPARE(gDevSetteiSize[1], QString());
    // Set closes the window after the axis change is accepted.
    QVERIFY(!w.isVisible());
}

void TestDeviceWindows::leavingSpeedList_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("stroke");
    // Leaving the list for another control refreshes the axis as a choice does: the stroke
    // list is rebuilt and shows the current stroke again.
    QTest::newRow("tab to another control") << int(Qt::TabFocusReason) << QStringLiteral("100");
    QTest::newRow("click on another control") << int(Qt::MouseFocusReason) << QStringLiteral("100");
    // Opening its own drop-down or the window losing activation leaves the chosen stroke.
    QTest::newRow("own drop-down opened") << int(Qt::PopupFocusReason) << QStringLiteral("200");
    QTest::newRow("window deactivated") << int(Qt::ActiveWindowFocusReason) << QStringLiteral("200");
}

void TestDeviceWindows::leavingSpeedList()
{
    QFETCH(int, reason);
    QFETCH(QString, stroke);
    TestEnv env;
    for (int a = 0; a < kAxisCount; ++a)
        setCurrent(a, QStringLiteral(" 28"), QStringLiteral("L"), 100);
    frmDevice2 w;
    w.show();
    const actuators::devicewindow::AxisControls &x = w.controls().axis[0];
    // The stroke is changed without activated, so only the combo shows 200 and the axis is not
    // refreshed.
    const int item = x.comboDeviceStroke->findText(QStringLiteral("200"));
    QVERIFY(item >= 0);
    x.comboDeviceStroke->setCurrentIndex(item);
    QCOMPARE(x.comboDeviceStroke->currentText(), QStringLiteral("200"));

    // The focus-out goes straight to the speed combo with the row's reason, so no real focus
    // change is needed.
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QCoreApplication::sendEvent(x.comboDeviceSpeed, &out);
    QCOMPARE(x.comboDeviceStroke->currentText(), stroke);

    // The answer is queued for Set, and the pending stroke shows that Set takes what the stroke
    // combo displays.
    env.dialogs().answer(platform::IdYes);
    w.cmdDeviceSet()->click();
    QCOMPARE(gDevSetteiStroke[0], stroke.toInt());
}

// Detail Edit takes the choice as Set does and, once the modal window has gone, the parameter
// window opens.
void TestDeviceWindows::detailEditOpensParameterWindow()
{
    TestEnv env;
    for (int a = 0; a < kAxisCount; ++a)
        setCurrent(a, QStringLiteral(" 28"), QStringLiteral("L"), 100);
    // A clean command table with the parameter window's commands, so the window can open later.
    core::mainform::clearCommands();
    editors::registerParameterWindowCommands();
    ModalDriver driver;
    driver.then([](QWidget *w) {
        auto *window = qobject_cast<frmDevice3 *>(w);
        // The panel's stroke text is set, not the widget's, so 150 can reach the pending set only
        // through the panel.
        window->panels().axis[1].comboDeviceStroke.text = QStringLiteral("150");
        window->cmdSyosai()->click();
    });
    {
        frmDevice3 w;
        QCOMPARE(w.exec(), int(QDialog::Accepted));
        QVERIFY(!w.CancelFlag());
    }
    // 0 shows the driver's step ran, and not after the dialog had closed.
    QCOMPARE(driver.pending(), 0);
    QCOMPARE(gDevSetteiStroke[1], 150);
    // The parameter window is not open when exec returns; Timer2 opens it later.
    QVERIFY(!frmParameta2::instance());
    // The link's Timer2 opens the window on its next tick; the test has that tick come at
    // once instead of a second later.
    QTimer &timer2 = link::SerialLink::instance().timer2();
    QVERIFY(timer2.isActive());
    const int interval = timer2.interval();
    // The guard restores the interval even when a QTRY check fails and leaves the test early.
    const auto restore = qScopeGuard([&timer2, interval] { timer2.setInterval(interval); });
    timer2.setInterval(0);
    // QTRY_VERIFY keeps the event loop running until the timer fires or the wait runs out.
    QTRY_VERIFY(frmParameta2::instance() && frmParameta2::instance()->isVisible());
    // After its tick the timer is stopped and the request flag is cleared, so the window opens
    // once.
    QVERIFY(!timer2.isActive());
    QVERIFY(!gDevSyosaiReq);
    frmParameta2::instance()->close();
    // Closing the window ends it, so instance() returns null again.
    QTRY_VERIFY(!frmParameta2::instance());
    // Link hooks and commands are reset so the next test starts without them.
    link::resetLinkHooks();
    core::mainform::clearCommands();
}

QTEST_MAIN(TestDeviceWindows)
#include "tst_devicewindows.moc"

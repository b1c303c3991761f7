/*
 * Tests the position grid of frmMain. This covers the headings for each language and unit, the
 * merged heading cells and how they behave while the grid is locked, New's range window and table
 * reset, and how stored values are formatted into cells on redisplay. It also covers the colours
 * of used and unused axis columns, the line-count check, refusing to edit an unused axis, and
 * BulkChange restoring the grid when a scope is left early. Each test uses a Window that builds a
 * fresh frmMain. Tests set the position globals directly, then call the display functions or
 * trigger the window's actions, and read the cells back through FixedGrid.
 */
#include "tables/DevSetting.h"
#include "support/AxisUseSet.h"
#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "app/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/FixedGrid.h"
#include "positions/PosiGrid.h"
#include "positions/PosiGridText.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"
#include "positions/frmSelectPosiNo3.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace platform;

namespace {

struct Window
{
    Window()
    {
        // The position image is reset and the load-time screen width is fixed before frmMain is
        // built.
        tables::resetPosiImage();
        frmMain::setScreenWidthForLoad(1280);
        w = new frmMain;
    }
    ~Window()
    {
        delete w;
        // Registered commands are cleared, so a command that one test sets cannot reach the next.
        core::mainform::clearCommands();
    }
    FixedGrid &grid() { return *w->flgdData(); }
    frmMain *w = nullptr;
};

// Answers the range window of New with a range, or cancels it.
void answerRange(const QString &start, const QString &end)
{
    // An empty start value cancels the range window, and any other value fills in start and end
    // and clicks OK.
    whenModalOpens([start, end](QWidget *modal) {
        auto *range = qobject_cast<frmSelectPosiNo3 *>(modal);
        QVERIFY(range);
        if (start.isEmpty()) {
            range->cmdSelectPosiCancel()->click();
            return;
        }
        range->txtStartPosiNo()->setText(start);
        range->txtEndPosiNo()->setText(end);
        range->cmdSelectPosiOk()->click();
    });
}

QStringList row(FixedGrid &g, int r)
{
    QStringList out;
    for (int c = 0; c < g.cols(); ++c)
        out << g.text(r, c);
    return out;
}

} // namespace

class TestPosiGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headings_data();
    void headings();
    void headingMerge();
    void newTable();
    void newCancelled();
    void newAsksAboutChanges_data();
    void newAsksAboutChanges();
    void redisplay_data();
    void redisplay();
    void redisplayNothingShown();
    void axisColours();
    void lineCheck();
    void doubleClickRefusesUnusedAxis();
    void bulkChangeAlwaysShowsAgain();
};

void TestPosiGrid::headings_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("mm");
    QTest::addColumn<QStringList>("row1");
    // Language 2 gives the English headings. There are 21 columns: No., four per axis for four
    // axes, then ITPL, OUT, S/M and COMMENT.
    QTest::newRow("English, mm") << 2 << true
        << QStringList{"No.", "VEL1", "ACC1", "WAY1", "Posi1(mm)", "VEL2", "ACC2", "WAY2", "Posi2(mm)",
                       "VEL3", "ACC3", "WAY3", "Posi3(mm)", "VEL4", "ACC4", "WAY4", "Posi4(mm)",
                       "ITPL", "OUT", "S/M", "COMMENT"};
    QTest::newRow("English, pulses") << 2 << false
        << QStringList{"No.", "VEL1", "ACC1", "WAY1", "Posi1(pls)", "VEL2", "ACC2", "WAY2", "Posi2(pls)",
                       "VEL3", "ACC3", "WAY3", "Posi3(pls)", "VEL4", "ACC4", "WAY4", "Posi4(pls)",
                       "ITPL", "OUT", "S/M", "COMMENT"};
}

void TestPosiGrid::headings()
{
    QFETCH(int, language);
    QFETCH(bool, mm);
    QFETCH(QStringList, row1);
    TestEnv env;
    gLanguage = language;
    // The language offset is derived from the language, so the headings use the matching message
    // set.
    gLangOffset = core::settings::languageOffsetFor(language);
    gDispMmUnit = mm;
    Window win;
    QCOMPARE(row(win.grid(), 1), row1);
    QCOMPARE(win.grid().text(0, 0), QString());
    QCOMPARE(win.grid().text(0, 1), QStringLiteral("AXIS 1"));
    // Row 0 holds merged axis headings spanning four columns each. Column 16 lies inside axis 4's
    // span and column 20 inside the common span.
    QCOMPARE(win.grid().text(0, 16), QStringLiteral("AXIS 4"));
    QCOMPARE(win.grid().text(0, 20), QStringLiteral("Common"));
    QCOMPARE(win.grid().rows(), 2);

    // The unit changes only the four Posi headings.
    gDispMmUnit = !mm;
    Change_DispUnit();
    QStringList changed = row1;
    for (int n = 1; n <= 4; ++n)
        changed[4 * n] = QStringLiteral("Posi%1%2").arg(n).arg(mm ? "(pls)" : "(mm)");
    QCOMPARE(row(win.grid(), 1), changed);
}

void TestPosiGrid::headingMerge()
{
    TestEnv env;
    Window win;
    // Row 0 merges columns 1 to 4, 5 to 8, 9 to 12, 13 to 16 and 17 to 20, while row 1 is not
    // merged.
    for (int c : {1, 5, 9, 13, 17})
        QCOMPARE(win.grid().mergedSpan(0, c), 4);
    QCOMPARE(win.grid().mergedSpan(1, 1), 1);
    // A designation shown over one axis keeps its own merged cell.
    core::mainform::form()->setAxisHeading(1, QStringLiteral("AXIS 2:************"));
    QCOMPARE(win.grid().text(0, 8), QStringLiteral("AXIS 2:************"));
    QCOMPARE(win.grid().mergedSpan(0, 5), 4);
    QCOMPARE(win.grid().mergedSpan(0, 1), 4);

    // While an operation has the grid locked the headings go on painting (a window it opens
    // would otherwise leave them blank); a heading changed meanwhile merges on unlocking.
    AllCMD_Muko();
    // AllCMD_Muko turns off redraw and body updates but leaves the heading painting.
    QVERIFY(!win.grid().redraw());
    QVERIFY(!win.grid().body()->updatesEnabled());
    QVERIFY(win.grid().heading()->updatesEnabled());
    core::mainform::form()->setAxisHeading(2, QStringLiteral("AXIS 3:QZ- 28L-100_"));
    AllCMD_Yuko();
    // The heading changed while the grid was locked is merged when AllCMD_Yuko unlocks it, and the
    // spans around it stay as they were.
    QCOMPARE(win.grid().mergedSpan(0, 9), 4);
    QCOMPARE(win.grid().mergedSpan(0, 5), 4);
}

void TestPosiGrid::newTable()
{
    TestEnv env;
    gDispMmUnit = true;
    Window win;
    gDevSize[1] = QStringLiteral(" 42"); // the load cleared the codes
    gDevSpeed[1] = QStringLiteral("D");
    gPosiFileName = QStringLiteral("old");
    // A stored value and an old name are planted so the test can show that New resets them.
    gPosiTable[7][0] = 1234;
    answerRange(QStringLiteral("5"), QStringLiteral("10"));
    win.w->action(QStringLiteral("tbNew"))->trigger();

    FixedGrid &g = win.grid();
    // Range 5 to 10 gives 2 heading rows plus 6 position rows.
    QCOMPARE(g.rows(), 8);
    QCOMPARE(g.text(2, 0), QStringLiteral("5"));
    QCOMPARE(g.text(7, 0), QStringLiteral("10"));
    // Position 6 gets the defaults: VEL 30, ACC 3 and position 0.000 in mm. Axis 2, whose codes
    // were just set, gets ACC 2.
    QCOMPARE(row(g, 3), (QStringList{"6", "30", "3", "0", "  0.000", "30", "2", "0", "  0.000",
                                     "30", "3", "0", "  0.000", "30", "3", "0", "  0.000",
                                     "0", "0", "0", ""}));
    QCOMPARE(gPosiTable[7][0], 0.0);
    QCOMPARE(gPosiFileTable[999][0].toInt(), 30); // every position, not only those shown
    QCOMPARE(gPosiNoDefFrom, 5);
    QCOMPARE(gPosiNoDefTo, 10);
    QVERIFY(!gPosiNewMode);
    QVERIFY(!gDataChanged);
    QCOMPARE(win.w->lblFileName()->text(), LoadResText(213));
    QVERIFY(!g.isHidden());
    QVERIFY(g.scrollBars());
    QCOMPARE(g.row(), 0);
    QVERIFY(!win.w->action(QStringLiteral("mnuEditLineCopy"))->isEnabled());
}

void TestPosiGrid::newCancelled()
{
    TestEnv env;
    Window win;
    gPosiNoDefFrom = 3;
    gPosiNoDefTo = 4;
    gPosiFileTable[3][0] = 55;
    gDataChanged = false;
    // The grid is locked before New, so the checks below show which controls a cancelled New
    // enables again.
    AllCMD_Muko();
    answerRange(QString(), QString());
    win.w->mnuFileNew_Click();
    QCOMPARE(gPosiNoDefFrom, 3);
    QCOMPARE(gPosiNoDefTo, 4);
    QCOMPARE(gPosiFileTable[3][0].toInt(), 55);
    QVERIFY(!gSelectCancel);
    QVERIFY(!gPosiNewMode);
    QVERIFY(win.w->action(QStringLiteral("tbOpen"))->isEnabled());
    QVERIFY(win.w->button(QStringLiteral("cmdPosiRead"))->isEnabled());
    QVERIFY(!win.w->button(QStringLiteral("cmdInsertLine"))->isEnabled());
}

void TestPosiGrid::newAsksAboutChanges_data()
{
    QTest::addColumn<int>("answer");
    // saveResult is what the stub SavePosiFileCheck returns. With -2 no stub is registered.
    QTest::addColumn<int>("saveResult"); // -2: no save wired
    QTest::addColumn<bool>("rangeAsked");
    QTest::addColumn<bool>("notDoneMessage");
    QTest::newRow("Cancel") << int(IdCancel) << 0 << false << false;
    QTest::newRow("No") << int(IdNo) << 0 << true << false;
    QTest::newRow("Yes, saved") << int(IdYes) << 0 << true << false;
    QTest::newRow("Yes, save failed") << int(IdYes) << 1 << false << true;
    QTest::newRow("Yes, check found faults") << int(IdYes) << 2 << false << false;
    QTest::newRow("Yes, no save yet") << int(IdYes) << -2 << false << true;
}

void TestPosiGrid::newAsksAboutChanges()
{
    QFETCH(int, answer);
    QFETCH(int, saveResult);
    QFETCH(bool, rangeAsked);
    QFETCH(bool, notDoneMessage);
    TestEnv env;
    Window win;
    // The stub stands in for the real Save, so whatever happens to the table depends only on the
    // answer given and the stub's result.
    if (saveResult != -2)
        core::mainform::setCommand(QStringLiteral("SavePosiFileCheck"), [saveResult] { return saveResult; });
    gDataChanged = true;
    gPosiFileName = QStringLiteral("mine");
    env.dialogs().answer(answer);
    // Message 395 follows when Save returns 1, or when no Save is registered.
    if (notDoneMessage)
        env.dialogs().answer(IdOk);
    bool asked = false;
    if (rangeAsked) {
        whenModalOpens([&asked](QWidget *modal) {
            asked = true;
            qobject_cast<frmSelectPosiNo3 *>(modal)->cmdSelectPosiCancel()->click();
        });
    }
    win.w->mnuFileNew_Click();
    QCOMPARE(asked, rangeAsked);
    QStringList prompts{LoadResText(394)};
    if (notDoneMessage)
        prompts << LoadResText(395);
    QCOMPARE(env.dialogs().prompts(), prompts);
    // No case clears the changed flag or the name, because the stub saves nothing and any range
    // window that opens is cancelled.
    QVERIFY(gDataChanged);
    QCOMPARE(gPosiFileName, QStringLiteral("mine"));
}

void TestPosiGrid::redisplay_data()
{
    QTest::addColumn<bool>("mm");
    QTest::addColumn<bool>("axis2Unused");
    QTest::addColumn<QStringList>("expected"); // the row of position 11
    // Expected cells for position 11. Text values are normalised: "05" shows as 5 and "3.0" as 3,
    // and the comment keeps its leading spaces. Millimetres use three decimals padded to width 7,
    // so 0.0154 becomes "  0.015", while 1234.5 needs eight characters. Pulses show as whole
    // numbers.
    QTest::newRow("millimetres") << true << false
        << QStringList{"11", "60", "2", "1", " 12.500", "5", "1", "3", "  0.015",
                       "30", "3", "0", "-45.125", "30", "3", "0", "1234.500",
                       "1", "3", "20", "  two blanks"};
    QTest::newRow("pulses") << false << false
        << QStringList{"11", "60", "2", "1", "2500", "5", "1", "3", "77",
                       "30", "3", "0", "-9025", "30", "3", "0", "246900",
                       "1", "3", "20", "  two blanks"};
    // When axis 2 is unused, its four cells show 30, 3, 0 and zero instead of the stored values.
    QTest::newRow("unused axis, mm") << true << true
        << QStringList{"11", "60", "2", "1", " 12.500", "30", "3", "0", "  0.000",
                       "30", "3", "0", "-45.125", "30", "3", "0", "1234.500",
                       "1", "3", "20", "  two blanks"};
    QTest::newRow("unused axis, pulses") << false << true
        << QStringList{"11", "60", "2", "1", "2500", "30", "3", "0", "0",
                       "30", "3", "0", "-9025", "30", "3", "0", "246900",
                       "1", "3", "20", "  two blanks"};
}

void TestPosiGrid::redisplay()
{
    QFETCH(bool, mm);
    QFETCH(bool, axis2Unused);
    QFETCH(QStringList, expected);
    TestEnv env;
    gDispMmUnit = mm;
    Window win;
    InitPosiData();
    // Stored file values for columns 0 to 19, some held as text, to exercise the conversion to
    // cells.
    const QVariant values[20] = {60, QStringLiteral("2"), 1, 0, QStringLiteral("05"), 1, 3, 0,
                                 30, 3, 0, 0, 30, 3, 0, 0, 1, QStringLiteral("3.0"), 20,
                                 QStringLiteral("  two blanks")};
    for (int c = 0; c < 20; ++c)
        gPosiFileTable[11][c] = values[c];
    const double pulses[4] = {2500, 77, -9025, 246900};
    const double mmValues[4] = {12.5, 0.0154, -45.125, 1234.5};
    for (int a = 0; a < 4; ++a) {
        // Columns 0 to 3 of gPosiTable hold pulses and columns 4 to 7 hold millimetres. The
        // display unit decides which set is shown.
        gPosiTable[11][a] = pulses[a];
        gPosiTable[11][a + 4] = mmValues[a];
    }
    testsupport::setAxisUnused(1, axis2Unused);
    gPosiNoDefFrom = 10;
    gPosiNoDefTo = 12;
    QzDataHyoji_3();
    // Range 10 to 12 gives 2 heading rows plus 3 positions, so row 3 is position 11.
    QCOMPARE(win.grid().rows(), 5);
    QCOMPARE(row(win.grid(), 3), expected);
    QCOMPARE(win.grid().text(4, 0), QStringLiteral("12"));
    QVERIFY(!win.grid().isHidden());
    QCOMPARE(win.grid().row(), 0);
}

void TestPosiGrid::redisplayNothingShown()
{
    TestEnv env;
    Window win;
    // This test sets no range, so neither display call changes the row count or the planted text.
    win.grid().setRows(4);
    win.grid().setText(3, 5, QStringLiteral("keep"));
    QzDataHyoji_3();
    DispAxisData();
    QCOMPARE(win.grid().rows(), 4);
    QCOMPARE(win.grid().text(3, 5), QStringLiteral("keep"));
    QVERIFY(!win.grid().isHidden());
}

void TestPosiGrid::axisColours()
{
    TestEnv env;
    Window win;
    InitPosiData();
    gPosiNoDefFrom = 1;
    gPosiNoDefTo = 3;
    testsupport::setAxisUnused(1, true);
    QzDataHyoji_3();
    FixedGrid &g = win.grid();
    for (int r = 2; r < 5; ++r) {
        // Axes 1 and 3 use the window colour, unused axis 2 is grey (224) and axis 4 is light
        // yellow, on every body row.
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(g.background(r, c), positions::posigrid::windowColour());
        for (int c = 5; c <= 8; ++c)
            QCOMPARE(g.background(r, c), QColor(224, 224, 224));
        for (int c = 9; c <= 12; ++c)
            QCOMPARE(g.background(r, c), positions::posigrid::windowColour());
        for (int c = 13; c <= 16; ++c)
            QCOMPARE(g.background(r, c), QColor(255, 255, 192));
    }
    // Headings and the common columns are not the axis display's to colour.
    g.setBackground(3, 18, Qt::red);
    testsupport::setAxisUnused(1, false);
    DispAxisData();
    // Once axis 2 is used again, DispAxisData gives it the same light yellow as axis 4.
    QCOMPARE(g.background(3, 5), QColor(255, 255, 192));
    // The red cell in a common column and the default colour of heading row 1 are left untouched.
    QCOMPARE(g.background(3, 18), QColor(Qt::red));
    QCOMPARE(g.background(1, 5), QColor());
}

void TestPosiGrid::lineCheck()
{
    TestEnv env;
    Window win;
    env.dialogs().answer(IdOk);
    // With no position rows the check returns 1 and shows messages 433 and 434. With one body row
    // it returns 0 and shows no new box.
    QCOMPARE(Check_flgdLineNo(), 1);
    QCOMPARE(env.dialogs().prompts(), QStringList{ResLines({433, 434})});
    win.grid().setRows(3);
    QCOMPARE(Check_flgdLineNo(), 0);
    QCOMPARE(env.dialogs().boxes().size(), 1);
}

void TestPosiGrid::doubleClickRefusesUnusedAxis()
{
    TestEnv env;
    Window win;
    // The window must be shown and exposed before an editor can become visible.
    win.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(win.w));
    InitPosiData();
    gPosiNoDefFrom = 1;
    gPosiNoDefTo = 2;
    testsupport::setAxisUnused(2, true);
    QzDataHyoji_3();
    QTableWidget *body = win.grid().body();
    auto editorOpen = [body] {
        const auto editors = body->viewport()->findChildren<QLineEdit *>();
        for (QLineEdit *e : editors)
            if (e->isVisible())
                return true;
        return false;
    };
    // Columns 9 and 12 are the first and last columns of unused axis 3, and double-clicking them
    // opens no editor. Column 13 belongs to axis 4 and does open one.
    for (int c : {9, 12}) {
        win.grid().setCursor(2, c);
        win.w->flgdData_DblClick();
        QVERIFY2(!editorOpen(), "unused axis");
    }
    win.grid().setCursor(2, 13);
    win.w->flgdData_DblClick();
    QVERIFY(editorOpen());
}

void TestPosiGrid::bulkChangeAlwaysShowsAgain()
{
    TestEnv env;
    Window win;
    try {
        // BulkChange hides the grid and its scroll bars for as long as it lives. The exception
        // leaves the scope early, and its destructor must still show both again.
        positions::posigrid::BulkChange hidden(win.grid());
        QVERIFY(win.grid().isHidden());
        QVERIFY(!win.grid().scrollBars());
        throw std::runtime_error("early end");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!win.grid().isHidden());
    QVERIFY(win.grid().scrollBars());
}

QTEST_MAIN(TestPosiGrid)
#include "tst_posigrid.moc"

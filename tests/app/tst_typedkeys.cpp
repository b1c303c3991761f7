// Text that reaches every grid and field that opens an editor on a key or filters its keys.
// Keys typed at typing speed: a key the field drops beeps and costs nothing else, and every key
// after it reaches the field, in order. The keys go to the grid (the cell not in edit mode) or
// the field, as X11 delivers them, never to an editor opened by hand. Every other road (the paste
// key and its second key, the field's own menu, a drop, an input method's text, an assistive
// program's text through the accessibility interface) is read as typing is: a text the keys would have typed whole is kept as typing keeps it, without a sound;
// a text of which typing would have dropped any character is refused whole with one beep, the
// field as it was. (The middle button's X selection is driven on a real desktop:
// tst_desktoppaste.)
#include "tables/DevSetting.h"
#include "support/AxisUseSet.h"
#include "app/frmMain.h"
#include "app/frmOptions2.h"
#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "editors/frmDevice.h"
#include "editors/frmGrp.h"
#include "editors/frmParameta2.h"
#include "editors/frmSqMcr.h"
#include "operation/frmMove.h"
#include "platform/Beep.h"
#include "platform/FixedGrid.h"
#include "positions/PosiEditor.h"
#include "positions/frmSelectPosiNo2.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"
#include "tables/SmTable.h"
#include "support/TestEnv.h"
#include "support/X11Keys.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <QtTest>
#include <memory>

class TestTypedKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void droppedKeyCostsNothingElse_data();
    void droppedKeyCostsNothingElse();
    void everyRoadIsReadAsTyping_data();
    void everyRoadIsReadAsTyping();

private:
    // Shows the window the field lies in (the main window for the position grid) as the row's
    // window, active.
    bool showWindowOf(const QString &field);
    // The field of the row set up afresh, holding `before` with the cursor at its end and the
    // focus: a box, or the editor a grid cell opened on the keys of `before` (the macro box:
    // `before` selected, as the window shows it).
    QLineEdit *freshField(const QString &field, const QString &before);

    std::unique_ptr<TestEnv> m_env;
    // The rows share one main window, as the program has one: each row sets what it types
    // into, and a row that failed leaves its main window behind.
    std::unique_ptr<frmMain> m_main;
    // The row's other window, deleted as it stands with a box holding the focus, as the
    // program's end deletes it: the focus leaving on the way finds nothing gone.
    std::unique_ptr<QWidget> m_window;
    QWidget *m_shown = nullptr; // the window the row's field lies in
};

namespace {

const QStringList kRoads = {"Ctrl+V", "Shift+Insert", "the field's menu", "a drop", "an input method",
                            "the reader's insert", "the reader's replace", "the reader's value"};

// Puts the text into the field by one road.
void putIn(QLineEdit *line, const QString &road, const QString &text)
{
    if (road == QLatin1String("Ctrl+V") || road == QLatin1String("Shift+Insert")
        || road == QLatin1String("the field's menu"))
        QGuiApplication::clipboard()->setText(text);
    if (road == QLatin1String("Ctrl+V")) {
        sendX11Key(line, Qt::Key_V, Qt::ControlModifier);
    } else if (road == QLatin1String("Shift+Insert")) {
        sendX11Key(line, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (road == QLatin1String("the field's menu")) {
        const QPoint at = line->rect().center();
        QContextMenuEvent ask(QContextMenuEvent::Mouse, at, line->mapToGlobal(at));
        QApplication::sendEvent(line, &ask);
        QCoreApplication::processEvents(); // the menu shown, as the window system shows it
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *paste = nullptr;
        const QString pasteKey = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction *item : menu->actions()) {
            if (item->text().endsWith(pasteKey))
                paste = item;
        }
        QVERIFY(paste && paste->isEnabled());
        menu->close();
        paste->trigger();
    } else if (road == QLatin1String("a drop")) {
        // Dropped behind the text, where the cursor stands.
        QMimeData data;
        data.setText(text);
        const QPoint at(line->width() - 3, line->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line, &drop);
    } else if (road.startsWith(QLatin1String("the reader's"))) {
        // An assistive program through the accessibility interface, as the desktop's bus hands
        // it on: the text inserted at the cursor, put in place of the selection (or at the
        // cursor), or the field's whole value set to what it would then hold.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(line);
        QVERIFY(reader && reader->editableTextInterface() && reader->textInterface());
        int from = line->cursorPosition();
        int to = from;
        if (line->hasSelectedText()) {
            from = line->selectionStart();
            to = line->selectionEnd();
        }
        if (road.endsWith(QLatin1String("insert")))
            reader->editableTextInterface()->insertText(line->cursorPosition(), text);
        else if (road.endsWith(QLatin1String("replace")))
            reader->editableTextInterface()->replaceText(from, to, text);
        else
            reader->setText(QAccessible::Value, QString(line->text()).replace(from, to - from, text));
    } else {
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(line, &composed);
    }
    QCoreApplication::processEvents();
}

} // namespace

void TestTypedKeys::initTestCase()
{
    m_env = std::make_unique<TestEnv>();
}

void TestTypedKeys::cleanupTestCase()
{
    m_window.reset();
    m_main.reset();
    m_env.reset();
}

void TestTypedKeys::init()
{
    TestEnv::resetAll();
    m_env->dialogs().clear();
    tables::resetPosiImage();
    testsupport::setAxisUse(15);
    gDevLead[0] = 2;
    gDevPPR[0] = 400;
    gDevMaxPulse[0] = 20000;
    gStrokeMm[0] = 100;
    gDevStroke[0] = 100;
    if (!m_main) {
        frmMain::setScreenWidthForLoad(1280);
        m_main = std::make_unique<frmMain>();
        positions::attachPosiEditing(*m_main);
    }
    InitPosiData();
    gPosiNoDefFrom = gPosiNoFrom = 1;
    gPosiNoDefTo = gPosiNoTo = 4;
}

void TestTypedKeys::cleanup()
{
    m_window.reset();
    m_shown = nullptr;
    const QStringList unexpected = m_env->dialogs().unexpected();
    if (QTest::currentTestFailed() || !unexpected.isEmpty())
        m_main.reset();
    core::mainform::clearCommands();
    gDispMmUnit = false;
    QCOMPARE(unexpected, QStringList());
}

bool TestTypedKeys::showWindowOf(const QString &field)
{
    m_main->show();
    if (!QTest::qWaitForWindowExposed(m_main.get()))
        return false;
    m_shown = m_main.get();
    if (field == QLatin1String("move") || field == QLatin1String("step") || field == QLatin1String("dwell")) {
        m_window = std::make_unique<frmMove>(m_main.get());
        if (field == QLatin1String("dwell"))
            m_window->findChild<QCheckBox *>(QStringLiteral("chkTimerUse"))->click();
    } else if (field == QLatin1String("grp")) {
        m_window = std::make_unique<frmGrp>(m_main.get());
    } else if (field == QLatin1String("sm")) {
        m_window = std::make_unique<frmSqMcr>(m_main.get());
    } else if (field == QLatin1String("para")) {
        m_window = std::make_unique<frmParameta2>(m_main.get());
    } else if (field == QLatin1String("stroke") || field == QLatin1String("hint")) {
        m_window = std::make_unique<frmParameta2>(m_main.get()); // the calculator's owner
        m_shown = new frmDevice(static_cast<frmParameta2 *>(m_window.get()));
    } else if (field == QLatin1String("range")) {
        auto *range = new frmSelectPosiNo2(m_main.get());
        m_window.reset(range);
        range->optSelectPosiNo_Click(1);
    } else if (field == QLatin1String("port") || field == QLatin1String("jogvel")) {
        auto *options = new frmOptions2(m_main.get());
        m_window.reset(options);
        if (field == QLatin1String("jogvel"))
            options->SSTabOption->setCurrentIndex(frmOptions2::kTeachingTab);
    }
    if (m_window && m_shown == m_main.get())
        m_shown = m_window.get();
    m_shown->show();
    if (!QTest::qWaitForWindowExposed(m_shown))
        return false;
    QApplication::setActiveWindow(m_shown);
    return true;
}

void TestTypedKeys::droppedKeyCostsNothingElse_data()
{
    QTest::addColumn<QString>("field"); // posi, posimm, move, grp, sm, para, stroke, port, jogvel
    QTest::addColumn<int>("col");       // the position grid's column
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed"); // "\r": Return
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");

    QTest::newRow("position grid, pulses: -3") << "posi" << 4 << "0" << "-3\r" << "3" << 1;
    QTest::newRow("position grid, mm: -3 over 0") << "posimm" << 4 << "  0.000" << "-3\r" << "  3.000" << 1;
    QTest::newRow("position grid, mm: -3.0071 over 15") << "posimm" << 4 << " 15.000" << "-3.0071\r" << "  3.005" << 1;
    QTest::newRow("position grid, mm: a drop between digits") << "posimm" << 4 << " 15.000" << "2,5\r" << " 25.000" << 1;
    QTest::newRow("position grid, VEL: two drops") << "posi" << 1 << "30" << "x4-5\r" << "45" << 2;
    QTest::newRow("position grid, ACC: 4 dropped") << "posi" << 2 << "3" << "42\r" << "2" << 1;
    QTest::newRow("position grid, no drop") << "posi" << 4 << "0" << "12\r" << "12" << 0;
    QTest::newRow("test-move grid: +7") << "move" << 0 << "" << "+7\r" << "7" << 1;
    QTest::newRow("test-move grid: leading zeros") << "move" << 0 << "" << "007\r" << "7" << 0;
    QTest::newRow("test-move grid: a drop between digits") << "move" << 0 << "3" << "1a2\r" << "12" << 1;
    QTest::newRow("group cell: -4") << "grp" << 0 << "" << "-4" << "4" << 1;
    QTest::newRow("macro cell (TIMER): -5") << "sm" << 0 << "" << "-5" << "5" << 1;
    QTest::newRow("parameter field: -12") << "para" << 0 << "" << "-12" << "12" << 1;
    QTest::newRow("stroke calculator: -5") << "stroke" << 0 << "" << "-5" << "5" << 1;
    QTest::newRow("options, port: x2") << "port" << 0 << "" << "x2" << "2" << 1;
    QTest::newRow("options, port: a second digit") << "port" << 0 << "" << "23" << "2" << 1;
    QTest::newRow("options, jog velocity: -12") << "jogvel" << 0 << "" << "-12" << "12" << 1;
    QTest::newRow("options, jog velocity: a third digit") << "jogvel" << 0 << "" << "456" << "45" << 1;
}

void TestTypedKeys::droppedKeyCostsNothingElse()
{
    QFETCH(QString, field);
    QFETCH(int, col);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);

    gDispMmUnit = field == QLatin1String("posimm");
    QzDataHyoji_3();
    QVERIFY(showWindowOf(field));
    QWidget *target = nullptr;                 // what the keys are sent to
    QComboBox *chosen = nullptr;               // the macro step's command, chosen first
    std::function<QString()> shownText;        // what the field shows afterwards
    if (field.startsWith(QLatin1String("posi"))) {
        platform::FixedGrid &g = *m_main->flgdData();
        g.setText(2, col, before);
        g.setCursor(2, col);
        target = g.body();
        shownText = [&g, col] { return g.text(2, col); };
    } else if (field == QLatin1String("move")) {
        auto *w = static_cast<frmMove *>(m_window.get());
        w->programGrid()->item(0, 0)->setText(before);
        w->programGrid()->setCurrentCell(0, 0);
        target = w->programGrid();
        shownText = [w] { return w->programStep(1); };
    } else {
        QLineEdit *box = nullptr;
        if (field == QLatin1String("grp")) {
            box = m_window->findChild<QLineEdit *>(QStringLiteral("txtGrpStartNo_3"));
        } else if (field == QLatin1String("sm")) {
            chosen = m_window->findChild<QComboBox *>(QStringLiteral("comboMerei_4"));
            box = m_window->findChild<QLineEdit *>(QStringLiteral("txtSmData_4"));
        } else if (field == QLatin1String("port") || field == QLatin1String("jogvel")) {
            auto *w = static_cast<frmOptions2 *>(m_window.get());
            box = field == QLatin1String("port") ? w->txtPortNo : w->txtJogVel;
        } else if (field == QLatin1String("para")) {
            box = qobject_cast<QLineEdit *>(static_cast<frmParameta2 *>(m_window.get())->field(frmParameta2::HomeOffset, 0));
        } else {
            box = m_shown->findChild<QLineEdit *>(QStringLiteral("txtStrokeTyo"));
        }
        QVERIFY(box);
        box->setText(before);
        target = box;
        shownText = [box] { return box->text(); };
    }
    if (chosen) {
        chosen->setFocus(Qt::MouseFocusReason);
        chosen->setCurrentIndex(5); // TIMER: digits 1 to 9
    }
    target->setFocus(Qt::MouseFocusReason);

    const int before0 = platform::beepCount();
    typeX11(target, typed);
    QCOMPARE(platform::beepCount() - before0, beeps);
    QCOMPARE(shownText(), shown);
    // Return ended the edit: no editor is left open on the grid.
    if (auto *view = qobject_cast<QAbstractItemView *>(target)) {
        for (QLineEdit *editor : view->findChildren<QLineEdit *>())
            QVERIFY(!editor->isVisible());
    }
}

QLineEdit *TestTypedKeys::freshField(const QString &field, const QString &before)
{
    QApplication::setActiveWindow(m_shown);
    if (field.startsWith(QLatin1String("posi"))) {
        // A grid's editor opens on the keys that type `before` into the cell.
        platform::FixedGrid &g = *m_main->flgdData();
        for (QLineEdit *open : g.body()->findChildren<QLineEdit *>()) {
            if (open->isVisible())
                sendX11Key(open, Qt::Key_Escape);
        }
        const int col = field == QLatin1String("posivel") ? 1 : field == QLatin1String("posimm") ? 4 : 20;
        g.setCursor(2, col);
        g.body()->setFocus(Qt::MouseFocusReason);
        typeX11(g.body(), before);
    } else if (field == QLatin1String("step")) {
        auto *grid = static_cast<frmMove *>(m_window.get())->programGrid();
        for (QLineEdit *open : grid->findChildren<QLineEdit *>()) {
            if (open->isVisible())
                sendX11Key(open, Qt::Key_Escape);
        }
        grid->setCurrentCell(0, 0);
        grid->setFocus(Qt::MouseFocusReason);
        typeX11(grid, before);
    }
    QLineEdit *line = nullptr;
    if (field.startsWith(QLatin1String("posi")) || field == QLatin1String("step")) {
        line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    } else {
        // A box: its text set as the window shows values, the cursor behind it.
        const QHash<QString, QString> names = {{"dwell", "txtTimer"},       {"grp", "txtGrpStartNo_3"},
                                               {"sm", "txtSmData_4"},       {"para", "txtHomeOffset_0"},
                                               {"stroke", "txtStrokeTyo"}, {"hint", "txtStrokeTyo"}};
        if (field == QLatin1String("range"))
            line = static_cast<frmSelectPosiNo2 *>(m_window.get())->txtStartPosiNo();
        else if (field == QLatin1String("port") || field == QLatin1String("jogvel"))
            line = field == QLatin1String("port") ? static_cast<frmOptions2 *>(m_window.get())->txtPortNo
                                                  : static_cast<frmOptions2 *>(m_window.get())->txtJogVel;
        else
            line = m_shown->findChild<QLineEdit *>(names.value(field));
        if (!line)
            return nullptr;
        if (field == QLatin1String("sm")) {
            auto *command = m_shown->findChild<QComboBox *>(QStringLiteral("comboMerei_4"));
            command->setFocus(Qt::MouseFocusReason);
            command->setCurrentIndex(5); // TIMER: one digit, 1 to 9
            gSmData[4][1] = 0;          // step 5 of macro 1 without its data
        }
        line->setFocus(Qt::MouseFocusReason);
        // The macro window shows the step's data (1 for none) selected as its box takes the focus.
        if (field != QLatin1String("sm")) {
            line->setText(field == QLatin1String("hint") ? LoadResText(1313) : before);
            line->end(false);
        } else if (line->text() != before || line->selectedText() != before) {
            return nullptr;
        }
    }
    return line;
}

void TestTypedKeys::everyRoadIsReadAsTyping_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before"); // the hint's row: the hint shown instead
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");  // what typing the text keeps
    QTest::addColumn<int>("dropped");    // the keys typing dropped, each with a beep
    // Roads that put the text where typing could not, though typing keeps it whole: a drop lands
    // at the pointer beside a selection the keys would replace.
    QTest::addColumn<QStringList>("elsewhere");

    QTest::newRow("grid VEL: 5 after 1") << "posivel" << "1" << "5" << "15" << 0 << QStringList();
    QTest::newRow("grid VEL: x after 1") << "posivel" << "1" << "x" << "1" << 1 << QStringList();
    QTest::newRow("grid VEL: 23 after 1, too long") << "posivel" << "1" << "23" << "12" << 1 << QStringList();
    QTest::newRow("grid mm: .25 after 1") << "posimm" << "1" << ".25" << "1.25" << 0 << QStringList();
    QTest::newRow("grid mm: a blank") << "posimm" << "1" << " 2" << "12" << 1 << QStringList();
    QTest::newRow("grid comment: words") << "posicomment" << "a" << " b c" << "a b c" << 0 << QStringList();
    QTest::newRow("grid comment: past 40 characters") << "posicomment" << "a" << QString(40, QLatin1Char('b'))
                                                        << QLatin1Char('a') + QString(39, QLatin1Char('b')) << 1 << QStringList();
    QTest::newRow("test-move step: 23 after 1") << "step" << "1" << "23" << "123" << 0 << QStringList();
    QTest::newRow("test-move step: a fourth digit") << "step" << "1" << "234" << "123" << 1 << QStringList();
    QTest::newRow("test-move step: -2") << "step" << "1" << "-2" << "12" << 1 << QStringList();
    QTest::newRow("test-move dwell: 5") << "dwell" << "1" << "5" << "15" << 0 << QStringList();
    QTest::newRow("test-move dwell: -5") << "dwell" << "1" << "-5" << "15" << 1 << QStringList();
    QTest::newRow("group: 2") << "grp" << "1" << "2" << "12" << 0 << QStringList();
    QTest::newRow("group: -3") << "grp" << "1" << "-3" << "13" << 1 << QStringList();
    QTest::newRow("macro TIMER: 5 over the 1 shown") << "sm" << "1" << "5" << "5" << 0
                                                     << QStringList{"a drop", "the reader's insert"};
    QTest::newRow("macro TIMER: 0 over the 1 shown") << "sm" << "1" << "0" << "1" << 1 << QStringList();
    QTest::newRow("parameter: 345 after 12") << "para" << "12" << "345" << "12345" << 0 << QStringList();
    QTest::newRow("parameter: a sixth digit") << "para" << "12" << "3456" << "12345" << 1 << QStringList();
    QTest::newRow("stroke calculator: 12") << "stroke" << "" << "12" << "12" << 0 << QStringList();
    QTest::newRow("stroke calculator: 1.5") << "stroke" << "" << "1.5" << "15" << 1 << QStringList();
    // An assistive program edits the hint as the text it is; no road of its own replaces it.
    QTest::newRow("stroke calculator's hint: 25 replaces it")
        << "hint" << "" << "25" << "25" << 0
        << QStringList{"the reader's insert", "the reader's replace", "the reader's value"};
    QTest::newRow("range: 23 after 1") << "range" << "1" << "23" << "123" << 0 << QStringList();
    QTest::newRow("range: 2a after 1") << "range" << "1" << "2a" << "12" << 1 << QStringList();
    QTest::newRow("options, port: 2") << "port" << "" << "2" << "2" << 0 << QStringList();
    QTest::newRow("options, port: 5") << "port" << "" << "5" << "" << 1 << QStringList();
    QTest::newRow("options, jog velocity: 2 after 1") << "jogvel" << "1" << "2" << "12" << 0 << QStringList();
    QTest::newRow("options, jog velocity: 23 after 1") << "jogvel" << "1" << "23" << "12" << 1 << QStringList();
}

void TestTypedKeys::everyRoadIsReadAsTyping()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(int, dropped);
    QFETCH(QStringList, elsewhere);

    gDispMmUnit = field == QLatin1String("posimm");
    QzDataHyoji_3();
    QVERIFY(showWindowOf(field));

    // Typed key by key: what typing keeps, and a beep for every key it drops.
    QLineEdit *line = freshField(field, before);
    QVERIFY(line);
    int beeps = platform::beepCount();
    typeX11(line, text);
    QCOMPARE(line->text(), typed);
    QCOMPARE(platform::beepCount() - beeps, dropped);

    // Every other road: the same text kept, or the whole text refused with one beep.
    for (const QString &road : kRoads) {
        const bool taken = dropped == 0 && !elsewhere.contains(road);
        line = freshField(field, before);
        QVERIFY2(line, qPrintable(road));
        const QString shown = line->text();
        beeps = platform::beepCount();
        putIn(line, road, text);
        QVERIFY2(line->text() == (taken ? typed : shown),
                 qPrintable(QStringLiteral("%1: \"%2\"").arg(road, line->text())));
        QVERIFY2(platform::beepCount() - beeps == (taken ? 0 : 1), qPrintable(road));
    }
    QCOMPARE(m_env->dialogs().prompts(), QStringList());
}

QTEST_MAIN(TestTypedKeys)
#include "tst_typedkeys.moc"

/*
 * Exercises the position-table line commands on a MemoryGrid: deleting and inserting lines with
 * renumbering, Enter in the last comment column, classifying clipboard text, copying selections,
 * refusing commands with a critical box, and pasting whole lines. Each test builds its grid with
 * gridOf, which also sets the global position ranges. It then calls one command and checks grid
 * cells, the returned cursor, gDataChanged and the prompts the TestEnv dialogs recorded. init
 * gives every axis the same actuator settings before each test, and cleanup discards the TestEnv.
 * A test that expects a box queues its answer before the call.
 */
#include "tables/DevSetting.h"
#include "support/AxisUseSet.h"
#include "core/AppSettings.h"
#include "core/Messages.h"
#include "support/MemoryGrid.h"
#include "positions/PosiLines.h"
#include "tables/PosiTable.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace positions;

// One slot per behaviour; each _data slot feeds rows through QFETCH to the slot of the same name.
class TestPosiLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void deleteLines_data();
    void deleteLines();
    void deleteRefusedOffPositionRows();
    void insertLines_data();
    void insertLines();
    void enterInLastComment_data();
    void enterInLastComment();
    void clipKinds_data();
    void clipKinds();
    void copyTextRoundTrip();
    void commandRefusals_data();
    void commandRefusals();
    void linePaste_data();
    void linePaste();
    void linePasteTellsCleanedPositions();
    void linePasteAllOrNothing();

private:
    // Created in init and deleted in cleanup, so queued answers and recorded prompts never carry
    // from one test into the next.
    TestEnv *m_env = nullptr;
};

namespace {
// Positions from..to, VEL of each row = its position number, a comment "c<n>".
MemoryGrid gridOf(int from, int to)
{
    // Two header rows come before the positions, so gridOf(1, 4) has 6 rows with position n at row
    // n + 1, and gridOf(0, -1) has only the 2 header rows.
    MemoryGrid g(2 + to - from + 1);
    // Both the defined and the current range cover exactly the grid's positions, since the
    // deletion and insertion tests check these globals afterwards.
    gPosiNoDefFrom = from;
    gPosiNoDefTo = to;
    gPosiNoFrom = from;
    gPosiNoTo = to;
    for (int n = from; n <= to; ++n) {
        const int r = n - from + 2;
        // Column 0 holds the number, column 1 (VEL) the same number so a row can be followed after
        // renumbering, and column 20 the comment.
        g.setText(r, 0, QString::number(n));
        g.setText(r, 1, QString::number(n));
        g.setText(r, 20, QStringLiteral("c%1").arg(n));
    }
    return g;
}

// The 20 fields of a line every column takes, as a new line has them.
QStringList goodLine()
{
    // Dropping the first entry leaves one field per table column 1 to 20, index i being column i +
    // 1, which is the layout a pasted line uses.
    return positions::newLineTexts().mid(1);
}

// Texts of one column for every position row, skipping the two header rows; the tests join them
// with blanks to compare a whole column at once.
QStringList column(const MemoryGrid &g, int col)
{
    QStringList out;
    for (int r = 2; r < g.rows(); ++r)
        out << g.text(r, col);
    return out;
}
} // namespace

void TestPosiLines::init()
{
    m_env = new TestEnv;
    // With mm display off, a blank line's column 4 reads "0"; one insertLines row turns it on.
    gDispMmUnit = false;
    // Every axis in use with an actuator, so that a pasted position is one typing would take.
    for (int a = 0; a < kAxisCount; ++a) {
        testsupport::setAxisUnused(a, false);
        gDevLead[a] = 2;
        gDevPPR[a] = 400;
        gDevMaxPulse[a] = 20000;
        gStrokeMm[a] = 100;
    }
}

void TestPosiLines::cleanup()
{
    delete m_env;
    m_env = nullptr;
}

void TestPosiLines::deleteLines_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("endRow");
    QTest::addColumn<QString>("numbers"); // column 0 afterwards
    QTest::addColumn<QString>("vel");     // former positions, by their VEL
    // Expected res.row; res.col is expected to be 1 in every row.
    QTest::addColumn<int>("cursorRow");
    QTest::addColumn<bool>("changed");

    // Grid rows 3 to 5 are positions 2 to 4: seven positions remain, renumbered 1 to 7, and their
    // VEL shows which old rows survived (1, then 5 to 10).
    QTest::newRow("rows 3 to 5 of 1..10") << 1 << 10 << 3 << 5 << "1 2 3 4 5 6 7" << "1 5 6 7 8 9 10" << 2 << true;
    // A selection made from row 5 up to 3 deletes the same rows.
    QTest::newRow("selection made upwards") << 1 << 10 << 5 << 3 << "1 2 3 4 5 6 7" << "1 5 6 7 8 9 10" << 2 << true;
    QTest::newRow("from the first line") << 1 << 3 << 2 << 2 << "1 2" << "2 3" << 1 << true;
    QTest::newRow("the last line") << 5 << 7 << 4 << 4 << "5 6" << "5 6" << 3 << true;
    // Deleting the only position leaves just the headers, and gDataChanged stays false here.
    QTest::newRow("the only line") << 4 << 4 << 2 << 2 << "" << "" << 1 << false;
}

void TestPosiLines::deleteLines()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, row);
    QFETCH(int, endRow);
    QFETCH(QString, numbers);
    QFETCH(QString, vel);
    QFETCH(int, cursorRow);
    QFETCH(bool, changed);

    MemoryGrid g = gridOf(from, to);
    // The selection reads {row, column, end row, end column}, column 1 at both ends.
    const LineResult res = cmdDeleteLine(g, {row, 1, endRow, 1});
    QVERIFY(res.done);
    QCOMPARE(column(g, 0).join(QLatin1Char(' ')), numbers);
    QCOMPARE(column(g, 1).join(QLatin1Char(' ')), vel);
    QCOMPARE(res.row, cursorRow);
    QCOMPARE(res.col, 1);
    QCOMPARE(gDataChanged, changed);
    // With only headers left, both defined bounds are 0; otherwise the defined range spans exactly
    // the remaining rows, e.g. 9 grid rows from 1 give gPosiNoDefTo 7, and the current end may not
    // pass it.
    if (g.rows() == 2) {
        QCOMPARE(gPosiNoDefFrom, 0);
        QCOMPARE(gPosiNoDefTo, 0);
    } else {
        QCOMPARE(gPosiNoDefTo, gPosiNoDefFrom + g.rows() - 3);
        QVERIFY(gPosiNoTo <= gPosiNoDefTo);
    }
}

void TestPosiLines::deleteRefusedOffPositionRows()
{
    MemoryGrid g = gridOf(1, 3);
    // The refusal shows one box that waits for an answer, so the answer is queued first.
    m_env->dialogs().answer(platform::IdOk);
    // Row 1 is a header row, not a position: refused with the message below, and the grid keeps
    // its 5 rows.
    QVERIFY(!cmdDeleteLine(g, {1, 1, 1, 1}).done);
    QCOMPARE(m_env->dialogs().prompts(),
             QStringList{QStringLiteral("A line has not been selected.\r\nPlease the deleting line  and execute.")});
    QCOMPARE(g.rows(), 5);

    // gridOf(0, -1) yields the two header rows alone; setRows(2) keeps that count.
    MemoryGrid empty = gridOf(0, -1);
    empty.setRows(2);
    QVERIFY(!cmdDeleteLine(empty, {2, 1, 2, 1}).done); // nothing, no message
}

void TestPosiLines::insertLines_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("endRow");
    QTest::addColumn<bool>("mm");
    QTest::addColumn<int>("rows");      // grid rows afterwards
    QTest::addColumn<int>("defTo");
    QTest::addColumn<int>("newRow");    // a blank line's grid row
    QTest::addColumn<QString>("lastVel");

    // Rows 4 and 5 are positions 3 and 4: two blank lines go in there, the grid grows from 12 to
    // 14 rows, numbers run to 12 and the old position 10 ends last; row 5 is the second blank
    // line.
    QTest::newRow("two at position 3 of 1..10") << 1 << 10 << 4 << 5 << false << 14 << 12 << 5 << "10";
    QTest::newRow("at the first line, in mm") << 1 << 4 << 2 << 2 << true << 7 << 5 << 2 << "4";
    // A full table 1 to 999 keeps its 1001 rows: the inserted line pushes the old 999 off the end,
    // so the last row shows VEL 998 as position 999.
    QTest::newRow("full table drops the former 999") << 1 << 999 << 2 << 2 << false << 1001 << 999 << 2 << "998";
    // 990 to 999 with two lines at rows 3 and 4 also keeps 12 rows, losing the old 998 and 999, so
    // 997 ends last.
    QTest::newRow("table ending at 999") << 990 << 999 << 3 << 4 << false << 12 << 999 << 4 << "997";
}

void TestPosiLines::insertLines()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, row);
    QFETCH(int, endRow);
    QFETCH(bool, mm);
    QFETCH(int, rows);
    QFETCH(int, defTo);
    QFETCH(int, newRow);
    QFETCH(QString, lastVel);

    gDispMmUnit = mm;
    MemoryGrid g = gridOf(from, to);
    const LineResult res = cmdInsertLine(g, {row, 3, endRow, 3});
    QVERIFY(res.done);
    // The cursor goes to the upper row of the selection, whichever end it was made from.
    QCOMPARE(res.row, qMin(row, endRow));
    QCOMPARE(g.rows(), rows);
    QCOMPARE(gPosiNoDefTo, defTo);
    // The last row is numbered defTo, and its VEL tells which former position ended there.
    QCOMPARE(g.text(g.rows() - 1, 0), QString::number(defTo));
    QCOMPARE(g.text(g.rows() - 1, 1), lastVel);
    const QStringList blank = g.row(newRow);
    // Columns 1 to 4 of a blank line read 30, 3, 0 and 0; with mm display on, column 4 is written
    // with three decimals and leading blanks.
    QCOMPARE(blank.mid(1, 4), (QStringList{"30", "3", "0", mm ? "  0.000" : "0"}));
    // Columns 17 to 19 are 0 and the comment in column 20 is empty.
    QCOMPARE(blank.mid(17), (QStringList{"0", "0", "0", ""}));
    QCOMPARE(gDataChanged, true);
}

void TestPosiLines::enterInLastComment_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("rows");

    // Enter in the comment of a middle row moves down one row and adds nothing.
    QTest::newRow("not the last row") << 1 << 5 << 3 << 4 << 7;
    // On the last row (6 of a 1..5 grid) a line is appended and the cursor moves onto it.
    QTest::newRow("last row appends") << 1 << 5 << 6 << 7 << 8;
    // When the last position is already 999 no line is added, and the cursor wraps to the first
    // position row, 2.
    QTest::newRow("last position 999 wraps") << 995 << 999 << 6 << 2 << 7;
    // The choice goes by position number, not row index: row 999 holds position 998, so a line is
    // still appended and the grid grows to 1001 rows.
    QTest::newRow("row index above 999 but position below appends") << 1 << 998 << 999 << 1000 << 1001;
}

void TestPosiLines::enterInLastComment()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, row);
    QFETCH(int, next);
    QFETCH(int, rows);
    MemoryGrid g = gridOf(from, to);
    QCOMPARE(rowAfterCommentEnter(g, row), next);
    QCOMPARE(g.rows(), rows);
}

void TestPosiLines::clipKinds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("lineOk");
    QTest::addColumn<bool>("cellOk");

    // Twenty "1" fields joined by tabs give 19 tabs, the count of one whole line.
    const QString line19 = QStringList(QVector<QString>(20, QStringLiteral("1")).toList()).join('\t');
    // Kind 0 is nothing usable, 1 whole lines, 2 cells, as the flag columns show.
    QTest::newRow("empty") << "" << 0 << false << false;
    QTest::newRow("19 tabs") << line19 << 1 << true << true;
    // Only the first line's tab count decides; a shorter second line does not lower the kind.
    QTest::newRow("19 tabs then more lines") << line19 + "\r5\t6" << 1 << true << true;
    // Dropping the first field leaves 18 tabs, and one more field gives 20: both fall back to a
    // cell paste.
    QTest::newRow("18 tabs") << line19.section('\t', 1) << 2 << false << true;
    QTest::newRow("20 tabs") << line19 + "\t1" << 2 << false << true;
    QTest::newRow("one cell") << "5" << 2 << false << true;
    // A trailing CR LF still leaves the line at 19 tabs.
    QTest::newRow("another program's line end") << line19 + "\r\n" << 1 << true << true;
}

void TestPosiLines::clipKinds()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(bool, lineOk);
    QFETCH(bool, cellOk);
    QCOMPARE(CheckClipText(text), kind);
    // setClipFlags turns a kind into the flags enabling line and cell paste: 1 enables both, 2
    // only cell paste, 0 neither.
    setClipFlags(kind);
    QCOMPARE(gClipLineOk, lineOk);
    QCOMPARE(gClipCellOk, cellOk);
}

void TestPosiLines::copyTextRoundTrip()
{
    MemoryGrid g = gridOf(1, 4);
    // Rows 3 and 4 (positions 2 and 3), columns 1 to 20: column 0 is not copied, so each line has
    // 20 fields and 19 tabs.
    const QString lines = selectionText(g, {3, 1, 4, 20});
    // Lines are split by a single CR with none after the last, so two lines hold one CR.
    QCOMPARE(lines.count(QLatin1Char('\r')), 1);
    QCOMPARE(lines.section(QLatin1Char('\r'), 0, 0).count(QLatin1Char('\t')), 19);
    QVERIFY(lines.startsWith(QStringLiteral("2\t")));
    QVERIFY(lines.endsWith(QStringLiteral("\tc3")));
    // Copied lines classify as kind 1, so they paste back as lines.
    QCOMPARE(CheckClipText(lines), 1);
    // A single cell copies as its bare text, with no tab or line end.
    QCOMPARE(selectionText(g, {5, 20, 5, 20}), QStringLiteral("c4"));
    // firstClipField stops at the first tab or line break: "5" from "5\t6\r7" and "12" from
    // "12\n".
    QCOMPARE(firstClipField(QStringLiteral("5\t6\r7")), QStringLiteral("5"));
    QCOMPARE(firstClipField(QStringLiteral("12\n")), QStringLiteral("12"));
}

void TestPosiLines::commandRefusals_data()
{
    QTest::addColumn<int>("command"); // 0 cell copy, 1 line copy, 2 cell paste, 3 line paste
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("endRow");
    QTest::addColumn<int>("endCol");
    QTest::addColumn<QString>("message");

    // Cell copy needs exactly one cell, line copy a selection from column 1 through column 20,
    // cell paste a single column over any rows, and line paste a start in column 1.
    QTest::newRow("cell copy of one cell") << 0 << 4 << 3 << 4 << "";
    QTest::newRow("cell copy of two cells") << 0 << 4 << 3 << 5 << "Please perform copy after chosing one cell.";
    QTest::newRow("line copy of 20 columns") << 1 << 1 << 6 << 20 << "";
    QTest::newRow("line copy of 19 columns") << 1 << 1 << 3 << 19 << "Click at Posi number in order to select the row, and execute.";
    QTest::newRow("cell paste down one column") << 2 << 7 << 6 << 7 << "";
    QTest::newRow("cell paste over two columns") << 2 << 7 << 3 << 8 << "It is impossible to paste data into cells of two or more colums.";
    QTest::newRow("line paste at column 1") << 3 << 1 << 3 << 1 << "";
    QTest::newRow("line paste at column 2") << 3 << 2 << 3 << 2
        << "Click at Position number the data pasted to or the first column cell the data pasted, and execute.";
}

void TestPosiLines::commandRefusals()
{
    QFETCH(int, command);
    QFETCH(int, col);
    QFETCH(int, endRow);
    QFETCH(int, endCol);
    QFETCH(QString, message);
    // A refusal waits for one answer, so one is queued only when a message is expected; otherwise
    // no prompt may appear.
    if (!message.isEmpty())
        m_env->dialogs().answer(platform::IdOk);
    // Every selection starts at row 3; only its column and end vary.
    const GridSelection sel{3, col, endRow, endCol};
    bool allowed = false;
    switch (command) {
    case 0: allowed = cellCopyAllowed(sel); break;
    case 1: allowed = lineCopyAllowed(sel); break;
    case 2: allowed = cellPasteAllowed(sel); break;
    default: allowed = linePasteAllowed(sel); break;
    }
    QCOMPARE(allowed, message.isEmpty());
    QCOMPARE(m_env->dialogs().prompts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Refusals show as critical boxes.
    if (!message.isEmpty())
        QCOMPARE(m_env->dialogs().boxes().first().style, int(platform::MbCritical));
}

void TestPosiLines::linePaste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("vel");      // column 1 of every row afterwards
    QTest::addColumn<QString>("comments"); // column 20 of every row afterwards
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("boxes");

    // Builds a 20-field line with VEL in column 1 and the comment in column 20; the other fields
    // keep the new-line values.
    auto line = [](const QString &vel, const QString &comment) {
        QStringList f = goodLine();
        f[0] = vel;
        f[19] = comment;
        return f.join(QLatin1Char('\t'));
    };
    const QStringList none;
    // Pasted at row 4 of a 1..4 grid, the three lines overwrite positions 3 and 4 only; the grid
    // does not grow, so the third line is dropped.
    QTest::newRow("three lines at the second-to-last row")
        << line("41", "a") + "\r" + line("42", "b") + "\r" + line("43", "c") << 4
        << "1 2 41 42" << "c1 c2 a b" << true << none;
    // CR LF separators and a final line end paste like bare CR: two lines, no empty third one.
    QTest::newRow("another program's CR LF and trailing line end")
        << line("41", "a") + "\r\n" + line("42", "b") + "\r\n" << 2
        << "41 42 3 4" << "a b c3 c4" << true << none;
    // Fields past the twentieth are ignored and the line still pastes.
    QTest::newRow("too many fields are dropped after COMMENT")
        << line("41", "a") + "\textra\tmore" << 2 << "41 2 3 4" << "a c2 c3 c4" << true << none;
    // Typing refuses a double quote (it would end the comment in the file): so does the paste,
    // never dropping it unheard.
    QTest::newRow("a double quote in a comment refuses the paste")
        << line("41", "say \"hi\"") << 3 << "1 2 3 4" << "c1 c2 c3 c4" << false
        << QStringList{LoadResText(3010) + "\r\nNo.2  " + LoadResText(234) + "  \"say \"hi\"\""};
    // An empty clipboard pastes nothing and shows no box.
    QTest::newRow("empty clipboard") << "" << 2 << "1 2 3 4" << "c1 c2 c3 c4" << false << none;
}

void TestPosiLines::linePaste()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, vel);
    QFETCH(QString, comments);
    QFETCH(bool, changed);
    QFETCH(QStringList, boxes);
    MemoryGrid g = gridOf(1, 4);
    // Queues one answer for each box the row expects.
    for (qsizetype i = 0; i < boxes.size(); ++i)
        m_env->dialogs().answer(platform::IdOk);
    // Pastes at the given grid row, column 1.
    LinePasteFromClip(g, text, row, 1);
    QCOMPARE(m_env->dialogs().prompts(), boxes);
    // In every row the grid keeps the 6 rows of gridOf(1, 4): a line paste only overwrites.
    QCOMPARE(g.rows(), 6);
    QCOMPARE(column(g, 1).join(QLatin1Char(' ')), vel);
    QCOMPARE(column(g, 20).join(QLatin1Char(' ')), comments);
    QCOMPARE(gDataChanged, changed);
}

// The operator hears once which positions lost characters the file cannot hold.
void TestPosiLines::linePasteTellsCleanedPositions()
{
    // Answers and prompts in this test go through this local env.
    TestEnv env;
    MemoryGrid g = gridOf(1, 4);
    QStringList f = goodLine();
    // Sets only the comment, in place on f, so each line differs from a new line only in column
    // 20.
    const auto line = [&f](const QString &comment) {
        f[19] = comment;
        return f.join(QLatin1Char('\t'));
    };
    env.dialogs().answer(platform::IdOk);
    // Four lines for positions 1 to 4: a plain comment, one with an accented letter and an emoji,
    // one ending in an unpaired surrogate half, and one with the character 0x1a between x and y.
    const QString text = QStringList{line(QStringLiteral("ok")), line(QString::fromUtf8("é1\U0001F600")),
                                     line(QStringLiteral("a") + QChar(0xD83D)),
                                     line(QStringLiteral("x") + QChar(0x1a) + QStringLiteral("y"))}
                             .join(QLatin1Char('\r'));
    LinePasteFromClip(g, text, 2, 1);
    // Only characters the file cannot hold are removed: the second comment keeps just "1", the
    // lone surrogate goes, the third character of the last goes leaving "xy", and "ok" is
    // untouched.
    QCOMPARE(column(g, 20).join(QLatin1Char(' ')), QStringLiteral("ok 1 a xy"));
    // One box, resource text 3003, lists the cleaned positions 2, 3 and 4 separated by commas;
    // position 1 needed nothing.
    QCOMPARE(env.dialogs().prompts(), QStringList{LoadResText(3003) + QStringLiteral("\r\n2, 3, 4")});

    // A clean comment pasted at row 5 (position 4) adds no further box, so the prompt list stays
    // as it was.
    LinePasteFromClip(g, line(QStringLiteral("plain")), 5, 1);
    QCOMPARE(env.dialogs().prompts(), QStringList{LoadResText(3003) + QStringLiteral("\r\n2, 3, 4")});
}

// One field that is not a number of its column stops the whole paste: no cell changes, and one
// box names every refused field with its position, column and text.
void TestPosiLines::linePasteAllOrNothing()
{
    MemoryGrid g = gridOf(1, 4);
    // Cleared so that the check after the refused paste shows nothing set it.
    gDataChanged = false;
    QStringList f = goodLine();
    // Copies f and replaces the field of one table column (index col - 1), so f stays the same for
    // the next line.
    const auto line = [&f](int col, const QString &text) {
        QStringList l = f;
        l[col - 1] = text;
        return l.join(QLatin1Char('\t'));
    };
    // Pasted at row 3, the lines go to positions 2, 3 and 4: position 3 gets VEL "12abc" and
    // position 4 a column-4 value "1,5"; position 2's line is good.
    const QString text = QStringList{line(1, QStringLiteral("41")), line(1, QStringLiteral("12abc")),
                                     line(4, QStringLiteral("1,5"))}
                             .join(QLatin1Char('\r'));
    // Every row, headers included, as one joined text, so any changed cell shows.
    QStringList before;
    for (int r = 0; r < g.rows(); ++r)
        before << g.row(r).join(QLatin1Char('|'));
    m_env->dialogs().answer(platform::IdOk);
    // Even the good first line is not pasted: one bad field refuses all lines.
    QVERIFY(!LinePasteFromClip(g, text, 3, 1));
    QStringList after;
    for (int r = 0; r < g.rows(); ++r)
        after << g.row(r).join(QLatin1Char('|'));
    QCOMPARE(after, before);
    QVERIFY(!gDataChanged);
    // Each refused field gets its own line "No.<position>  <column name>  "<text>"" under resource
    // text 3010, in one box.
    QCOMPARE(m_env->dialogs().prompts(),
             QStringList{LoadResText(3010) + QStringLiteral("\r\nNo.3  VEL1  \"12abc\"\r\nNo.4  Posi1(pls)  \"1,5\"")});
    // The one queued answer was taken by exactly one box.
    QCOMPARE(m_env->dialogs().pendingAnswers(), 0);

    // The same lines, made good, are pasted.
    QVERIFY(LinePasteFromClip(g, QStringList{line(1, QStringLiteral("41")), line(1, QStringLiteral("42"))}
                                     .join(QLatin1Char('\r')), 3, 1));
    // Positions 2 and 3 take VEL 41 and 42; 1 and 4 keep theirs.
    QCOMPARE(column(g, 1).join(QLatin1Char(' ')), QStringLiteral("1 41 42 4"));
    QVERIFY(gDataChanged);
}

QTEST_MAIN(TestPosiLines)
#include "tst_posilines.moc"

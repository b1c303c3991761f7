#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// A named pipe at the path, as a file dialog may offer one: nothing writes to it or reads
// from it, so opening it the ordinary way would wait for ever.
bool makeNamedPipe(const QString &path);
// A Unix socket's node at the path, as a file dialog may offer one: it cannot be opened at all.
bool makeSocketFile(const QString &path);

// Makes every write beyond the given number of bytes fail in this process while it lives, as
// a full disk would; it works for any user, where a read-only folder does not stop root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    quint64 m_previous = 0;
    void (*m_previousHandler)(int) = nullptr;
};

// How a reader must take a copy of a good file.
enum class FileVerdict {
    ReadsWhole, // as it takes the good file
    Damaged,    // refused, naming `line` as damaged or cut short (3016), changing nothing
    CutShort,   // refused: it ends inside `line`, its last, and may be cut short (3050)
    Empty       // refused as empty (3152), changing nothing
};

// A copy of a good file, changed as another editor, a cut or damage leaves it.
struct FileCopy
{
    QString name;
    QByteArray bytes;
    FileVerdict verdict = FileVerdict::ReadsWhole;
    int line = 0; // from 1: the line a refusal names; for a cut at a line end, the lines kept
};

// The line of a refusal's box that names its damage, as every reader tells it: 3016 or 3050
// with the line and the file; 3152 with the file for an empty one.
QString damageText(const FileCopy &copy, const QString &path);

// The cut and short copies of a good file of any kind (lines ended by CR LF, items separated
// by commas): cut inside its last item, as a file cut by 3 bytes is; cut before its last line
// end; its last line short of its last item; and line `middleLine` (from 1, a line of two items
// or more) short of its last item. Every reader of a file the program writes refuses them.
QList<FileCopy> cutAndShortCopies(const QByteArray &good, int middleLine);

// Whether the program writes the files of a kind (every line ended, so data that ends without a
// line end was cut) or only reads them (its lists, whose last line may lack its line end).
enum class FileKind { Written, ReadOnly };

// The line endings other editors leave on a good file: no line end after the last item, a
// Ctrl-Z right after it, CR LF and then a Ctrl-Z, CR only, LF only. Each reads whole, but a file
// of a kind the program writes that ends without its line end is refused as cut short.
QList<FileCopy> editorEndingCopies(const QByteArray &good, FileKind kind);

// The good file cut just after each line end from line `fromLine` on, the last excepted: copy
// n keeps `line` = fromLine + n lines. The verdict (ReadsWhole) is the caller's to set.
QList<FileCopy> cutsAtLineEnds(const QByteArray &good, int fromLine);

// The damage a list the program only reads is refused for: row `rowLine` short of its last item,
// the same row over two lines (a line end for its first comma), the same row left blank (refused
// there, when a row follows it: the rows after it were read a line late), a row count above the rows (the last row
// gone) and one below them (the last row twice): a count that does not say how many rows follow
// is refused on its own line, `countLine` (the count of the last rows).
QList<FileCopy> listDamageCopies(const QByteArray &good, int rowLine, int countLine);

// A count (bare item `item`, from 0, of line `line`) made a wrong number: its last digits
// blanked ("33" to "3 "; a count of one digit one less) and one more than it was. Every reader
// refuses both on the count's line.
QList<FileCopy> wrongCountCopies(const QByteArray &good, int line, int item);

// What each line of a good file is, for lineFaultCopies.
struct FileLayout
{
    // The lines that stand alone from line 1 on: the header, a count of the whole file, the
    // designations. A block's heading or count may be among them (a list's count on line 1).
    int fixedLines = 0;
    // Each counted block in file order: the line of its heading or count and the rows it names.
    QList<std::pair<int, int>> blocks;
    // From this line on, records that no count names (group lines, positions): 0 for none.
    int freeFrom = 0;
    // Free records come in one order only (positions ascending): one twice is out of order.
    bool freeInOrder = false;
    // A fixed line the file may lack (the position file's types: the earlier layout).
    int optionalLine = 0;
};

// Every line of a good file (line 1 aside, whose loss is another kind of file) blanked, removed
// and doubled, each refused as every reader names it: a blank line on its own line; a row of a
// counted block removed or doubled (a row missing or added) on its block's heading or count; a
// heading removed, whose rows then follow the block before, on that block's heading when they
// are rows like its own (on its own line, where the row now stands, when they are not or no
// block stands before); any other line removed on its line, where the next stands;
// any other line doubled on the copy's line. A free record removed, or doubled where the order
// allows it, or blanked as the last line, leaves a file that reads (with the record missing):
// those are not among the copies, nor is the optional line removed.
QList<FileCopy> lineFaultCopies(const QByteArray &good, const FileLayout &layout);

// A count (bare item `item`, from 0, of line `line`) one less, one more, with a letter for its
// last digit and with its last digit blanked: each refused on the count's line. Where the file's
// format lets the value play no part (`valueRead` false) only the letter is refused.
QList<FileCopy> countFaultCopies(const QByteArray &good, int line, int item, bool valueRead = true);

// Line `line` left blank (its items gone, its line end kept): refused on that line by a reader
// whose rows are a fixed number.
FileCopy blankLineCopy(const QByteArray &good, int line);

// The first line damaged where the file says what it is: a quoted first item's second character
// or a bare one's last made an "x" ("QZ-K4" to "Qx-K4", "33" to "3x"). A list refuses it as damaged on line 1; a data
// file as another kind of file (rejectedDataFileBox).
FileCopy damagedHeaderCopy(const QByteArray &good);

// An empty file (0 bytes): every reader tells it as empty (3152), naming it.
FileCopy emptyCopy();
// The refusal of a data file whose first line (`line`) is not that of its kind: which kind it is
// not (`kindMessage`), the file and the line (3150), the open given up (20), what to do (3151).
QString rejectedDataFileBox(int kindMessage, const QString &path, int line = 1);

// The last line of a good file overwritten in place (its line end kept) by what an erased flash
// sector, a stray byte or another editor leaves: 0xFF, 0xA0 (bytes no text holds), form feeds,
// vertical tabs, full-width blanks; the whole last line with its line end erased to 0xFF; and a
// line after the last one holding the first byte of a double-byte character alone. After the
// last record only blanks, line ends and one Ctrl-Z may stand: every reader refuses each copy
// naming the line the damage stands on as damaged.
QList<FileCopy> overwrittenLastLineCopies(const QByteArray &good);

// A record number (the quoted first item of line `line`, two digits or more) with a letter for
// its last digit ("11" to "1x") and with a blank inside ("11" to "1 1"): damaged on that line,
// never read as another record.
QList<FileCopy> damagedRecordNumberCopies(const QByteArray &good, int line);

// The refusal of a data file (position, parameter, group, macro) at a line: the window's
// message, damageText and what to do (3090; 3095 for an empty file).
QString damagedDataFileBox(int messageId, const FileCopy &copy, const QString &path);

// The ways a file that is there may be unreadable, and a missing one.
enum class Unreadable {
    Missing,       // nothing at the path
    NoPermission,  // a file this user may not read
    LinkToNothing, // a symbolic link whose target is not there
    Folder,        // a folder where the file should be
};

// Leaves `path` unreadable so while it lives (the file holding `bytes` where there is one).
// Tests run as root, whom no file mode stops: for NoPermission the file gets mode 000 and the
// thread's effective capabilities lose CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH until the end,
// so the kernel refuses the read as it would any other user.
class UnreadablePath
{
public:
    UnreadablePath(Unreadable how, const QString &path, const QByteArray &bytes = QByteArray());
    ~UnreadablePath();
    UnreadablePath(const UnreadablePath &) = delete;
    UnreadablePath &operator=(const UnreadablePath &) = delete;
    bool ready() const { return m_ready; }

private:
    bool m_ready = false;
    bool m_capsDropped = false;
    quint32 m_effective[2] = {};
};

// The lines naming the file and why it was not read: 3052 with the path, then the reason
// (the system's words, 3094 for a link to nothing, 3042 for a folder).
QString unreadableText(Unreadable how, const QString &path);
// The refusal of a data file so: the window's message, unreadableText, what to do (3091; 3095
// for a folder).
QString unreadableDataFileBox(int messageId, Unreadable how, const QString &path);

// The actuator catalogue as every reader of it takes it (the tables of the setup windows, the
// look-ups of the actuator change): a refused catalogue leaves the tables as they were but for
// the failing axis' flag and is told in one box naming the file, never as missing; a catalogue
// that reads is read alike by every reader, holds in every axis' table, row by row and field by
// field, what the file's own items say, read here by the form apart from the program (the row at
// its line, each item at its column, a code's blanks kept, the size, speed letter and stroke
// taken from it), every row its tables show is found again by the look-ups with the values of
// the first row of its code in the file, and the rows written as they were read read the same,
// field by field.
#include "FuzzRun.h"

#include "actuators/DevCatalogue.h"
#include "platform/DialogScript.h"
#include "platform/ItemWriter.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace {

// The tables of every axis, as the setup windows hold them.
struct Tables
{
    DevListRow rows[kAxisCount][kDevListRows];
    int count[kAxisCount] = {};
    QString sizes[kAxisCount][kDevListChoices];
    int sizeCount[kAxisCount] = {};
    QString speeds[kAxisCount][kDevListChoices];
    int speedCount[kAxisCount] = {};
    int lead = 0;
    qint32 ppr = 0;
};

void take(Tables &t)
{
    for (int a = 0; a < kAxisCount; ++a) {
        for (int r = 0; r < kDevListRows; ++r)
            t.rows[a][r] = gDevList[a][r];
        for (int i = 0; i < kDevListChoices; ++i) {
            t.sizes[a][i] = gDevSizeList[a][i];
            t.speeds[a][i] = gDevSpeedList[a][i];
        }
        t.count[a] = gDevListCount[a];
        t.sizeCount[a] = gDevSizeCount[a];
        t.speedCount[a] = gDevSpeedCount[a];
    }
    t.lead = gCatLead;
    t.ppr = gCatPPR;
}

void put(const Tables &t)
{
    for (int a = 0; a < kAxisCount; ++a) {
        for (int r = 0; r < kDevListRows; ++r)
            gDevList[a][r] = t.rows[a][r];
        for (int i = 0; i < kDevListChoices; ++i) {
            gDevSizeList[a][i] = t.sizes[a][i];
            gDevSpeedList[a][i] = t.speeds[a][i];
        }
        gDevListCount[a] = t.count[a];
        gDevSizeCount[a] = t.sizeCount[a];
        gDevSpeedCount[a] = t.speedCount[a];
        gDevListReadFailed[a] = false;
    }
    gCatLead = t.lead;
    gCatPPR = t.ppr;
}

bool sameRow(const DevListRow &a, const DevListRow &b)
{
    return a.code == b.code && a.size == b.size && a.speed == b.speed && a.stroke == b.stroke && a.lead == b.lead
           && a.ppr == b.ppr && a.pgOption == b.pgOption && a.vertOption == b.vertOption;
}

// Where the tables differ from `t`; empty when they do not.
QString differences(const Tables &t)
{
    for (int a = 0; a < kAxisCount; ++a) {
        if (t.count[a] != gDevListCount[a] || t.sizeCount[a] != gDevSizeCount[a]
            || t.speedCount[a] != gDevSpeedCount[a])
            return QStringLiteral("axis %1: its counts").arg(a);
        for (int r = 0; r < kDevListRows; ++r)
            if (!sameRow(t.rows[a][r], gDevList[a][r]))
                return QStringLiteral("axis %1, row %2: %3").arg(a).arg(r).arg(gDevList[a][r].code);
        for (int i = 0; i < kDevListChoices; ++i)
            if (t.sizes[a][i] != gDevSizeList[a][i] || t.speeds[a][i] != gDevSpeedList[a][i])
                return QStringLiteral("axis %1: its size or speed list").arg(a);
    }
    if (t.lead != gCatLead || t.ppr != gCatPPR)
        return QStringLiteral("the lead or the pulses looked up last");
    return QString();
}

// The shipped catalogue read into every axis' tables, then the input in its place.
const Tables &standingTables(const QByteArray &input)
{
    static Tables *standing = nullptr;
    if (!standing) {
        const QString folder = fuzzPath(QStringLiteral("program"));
        QDir().mkpath(folder);
        platform::setProgramFolder(folder);
        actuators::resetDevCatalogue();
        QFile::remove(actuators::devListPath());
        fuzzRequire(QFile::copy(QStringLiteral(QZ_DATA_DIR "/nqzdevice.lst"), actuators::devListPath()),
                    "the shipped catalogue cannot be copied");
        platform::DialogScript quiet;
        SearchDevList();
        fuzzRequire(quiet.prompts().isEmpty(), "the shipped catalogue does not read");
        gCatLead = 7;
        gCatPPR = 77;
        standing = new Tables;
        take(*standing);
    }
    put(*standing);
    fuzzFile(QStringLiteral("program/nqzdevice.lst"), input);
    return *standing;
}

// The catalogue the file's items say, by the form: a line holding the count (a number rounded to
// the nearest whole one, a half to the even one), then a line a row of five items: the code as
// it stands, the lead, the pulses, the PG and the vertical option; the size is the code's first
// three characters, its speed letter the fourth, its stroke the leading number of its sixth to
// eighth. Empty when the form reads the file so; else where it does not.
QString catalogueOfForm(const QByteArray &input, QString &countItem, QList<DevListRow> &rows)
{
    const std::optional<QList<FormItem>> items = formItems(input);
    if (!items)
        return QStringLiteral("a text the form does not close");
    const std::optional<double> count = formRecord(*items, 0, 1) ? formNumber(items->first().text) : std::nullopt;
    if (!count)
        return QStringLiteral("no count on a line of its own");
    countItem = items->first().text;
    qsizetype at = 1;
    for (int r = 0; r < int(halfEven(*count)); ++r, at += 5) {
        if (!formRecord(*items, at, 5))
            return QStringLiteral("row %1 is no line of five items").arg(r + 1);
        DevListRow row;
        row.code = items->at(at).text;
        row.lead = items->at(at + 1).text;
        row.ppr = items->at(at + 2).text;
        row.pgOption = items->at(at + 3).text;
        row.vertOption = items->at(at + 4).text;
        row.size = row.code.left(3);
        row.speed = row.code.mid(3, 1);
        row.stroke = formLeadingNumber(row.code.mid(5, 3));
        rows << row;
    }
    if (at != items->size())
        return QStringLiteral("more rows than the count names");
    return QString();
}

// Each distinct text in order of first appearance, at most six.
QStringList distinct(const QList<DevListRow> &rows, QString DevListRow::*field)
{
    QStringList out;
    for (const DevListRow &row : rows)
        if (!out.contains(row.*field) && out.size() < kDevListChoices)
            out << row.*field;
    return out;
}

// The first field of every axis' table (its rows, its count, its sizes and, as the search of the
// catalogue leaves them, the speed letters over all rows) that differs from what the file's items
// say; empty when none does.
QString differingFromFile(const QByteArray &input)
{
    QString countItem;
    QList<DevListRow> rows;
    const QString unread = catalogueOfForm(input, countItem, rows);
    if (!unread.isEmpty())
        return QStringLiteral("the file read, but its form does not: ") + unread;
    const QStringList sizes = distinct(rows, &DevListRow::size);
    const QStringList letters = distinct(rows, &DevListRow::speed);
    for (int a = 0; a < kAxisCount; ++a) {
        if (gDevListCount[a] != rows.size() || gDevList[a][0].code != countItem)
            return QStringLiteral("axis %1: %2 rows ([%3]) in the file, %4 ([%5]) read")
                .arg(a + 1)
                .arg(rows.size())
                .arg(countItem)
                .arg(gDevListCount[a])
                .arg(gDevList[a][0].code);
        for (int r = 1; r <= gDevListCount[a]; ++r) {
            const DevListRow &x = rows.at(r - 1);
            const DevListRow &y = gDevList[a][r];
            const QStringList file{x.code, x.size, x.speed, QString::number(x.stroke), x.lead, x.ppr, x.pgOption, x.vertOption};
            const QStringList read{y.code, y.size, y.speed, QString::number(y.stroke), y.lead, y.ppr, y.pgOption, y.vertOption};
            static const char *const names[] = {"code", "size", "speed letter", "stroke", "lead", "pulses", "PG option", "vertical option"};
            for (int f = 0; f < file.size(); ++f)
                if (file.at(f) != read.at(f))
                    return QStringLiteral("axis %1, row %2, %3: [%4] in the file, [%5] read")
                        .arg(a + 1)
                        .arg(r)
                        .arg(QLatin1String(names[f]), file.at(f), read.at(f));
        }
        QStringList sizesRead;
        for (int i = 0; i < gDevSizeCount[a] && i < kDevListChoices; ++i)
            sizesRead << gDevSizeList[a][i];
        if (sizesRead != sizes)
            return QStringLiteral("axis %1: sizes [%2] in the file, [%3] read")
                .arg(a + 1)
                .arg(sizes.join(QLatin1Char('|')), sizesRead.join(QLatin1Char('|')));
        QStringList lettersRead;
        for (int i = 0; i < gDevSpeedCount[a] && i < kDevListChoices; ++i)
            lettersRead << gDevSpeedList[a][i];
        if (lettersRead != letters)
            return QStringLiteral("axis %1: speed letters [%2] in the file, [%3] read")
                .arg(a + 1)
                .arg(letters.join(QLatin1Char('|')), lettersRead.join(QLatin1Char('|')));
    }
    return QString();
}

// The first row of the file, by the form, of a size, speed letter and stroke; null when none is.
const DevListRow *firstRowOfForm(const QList<DevListRow> &rows, const DevListRow &of, int stroke)
{
    for (const DevListRow &row : rows)
        if (row.size == of.size && row.speed == of.speed && row.stroke == double(stroke))
            return &row;
    return nullptr;
}

// An item as a look-up takes it: the number rounded (a half to the even one) within the range;
// nullopt when it is no such number.
std::optional<qint64> lookedUp(const QString &item, qint64 min, qint64 max)
{
    const std::optional<double> v = formNumber(item);
    if (!v || halfEven(*v) < double(min) || halfEven(*v) > double(max))
        return std::nullopt;
    return qint64(halfEven(*v));
}

// One reader's run: the tables as they were after a failure, but for the failing axes' flags,
// and the failure told in one box naming the file.
void requireRefusalKeeps(const platform::DialogScript &boxes, const Tables &before, const QByteArray &input)
{
    const QString changed = differences(before);
    fuzzRequire(changed.isEmpty(), "a refused catalogue changed the tables", changed);
    requireToldRefusal(boxes, actuators::devListPath(), input);
}

// Where every field of axis 0's table is a text the program's writer writes as it is, the rows
// are written as the catalogue's form says (the program writes no catalogue; this stands in for
// a save) and read again: the table is the same, row by row and field by field, and so are the
// size and speed lists.
void requireReadAsWritten()
{
    bool writable = true;
    for (int r = 1; r <= gDevListCount[0]; ++r) {
        const DevListRow &row = gDevList[0][r];
        for (const QString &field : {row.code, row.lead, row.ppr, row.pgOption, row.vertOption})
            writable = writable && writableText(field);
    }
    if (!writable)
        return;
    Tables read;
    take(read);
    platform::ItemWriter w;
    w.number(qint64(gDevListCount[0])).endLine();
    for (int r = 1; r <= gDevListCount[0]; ++r) {
        const DevListRow &row = gDevList[0][r];
        for (const QString &field : {row.code, row.lead, row.ppr, row.pgOption, row.vertOption})
            w.text(field);
        w.endLine();
    }
    if (!w.commit(actuators::devListPath())) {
        fuzzRequire(w.errorString().contains(QLatin1String("UTF-8")), "a catalogue read could not be written",
                    w.errorString());
        return;
    }
    platform::DialogScript boxes;
    fuzzRequire(ReadDevList2(0) == 0, "a catalogue written as it was read is refused",
                boxes.prompts().join(QLatin1Char('|')));
    for (int r = 1; r <= read.count[0]; ++r)
        fuzzRequire(sameRow(read.rows[0][r], gDevList[0][r]), "a catalogue written as it was read reads as another",
                    QStringLiteral("row %1: %2 then %3").arg(r).arg(read.rows[0][r].code, gDevList[0][r].code));
    fuzzRequire(read.count[0] == gDevListCount[0] && read.sizeCount[0] == gDevSizeCount[0],
                "a catalogue written as it was read holds other rows or sizes");
    for (int i = 0; i < kDevListChoices; ++i)
        fuzzRequire(read.sizes[0][i] == gDevSizeList[0][i], "a catalogue written as it was read lists other sizes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const Tables &before = standingTables(input);
    const bool readable = actuators::devListReadable();
    platform::DialogScript boxes;

    // Every axis and every table reader reads the one file: one fails as the others.
    if (ReadDevList2(0) != 0) {
        fuzzRequire(gDevListReadFailed[0], "an axis whose table failed is not flagged");
        requireRefusalKeeps(boxes, before, input);
        for (int a = 1; a < kAxisCount; ++a) {
            boxes.clear();
            fuzzRequire(ReadDevList2(a) != 0 && gDevListReadFailed[a], "the axes read one catalogue unlike");
            requireRefusalKeeps(boxes, before, input);
        }
        boxes.clear();
        fuzzRequire(ReadDevList() != 0, "the tables read a catalogue one axis refused");
        requireRefusalKeeps(boxes, before, input);
        boxes.clear();
        SearchDevList();
        requireRefusalKeeps(boxes, before, input);
        return 0;
    }
    fuzzRequire(readable, "a catalogue read into a table is called unreadable");
    for (int a = 1; a < kAxisCount; ++a)
        fuzzRequire(ReadDevList2(a) == 0 && !gDevListReadFailed[a], "the axes read one catalogue unlike");
    fuzzRequire(ReadDevList() == 0, "the tables refuse a catalogue every axis read");
    SearchDevList();
    fuzzRequire(boxes.prompts().isEmpty(), "a catalogue that reads is told", boxes.prompts().join(QLatin1Char('|')));
    const QString unlike = differingFromFile(input);
    fuzzRequire(unlike.isEmpty(), "a catalogue read holds what the file does not", unlike);
    QString countItem;
    QList<DevListRow> fileRows;
    catalogueOfForm(input, countItem, fileRows);

    // Rows the tables show are found again by the look-ups, which read the file afresh: the
    // first ones and the last.
    for (int r = 1; r <= gDevListCount[0]; ++r) {
        const DevListRow row = gDevList[0][r];
        if ((r > 4 && r < gDevListCount[0]) || row.stroke != std::floor(row.stroke) || std::fabs(row.stroke) > 1e9)
            continue;
        const int stroke = int(row.stroke);
        boxes.clear();
        fuzzRequire(DevListLookup3(row.size, row.speed, stroke) == 0, "a row of the table is not found", row.code);
        const int pg = DevListLookup4(row.size, row.speed, stroke);
        const int vertical = DevListLookup5(row.size, row.speed, stroke);
        const bool found = DevListLookup2(row.size, row.speed, stroke) == 0;
        // The items of the first row of the code are read as numbers only by the look-ups: one
        // that is none is told, naming the file and the row's line.
        if (!boxes.prompts().isEmpty()) {
            fuzzRequire(pg == 99 || vertical == 99 || !found, "a look-up that failed is not told as failed");
            for (const QString &shown : boxes.prompts())
                fuzzRequire(shown.contains(QDir::toNativeSeparators(actuators::devListPath())),
                            "a look-up's refusal names the file", shown);
        }
        fuzzRequire(pg == actuators::devPgOptionQuiet(row.size, row.speed, stroke)
                        && vertical == actuators::devVerticalOptionQuiet(row.size, row.speed, stroke),
                    "the quiet look-ups read the catalogue otherwise");
        // What the look-ups give is the file's first row of that code, at its columns.
        const DevListRow *first = firstRowOfForm(fileRows, row, stroke);
        fuzzRequire(first, "a row of the table has no row in the file", row.code);
        const std::optional<qint64> pgOfFile = lookedUp(first->pgOption, -32768, 32767);
        const std::optional<qint64> verticalOfFile = lookedUp(first->vertOption, -32768, 32767);
        fuzzRequire(pg == pgOfFile.value_or(99) && vertical == verticalOfFile.value_or(99),
                    "the look-ups give other options than the file's first row of the code",
                    QStringLiteral("%1: [%2] [%3] in the file, %4 %5 looked up")
                        .arg(row.code, first->pgOption, first->vertOption)
                        .arg(pg)
                        .arg(vertical));
        const std::optional<qint64> leadOfFile = lookedUp(first->lead, -32768, 32767);
        const std::optional<qint64> pprOfFile = leadOfFile ? lookedUp(first->ppr, -2147483648LL, 2147483647LL)
                                                           : std::nullopt;
        fuzzRequire(found == (leadOfFile && pprOfFile)
                        && (!found || (gCatLead == *leadOfFile && gCatPPR == *pprOfFile)),
                    "the look-up gives another lead or other pulses than the file's first row of the code",
                    QStringLiteral("%1: [%2] [%3] in the file, %4 %5 looked up")
                        .arg(row.code, first->lead, first->ppr)
                        .arg(gCatLead)
                        .arg(gCatPPR));
        SetDevListData(0, row.size);
        fuzzRequire(gDevSpeedCount[0] >= 1 && gDevSpeedCount[0] <= kDevListChoices, "a size has no speed", row.code);
    }
    fuzzRequire(ReadDevList2(0) == 0, "a catalogue that read is refused when read again");
    requireReadAsWritten();
    return 0;
}

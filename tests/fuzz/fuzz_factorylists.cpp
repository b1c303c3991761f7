// The factory parameter lists as the actuator change reads them (ReadStdParaFile, then the
// factory values of the pending actuators, SetStdParameta). The input stands once for the list
// of the new-type actuators and once for the common list, the other lists being the shipped
// ones: a refused list leaves the lists as they were and is told in one box naming it, never
// as missing; what a list that reads holds is, row by row and item by item, what the file's own
// items say, read here by the form apart from the program (the row at its line, each item at its
// column, a key's blanks kept, a value with its sign), and reads the same when written as it was
// read; factory values that cannot be taken leave the parameter set as
// it was, and those taken are saved and opened again as they were.
#include "FuzzRun.h"
#include "tables/AxisUse.h"

#include "platform/DialogScript.h"
#include "platform/ItemWriter.h"
#include "platform/ProgramFolder.h"
#include "tables/ParaFile.h"
#include "tables/ParaSet.h"
#include "tables/StdParaList.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

const char *const kLists[] = {"w4nqzstpr.lst", "w4qzstpr.lst", "w4cmstpr.lst"};

// The lists as the tables hold them.
struct Lists
{
    StdParaRow rows[kAxisCount][kStdParaRows];
    int count[kAxisCount] = {};
    QVariant common[kCmnParaRows][kCmnParaCols];
};

void take(Lists &l)
{
    for (int a = 0; a < kAxisCount; ++a) {
        for (int r = 0; r < kStdParaRows; ++r)
            l.rows[a][r] = gStdParaList[a][r];
        l.count[a] = gStdParaCount[a];
    }
    for (int r = 0; r < kCmnParaRows; ++r)
        for (int c = 0; c < kCmnParaCols; ++c)
            l.common[r][c] = gCmnParaList[r][c];
}

void put(const Lists &l)
{
    for (int a = 0; a < kAxisCount; ++a) {
        for (int r = 0; r < kStdParaRows; ++r)
            gStdParaList[a][r] = l.rows[a][r];
        gStdParaCount[a] = l.count[a];
    }
    for (int r = 0; r < kCmnParaRows; ++r)
        for (int c = 0; c < kCmnParaCols; ++c)
            gCmnParaList[r][c] = l.common[r][c];
}

bool sameRow(const StdParaRow &a, const StdParaRow &b)
{
    for (int i = 0; i < kStdParaValues; ++i)
        if (a.values[i] != b.values[i])
            return false;
    return a.key == b.key && a.size == b.size && a.speed == b.speed && a.stroke == b.stroke && a.type == b.type
           && a.actuator == b.actuator;
}

// Where the tables differ from `l`; empty when they do not.
QString differences(const Lists &l)
{
    for (int a = 0; a < kAxisCount; ++a) {
        if (l.count[a] != gStdParaCount[a])
            return QStringLiteral("axis %1: %2 rows -> %3").arg(a).arg(l.count[a]).arg(gStdParaCount[a]);
        for (int r = 0; r < kStdParaRows; ++r)
            if (!sameRow(l.rows[a][r], gStdParaList[a][r]))
                return QStringLiteral("axis %1, row %2").arg(a).arg(r);
    }
    for (int r = 0; r < kCmnParaRows; ++r)
        for (int c = 0; c < kCmnParaCols; ++c)
            if (l.common[r][c] != gCmnParaList[r][c])
                return QStringLiteral("common row %1, column %2").arg(r).arg(c);
    return QString();
}

// The shipped lists beside the program, and what they read as: axes 1 and 2 take the
// new-type list, 3 and 4 the other.
struct Shipped
{
    QByteArray bytes[3];
    Lists lists;
};

Shipped &shipped()
{
    static Shipped *s = [] {
        auto *made = new Shipped;
        const QString folder = fuzzPath(QStringLiteral("program"));
        QDir().mkpath(folder);
        platform::setProgramFolder(folder);
        for (int i = 0; i < 3; ++i) {
            QFile f(QStringLiteral(QZ_DATA_DIR "/") + QLatin1String(kLists[i]));
            fuzzRequire(f.open(QIODevice::ReadOnly), "a shipped factory list cannot be read", f.fileName());
            made->bytes[i] = f.readAll();
        }
        return made;
    }();
    return *s;
}

void standingLists()
{
    Shipped &s = shipped();
    for (int i = 0; i < 3; ++i)
        fuzzFile(QStringLiteral("program/") + QLatin1String(kLists[i]), s.bytes[i]);
    tables::resetDevSetting();
    tables::resetParaSet();
    tables::takeAxisUseAtStart();
    for (int a = 0; a < kAxisCount; ++a) {
        gDevSetteiFamily[a] = QStringLiteral("QZ");
        gDevSetteiNewType[a] = a < 2;
    }
    static bool read = false;
    if (!read) {
        tables::resetStdParaList();
        platform::DialogScript quiet;
        fuzzRequire(ReadStdParaFile() == 0 && quiet.prompts().isEmpty(), "the shipped factory lists do not read");
        take(s.lists);
        read = true;
    }
    put(s.lists);
}

// Each axis' pending actuator: the first row of its list.
bool pendingFromFirstRows()
{
    for (int a = 0; a < kAxisCount; ++a) {
        if (gStdParaCount[a] < 1)
            return false;
        const StdParaRow &row = gStdParaList[a][1];
        gDevSetteiSize[a] = row.size;
        gDevSetteiSpeed[a] = row.speed;
        gDevSetteiStroke[a] = int(qBound(-1e9, row.stroke, 1e9));
    }
    return true;
}

// The common cells alike as texts: a cell the list left out is read as none, written as an
// empty text and read again as that.
QString commonDifferences(const Lists &l)
{
    for (int r = 0; r < kCmnParaRows; ++r)
        for (int c = 0; c < kCmnParaCols; ++c)
            if (l.common[r][c].toString() != gCmnParaList[r][c].toString())
                return QStringLiteral("common row %1, column %2: [%3] then [%4]")
                    .arg(r)
                    .arg(c)
                    .arg(l.common[r][c].toString(), gCmnParaList[r][c].toString());
    return QString();
}

// Where every text of the list given as `list` (each key and designation of an axis list, each
// cell of the common list) is one the program's writer writes as it is, the list is written as
// its form says from what was read (the program writes no factory list; this stands in for a
// save) and read again: the lists are the same, field by field.
void requireReadAsWritten(const char *list)
{
    const bool common = QLatin1String(list) == QLatin1String(kLists[2]);
    bool writable = true;
    const auto check = [&](const QString &field) { writable = writable && writableText(field); };
    platform::ItemWriter w;
    if (common) {
        for (int r = 0; r < kCmnParaRows; ++r)
            for (int c = 0; c < kCmnParaCols; ++c)
                if (!gCmnParaList[r][c].isNull())
                    check(gCmnParaList[r][c].toString());
        // The sections as the program's list has them, the last taking every row left.
        w.text(QStringLiteral("QZ-K4")).text(QStringLiteral("QZ-CMNPRM")).number(qint64(3)).endLine();
        int row = 0;
        for (const auto &[name, rows] : {std::pair{"PG", 2}, std::pair{"ETC", 5}, std::pair{"SPECIAL", kCmnParaRows - 7}}) {
            w.text(QLatin1String(name)).number(qint64(rows)).number(qint64(kCmnParaCols)).endLine();
            for (int r = 0; r < rows; ++r, ++row) {
                for (int c = 0; c < kCmnParaCols; ++c)
                    w.text(gCmnParaList[row][c].toString());
                w.endLine();
            }
        }
    } else {
        w.text(QStringLiteral("QZ-K4")).text(QStringLiteral("QZ-STDPRM")).number(qint64(gStdParaCount[0])).number(qint64(0))
            .endLine();
        for (int r = 1; r <= gStdParaCount[0]; ++r) {
            const StdParaRow &row = gStdParaList[0][r];
            check(row.key);
            check(row.actuator);
            w.text(row.key);
            for (const qint64 v : row.values)
                w.number(v);
            w.text(row.actuator).endLine();
        }
    }
    if (!writable)
        return;
    Lists read;
    take(read);
    if (!w.commit(fuzzPath(QStringLiteral("program/") + QLatin1String(list)))) {
        fuzzRequire(w.errorString().contains(QLatin1String("UTF-8")), "a factory list read could not be written",
                    w.errorString());
        return;
    }
    platform::DialogScript boxes;
    fuzzRequire(ReadStdParaFile() == 0, "a factory list written as it was read is refused",
                boxes.prompts().join(QLatin1Char('|')));
    for (int a = 0; a < kAxisCount; ++a) {
        fuzzRequire(read.count[a] == gStdParaCount[a], "a factory list written as it was read holds other rows");
        for (int r = 0; r <= read.count[a]; ++r)
            fuzzRequire(sameRow(read.rows[a][r], gStdParaList[a][r]),
                        "a factory list written as it was read reads as another",
                        QStringLiteral("axis %1, row %2: %3 then %4")
                            .arg(a)
                            .arg(r)
                            .arg(read.rows[a][r].actuator, gStdParaList[a][r].actuator));
    }
    const QString changed = commonDifferences(read);
    fuzzRequire(changed.isEmpty(), "a common list written as it was read reads as another", changed);
}

// The rows of an actuator list the file's items say, by the form: a header line of four items
// ("QZ-K4", "QZ-STDPRM" or "JH-STDPRM", the count of rows, one more), then a line a row of
// thirteen items: the key as it stands, eleven values each a number rounded to the nearest whole
// one (a half to the even one), the designation as it stands; the key's first three characters
// are the size, its fourth the speed letter, the leading number of its sixth to eighth the
// stroke. Empty when the form reads the file so; else where it does not.
QString axisListOfForm(const QByteArray &input, QList<StdParaRow> &rows)
{
    const std::optional<QList<FormItem>> items = formItems(input);
    if (!items)
        return QStringLiteral("a text the form does not close");
    if (!formRecord(*items, 0, 4) || items->at(0).text != QLatin1String("QZ-K4")
        || (items->at(1).text != QLatin1String("QZ-STDPRM") && items->at(1).text != QLatin1String("JH-STDPRM")))
        return QStringLiteral("no header line");
    const std::optional<double> count = formNumber(items->at(2).text);
    if (!count || *count != halfEven(*count) || *count < 0 || *count >= kStdParaRows)
        return QStringLiteral("no count of rows");
    qsizetype at = 4;
    for (int r = 0; r < int(*count); ++r, at += 13) {
        if (!formRecord(*items, at, 13))
            return QStringLiteral("row %1 is no line of thirteen items").arg(r + 1);
        StdParaRow row;
        row.key = items->at(at).text;
        for (int i = 0; i < kStdParaValues; ++i) {
            const std::optional<double> v = formNumber(items->at(at + 1 + i).text);
            if (!v)
                return QStringLiteral("row %1, item %2 is no number").arg(r + 1).arg(i + 2);
            row.values[i] = qint64(halfEven(*v));
        }
        row.actuator = items->at(at + 12).text;
        row.size = row.key.left(3);
        row.speed = row.key.mid(3, 1);
        row.stroke = formLeadingNumber(row.key.mid(5, 3));
        rows << row;
    }
    if (at != items->size())
        return QStringLiteral("more rows than the count names");
    return QString();
}

// The cells of the common list the file's items say, by the form: a header line of three items
// ("QZ-K4", "QZ-CMNPRM", the count of sections), then per section a heading line (its name, its
// rows, its values a row) and its rows, a line each, numbered on across the sections; a cell is
// the item at its column as it stands, and none where the row holds no such column. Empty when
// the form reads the file so; else where it does not.
QString commonListOfForm(const QByteArray &input, QList<QList<QString>> &rows)
{
    const std::optional<QList<FormItem>> items = formItems(input);
    if (!items)
        return QStringLiteral("a text the form does not close");
    if (!formRecord(*items, 0, 3) || items->at(0).text != QLatin1String("QZ-K4")
        || items->at(1).text != QLatin1String("QZ-CMNPRM"))
        return QStringLiteral("no header line");
    const std::optional<double> sections = formNumber(items->at(2).text);
    if (!sections || *sections < 0 || *sections > 100)
        return QStringLiteral("no count of sections");
    qsizetype at = 3;
    for (int k = 0; k < int(*sections); ++k) {
        if (!formRecord(*items, at, 3))
            return QStringLiteral("section %1 has no heading line").arg(k + 1);
        const std::optional<double> count = formNumber(items->at(at + 1).text);
        const std::optional<double> values = formNumber(items->at(at + 2).text);
        if (!count || !values || *count < 0 || *count > kCmnParaRows || *values < 0 || *values > kCmnParaCols)
            return QStringLiteral("the heading of section %1 counts no rows").arg(k + 1);
        at += 3;
        for (int r = 0; r < int(*count); ++r) {
            QList<QString> row;
            if (*values > 0 && !formRecord(*items, at, qsizetype(*values)))
                return QStringLiteral("row %1 of section %2 is no line of %3 values").arg(r + 1).arg(k + 1).arg(*values);
            for (int c = 0; c < int(*values); ++c)
                row << items->at(at + c).text;
            at += qsizetype(*values);
            rows << row;
        }
    }
    if (at != items->size())
        return QStringLiteral("items after the last section");
    return QString();
}

// The first field of the lists read from the input standing as `list` that differs from what
// the file's items say; empty when none does. An actuator list serves axes 1 and 2, new-type
// ones, whose rows all take TYPE 1.
QString differingFromFile(const char *list, const QByteArray &input)
{
    if (QLatin1String(list) == QLatin1String(kLists[2])) {
        QList<QList<QString>> rows;
        const QString unread = commonListOfForm(input, rows);
        if (!unread.isEmpty())
            return QStringLiteral("the file read, but its form does not: ") + unread;
        for (int r = 0; r < kCmnParaRows; ++r) {
            for (int c = 0; c < kCmnParaCols; ++c) {
                const QVariant &read = gCmnParaList[r][c];
                const bool held = r < rows.size() && c < rows.at(r).size();
                if (held ? read.typeId() != QMetaType::QString || read.toString() != rows.at(r).at(c) : !read.isNull())
                    return QStringLiteral("common row %1, column %2: [%3] in the file, [%4] read")
                        .arg(r)
                        .arg(c)
                        .arg(held ? rows.at(r).at(c) : QStringLiteral("none"), read.toString());
            }
        }
        return QString();
    }
    QList<StdParaRow> rows;
    const QString unread = axisListOfForm(input, rows);
    if (!unread.isEmpty())
        return QStringLiteral("the file read, but its form does not: ") + unread;
    for (int a = 0; a < 2; ++a) {
        if (gStdParaCount[a] != rows.size())
            return QStringLiteral("axis %1: %2 rows in the file, %3 read").arg(a + 1).arg(rows.size()).arg(gStdParaCount[a]);
        for (int r = 1; r <= rows.size(); ++r) {
            const StdParaRow &x = rows.at(r - 1);
            const StdParaRow &y = gStdParaList[a][r];
            QStringList file{x.key, x.size, x.speed, QString::number(x.stroke), x.actuator, QStringLiteral("1")};
            QStringList read{y.key, y.size, y.speed, QString::number(y.stroke), y.actuator, QString::number(y.type)};
            QStringList names{QStringLiteral("key"), QStringLiteral("size"), QStringLiteral("speed letter"),
                              QStringLiteral("stroke"), QStringLiteral("designation"), QStringLiteral("type")};
            for (int i = 0; i < kStdParaValues; ++i) {
                file << QString::number(x.values[i]);
                read << QString::number(y.values[i]);
                names << QStringLiteral("item %1").arg(i + 2);
            }
            for (int f = 0; f < file.size(); ++f)
                if (file.at(f) != read.at(f))
                    return QStringLiteral("axis %1, row %2, %3: [%4] in the file, [%5] read")
                        .arg(a + 1)
                        .arg(r)
                        .arg(names.at(f), file.at(f), read.at(f));
        }
    }
    return QString();
}

void readAs(const char *list, const QByteArray &input)
{
    standingLists();
    const QString path = fuzzFile(QStringLiteral("program/") + QLatin1String(list), input);
    platform::DialogScript boxes;
    if (ReadStdParaFile() != 0) {
        const QString changed = differences(shipped().lists);
        fuzzRequire(changed.isEmpty(), "a refused factory list changed the lists", changed);
        requireToldRefusal(boxes, path, input);
        QString failure;
        fuzzRequire(ReadStdParaFile(&failure) != 0 && failure == boxes.prompts().constFirst(),
                    "a refusal handed to its caller differs from the one shown", failure);
        fuzzRequire(boxes.prompts().size() == 1, "a refusal handed to its caller is shown");
        return;
    }
    fuzzRequire(boxes.prompts().isEmpty(), "factory lists that read are told", boxes.prompts().join(QLatin1Char('|')));
    const QString unlike = differingFromFile(list, input);
    fuzzRequire(unlike.isEmpty(), "a factory list read holds what the file does not", unlike);
    requireReadAsWritten(list);
    if (!pendingFromFirstRows())
        return;
    const QStringList set = paraSetState(true);
    if (SetStdParameta() != 0) {
        requireSame(set, paraSetState(true), "factory values not taken changed the parameter set");
        fuzzRequire(boxes.prompts().size() == 1, "factory values not taken are told in one box",
                    boxes.prompts().join(QLatin1Char('|')));
        return;
    }
    // The factory set taken is saved and opened again as it was.
    const QStringList taken = paraSetState(false);
    const QString saved = fuzzPath(QStringLiteral("factory.pmt"));
    fuzzRequire(WriteParaFile(saved) == 0, "a factory set taken cannot be saved", platform::lastWriteFailure());
    fuzzRequire(tables::readParaFileReported(saved, true), "a saved factory set is refused",
                boxes.prompts().join(QLatin1Char('|')));
    requireSame(taken, paraSetState(false), "a saved factory set opens as another set");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    readAs(kLists[0], input);
    readAs(kLists[2], input);
    return 0;
}

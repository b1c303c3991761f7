// The factory parameter lists as the actuator change reads them (ReadStdParaFile, then the
// factory values of the pending actuators, SetStdParameta). The input stands once for the list
// of the new-type actuators and once for the common list, the other lists being the shipped
// ones: a refused list leaves the lists as they were and is told in one box naming it, never
// as missing; what a list that reads holds stands in the file, item by item, and reads the same
// when written as it was read; factory values that cannot be taken leave the parameter set as
// it was, and those taken are saved and opened again as they were.
#include "FuzzRun.h"
#include "tables/AxisUse.h"

#include "platform/DialogScript.h"
#include "platform/ItemWriter.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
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

// What was read of the list given as `list`, field by field, against the list's own text: every
// designation and key of its rows (the axis lists) or every cell (the common list) stands in the
// file as an item. Then, where every text is one the program's writer writes as it is, the list
// is written as its form says from what was read (the program writes no factory list; this
// stands in for a save) and read again: the lists are the same, field by field.
void requireReadAsWritten(const char *list, const QByteArray &input)
{
    const QString text = platform::decodeSystemText(input);
    const bool common = QLatin1String(list) == QLatin1String(kLists[2]);
    bool writable = true;
    const auto check = [&](const QString &field, const QString &where) {
        fuzzRequire(standsAsItem(text, field), "a factory list read holds what the file does not",
                    where + QStringLiteral(": [") + field + QLatin1Char(']'));
        writable = writable && writableText(field);
    };
    platform::ItemWriter w;
    if (common) {
        for (int r = 0; r < kCmnParaRows; ++r)
            for (int c = 0; c < kCmnParaCols; ++c)
                if (!gCmnParaList[r][c].isNull())
                    check(gCmnParaList[r][c].toString(), QStringLiteral("common row %1").arg(r));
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
            check(row.key, QStringLiteral("row %1").arg(r));
            check(row.actuator, QStringLiteral("row %1").arg(r));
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
    requireReadAsWritten(list, input);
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

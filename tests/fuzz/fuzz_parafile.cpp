// The parameter file as every parameter command reads it (readParaFileReported, unpacked into
// the parameter set): a refused file leaves the exchange table and the set as they were and is
// told in one box naming the file; a file that reads holds, cell by cell and item by item, what
// the file's own items say, read here by the form apart from the program (a row's item by its
// column, a number with its sign, a text as it stands); it is saved, read again and saved again:
// both saves are the same bytes, and the set read is what the save wrote and the new read gives,
// item by item (values, actuator codes, the flags derived from them).
#include "FuzzRun.h"

#include "core/Messages.h"
#include "platform/DialogScript.h"
#include "tables/ParaFile.h"
#include "tables/ParaSet.h"

#include <QStringList>

namespace {

const char *const kUnsaved = "a parameter set that opened cannot be saved";

// The set a window holds before the open: the good file's.
void standingSet()
{
    tables::resetParaSet();
    platform::DialogScript quiet;
    fuzzRequire(tables::readParaFile(QStringLiteral(QZ_FIXTURES_DIR "/editors/good.pmt")) == tables::FileRead::Ok
                    && LetParaTableToArrays() == 0,
                "the standing parameter file does not read");
}

// The rows of the five sections are the items 1 to 27 in order (the older layout's SPECIAL
// lacks the last); these hold one value, in the first column of their row, and item 13 is the
// actuator code, a text.
bool singleItem(int n)
{
    return (n >= 16 && n <= 22) || n == 27;
}

struct FormCell
{
    QString text;
    bool quoted = false;
};

// The cells of the file's rows by the form, row n (from 1) the row of item n: the header, the
// count 5, then each section's heading (name, rows, values a row) on a line and its rows, a
// line each. Empty when the form reads the file so; else where it does not.
QString cellsOfForm(const QByteArray &bytes, QList<QList<FormCell>> &rows)
{
    const std::optional<QList<FormItem>> items = formItems(bytes);
    if (!items)
        return QStringLiteral("a text the form does not close");
    if (items->size() < 3 || items->at(0).text != QLatin1String("QZ-K4") || items->at(1).text != QLatin1String("PRM"))
        return QStringLiteral("no header");
    if (!formRecord(*items, 2, 1) || formNumber(items->at(2).text) != 5.0)
        return QStringLiteral("no count of five sections");
    qsizetype at = 3;
    rows = {QList<FormCell>()};
    for (int k = 0; k < 5; ++k) {
        if (!formRecord(*items, at, 3))
            return QStringLiteral("section %1 has no heading").arg(k + 1);
        const std::optional<double> count = formNumber(items->at(at + 1).text);
        const std::optional<double> values = formNumber(items->at(at + 2).text);
        if (!count || !values || *count < 0 || *count > 7 || *values < 1 || *values > 5)
            return QStringLiteral("the heading of section %1 counts no rows").arg(k + 1);
        at += 3;
        for (int r = 0; r < int(*count); ++r, at += qsizetype(*values)) {
            if (!formRecord(*items, at, qsizetype(*values)))
                return QStringLiteral("row %1 of section %2 is no line of %3 values").arg(r + 1).arg(k + 1).arg(*values);
            QList<FormCell> row;
            for (int c = 0; c < int(*values); ++c)
                row << FormCell{items->at(at + c).text, items->at(at + c).quoted};
            rows << row;
        }
    }
    if (at != items->size())
        return QStringLiteral("items after the last section");
    return QString();
}

// The first cell of the exchange table or item of the set that differs from what the file's
// items say; empty when none does. A quoted item is a text as it stands; a bare one a number of
// the value it writes (any other a text); an item of the set the number rounded, a half to the
// even one, or the actuator code's text.
QString differingFromFile(const QByteArray &bytes)
{
    QList<QList<FormCell>> rows;
    const QString unread = cellsOfForm(bytes, rows);
    if (!unread.isEmpty())
        return QStringLiteral("the file read, but its form does not: ") + unread;
    for (int n = 1; n < rows.size() && n < kParaItems; ++n) {
        for (int c = 0; c < rows.at(n).size() && c < kParaRows; ++c) {
            const FormCell &cell = rows.at(n).at(c);
            const QVariant &read = gParaTmp[n][c];
            const std::optional<double> number = cell.quoted ? std::nullopt : formNumber(cell.text);
            const bool same = number ? read.typeId() != QMetaType::QString && read.toDouble() == *number
                                     : read.typeId() == QMetaType::QString && read.toString() == cell.text;
            if (!same)
                return QStringLiteral("cell %1.%2: [%3] in the file, [%4] read").arg(n).arg(c).arg(cell.text, read.toString());
        }
    }
    for (int n = 1; n < rows.size() && n <= 27; ++n) {
        const tables::ParaItem &item = tables::paraItem(n);
        for (int a = 0; a < (singleItem(n) ? 1 : kAxisCount); ++a) {
            const QString text = rows.at(n).value(a).text;
            if (n == 13) {
                if (item.textAt(a) != text)
                    return QStringLiteral("item 13, axis %1: [%2] in the file, [%3] read").arg(a + 1).arg(text, item.textAt(a));
                continue;
            }
            // "1. AXIS" holds no value of its own in the set (it is the PC's axis use): the
            // file's stays in the exchange table.
            const double read = n == tables::kAxisUseItem ? double(tables::tableAxisUse()) : double(item.valueAt(a));
            const std::optional<double> number = formNumber(text);
            if (!number || halfEven(*number) != read)
                return QStringLiteral("item %1, axis %2: [%3] in the file, %4 read").arg(n).arg(a + 1).arg(text).arg(read);
        }
    }
    return QString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFile(QStringLiteral("input.pmt"), bytes);
    standingSet();
    const QStringList before = paraSetState(true);
    platform::DialogScript boxes;
    if (!tables::readParaFileReported(path, true)) {
        requireSame(before, paraSetState(true), "a refused parameter file changed the set");
        requireToldRefusal(boxes, path, bytes, LoadResText(22));
        return 0;
    }
    fuzzRequire(boxes.prompts().isEmpty(), "a parameter file that reads is told",
                boxes.prompts().join(QLatin1Char('|')));
    const QString unlike = differingFromFile(bytes);
    fuzzRequire(unlike.isEmpty(), "a parameter file read holds what the file does not", unlike);

    // The save writes each actuator code as its parts give it (" 28L 50" as " 28L050"): the set
    // read is compared with the codes so written, the exchange table aside. The save changes
    // nothing else of it, and a new read gives it again, item by item.
    for (int a = 0; a < kAxisCount; ++a)
        tables::rebuildActuatorCode(a);
    const QStringList opened = paraSetState(false);
    const QByteArray first = fuzzSaved(QStringLiteral("first.pmt"), &WriteParaFile, kUnsaved);
    requireSame(opened, paraSetState(false), "a save changed the parameter set");
    fuzzRequire(tables::readParaFileReported(fuzzPath(QStringLiteral("first.pmt")), true),
                "a saved parameter file is refused", boxes.prompts().join(QLatin1Char('|')));
    requireSame(opened, paraSetState(false), "a saved parameter file reads as another set");
    fuzzRequire(fuzzSaved(QStringLiteral("second.pmt"), &WriteParaFile, kUnsaved) == first,
                "a parameter file saved again differs");
    return 0;
}

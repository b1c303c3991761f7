// The group file as the group window opens it (GrpFileOpen): a refused file leaves the edited and
// the incoming tables as they were and is told in one box naming the file; a file that reads
// holds nothing but printable ASCII, changes only the groups it holds, is told once when it lacks
// any, holds for each group the file has the start and end its last line of that group says, read
// here by the form apart from the program (the group by its column, each value with its sign),
// and is saved, opened again and saved again: both saves are the same bytes, the second open
// the same groups.
#include "FuzzRun.h"

#include "core/Messages.h"
#include "editors/GrpCommands.h"
#include "platform/DialogScript.h"
#include "tables/GrpTable.h"

#include <QMap>
#include <QStringList>

namespace {

const char *const kUnsaved = "groups that opened cannot be saved";

// What the window held before: the edited table and the incoming one differ in every group.
int standing(int g, int k)
{
    return k == 0 ? g : 1000 - g;
}

void standingTables()
{
    tables::resetGrpTable();
    for (int g = 0; g <= kGrpCount; ++g) {
        for (int k = 0; k < 2; ++k) {
            gGrpData[g][k] = standing(g, k);
            gGrpDataIn[g][k] = -standing(g, k);
        }
    }
}

// The tables, a line a group, and the name of the file last read.
QStringList groupState()
{
    QStringList out{gGrpPrintTitle};
    for (int g = 0; g <= kGrpCount; ++g)
        out << QStringLiteral("%1: %2-%3 in %4-%5%6")
                   .arg(g)
                   .arg(gGrpData[g][0])
                   .arg(gGrpData[g][1])
                   .arg(gGrpDataIn[g][0])
                   .arg(gGrpDataIn[g][1])
                   .arg(gGrpDataInMissing[g] ? QStringLiteral(" missing") : QString());
    return out;
}

// The edited table alone.
QStringList editedGroups()
{
    QStringList out;
    for (int g = 1; g <= kGrpCount; ++g)
        out << QStringLiteral("%1: %2-%3").arg(g).arg(gGrpData[g][0]).arg(gGrpData[g][1]);
    return out;
}

// The groups the file's items say, by the form: the header "QZ-K4" or "QZ-K2" and "GRP", a line
// of two counts, then a line a group: its number, start and end, each a number rounded to the
// nearest whole one (a half to the even one); a later line of a group wins. Empty when the form
// reads the file so; else where it does not.
QString groupsOfForm(const QByteArray &bytes, QMap<int, QPair<double, double>> &groups)
{
    const std::optional<QList<FormItem>> items = formItems(bytes);
    if (!items)
        return QStringLiteral("a text the form does not close");
    if (items->size() < 2 || (items->at(0).text != QLatin1String("QZ-K4") && items->at(0).text != QLatin1String("QZ-K2"))
        || items->at(1).text != QLatin1String("GRP"))
        return QStringLiteral("no header");
    if (!formRecord(*items, 2, 2))
        return QStringLiteral("no line of two counts");
    for (qsizetype at = 4; at < items->size(); at += 3) {
        if (!formRecord(*items, at, 3))
            return QStringLiteral("line %1 is no group line of three items").arg(items->at(at).line);
        std::optional<double> v[3];
        for (int i = 0; i < 3; ++i) {
            v[i] = formNumber(items->at(at + i).text);
            if (!v[i])
                return QStringLiteral("line %1: item %2 is no number").arg(items->at(at).line).arg(i + 1);
        }
        groups[int(halfEven(*v[0]))] = {halfEven(*v[1]), halfEven(*v[2])};
    }
    return QString();
}

// The first group whose start or end, in the edited table or the incoming one, is not what the
// file says; empty when none is.
QString differingFromFile(const QByteArray &bytes)
{
    QMap<int, QPair<double, double>> groups;
    const QString unread = groupsOfForm(bytes, groups);
    if (!unread.isEmpty())
        return QStringLiteral("the file read, but its form does not: ") + unread;
    for (int g = 1; g <= kGrpCount; ++g) {
        if (groups.contains(g) == gGrpDataInMissing[g])
            return QStringLiteral("group %1: %2 the file, %3").arg(g).arg(
                groups.contains(g) ? QStringLiteral("in") : QStringLiteral("not in"),
                gGrpDataInMissing[g] ? QStringLiteral("missing") : QStringLiteral("read"));
        if (!groups.contains(g))
            continue;
        const QPair<double, double> file = groups.value(g);
        for (const auto &[table, name] : {std::pair{gGrpData, "edited"}, std::pair{gGrpDataIn, "incoming"}})
            if (table[g][0] != file.first || table[g][1] != file.second)
                return QStringLiteral("group %1 (%2): %3 to %4 in the file, %5 to %6 read")
                    .arg(g)
                    .arg(QLatin1String(name))
                    .arg(file.first)
                    .arg(file.second)
                    .arg(table[g][0])
                    .arg(table[g][1]);
    }
    return QString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFile(QStringLiteral("input.grp"), bytes);
    standingTables();
    const QStringList before = groupState();
    platform::DialogScript boxes;
    fuzzOpen(boxes, path, &GrpFileOpen);
    if (gGrpPrintTitle.isEmpty()) {
        requireSame(before, groupState(), "a refused group file changed the tables");
        requireToldRefusal(boxes, path, bytes, LoadResText(19));
        return 0;
    }
    fuzzRequire(onlyAsciiText(bytes), "a group file holding what no group file holds opened");
    const QString unlike = differingFromFile(bytes);
    fuzzRequire(unlike.isEmpty(), "a group file read holds what the file does not", unlike);
    bool lacking = false;
    for (int g = 1; g <= kGrpCount; ++g) {
        lacking = lacking || gGrpDataInMissing[g];
        if (gGrpDataInMissing[g])
            fuzzRequire(gGrpData[g][0] == standing(g, 0) && gGrpData[g][1] == standing(g, 1),
                        "a group the file lacks changed", QString::number(g));
    }
    requireSame(before.mid(1, 1), groupState().mid(1, 1), "group 0 was read");
    fuzzRequire(boxes.prompts().size() == (lacking ? 1 : 0), "a file lacking groups is told once, and only such a file",
                boxes.prompts().join(QLatin1Char('|')));

    const QStringList opened = editedGroups();
    const QByteArray first = fuzzSaved(QStringLiteral("first.grp"), &WriteGrpFile, kUnsaved);
    requireSame(opened, editedGroups(), "a save changed the groups");
    fuzzOpen(boxes, fuzzPath(QStringLiteral("first.grp")), &GrpFileOpen);
    fuzzRequire(boxes.prompts().isEmpty(), "a saved group file is told", boxes.prompts().join(QLatin1Char('|')));
    requireSame(opened, editedGroups(), "a saved group file opens as other groups");
    fuzzRequire(fuzzSaved(QStringLiteral("second.grp"), &WriteGrpFile, kUnsaved) == first,
                "a group file saved again differs");
    return 0;
}

// The group file as the group window opens it (GrpFileOpen): a refused file leaves the edited and
// the incoming tables as they were and is told in one box naming the file; a file that reads
// holds nothing but printable ASCII, changes only the groups it holds, is told once when it lacks
// any, and is saved, opened again and saved again: both saves are the same bytes, the second open
// the same groups.
#include "FuzzRun.h"

#include "core/Messages.h"
#include "editors/GrpCommands.h"
#include "platform/DialogScript.h"
#include "tables/GrpTable.h"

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

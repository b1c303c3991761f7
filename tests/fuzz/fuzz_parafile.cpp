// The parameter file as every parameter command reads it (readParaFileReported, unpacked into
// the parameter set): a refused file leaves the exchange table and the set as they were and is
// told in one box naming the file; a file that reads is saved, read again and saved again: both
// saves are the same bytes, and the set read is what the save wrote and the new read gives,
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

// The macro file as the macro window opens it (SmFileOpen): a refused file leaves the edited and
// the incoming macros as they were and is told in one box naming the file; a file that reads
// holds nothing but printable ASCII, changes only the macros it holds, is told once when it lacks
// any, and is saved, opened again and saved again: both saves are the same bytes, the second open
// the same macros.
#include "FuzzRun.h"

#include "core/Messages.h"
#include "editors/SmCommands.h"
#include "platform/DialogScript.h"
#include "tables/SmTable.h"

#include <QStringList>

namespace {

const char *const kUnsaved = "macros that opened cannot be saved";

// What the window held before: no END step, and the incoming macros differ from the edited
// ones in every step, so that any open changes the tables.
int standing(int s, int c)
{
    return c % 2 == 0 ? 1 + (s + c / 2) % 6 : 1 + s % 4;
}

void standingTables()
{
    tables::resetSmTable();
    for (int s = 0; s <= kSmSteps; ++s) {
        for (int c = 0; c <= 2 * kSmMacros; ++c) {
            gSmData[s][c] = standing(s, c);
            gSmDataIn[s][c] = -standing(s, c);
        }
    }
}

QStringList macroState(bool withIncoming)
{
    QStringList out;
    for (int s = 0; s <= kSmSteps; ++s) {
        QStringList line;
        for (int c = 0; c <= 2 * kSmMacros; ++c)
            line << QString::number(gSmData[s][c])
                        + (withIncoming ? QLatin1Char('/') + QString::number(gSmDataIn[s][c]) : QString());
        out << line.join(QLatin1Char(' '));
    }
    if (withIncoming) {
        QString missing;
        for (bool m : gSmDataInMissing)
            missing += m ? QLatin1Char('m') : QLatin1Char('-');
        out << missing;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFile(QStringLiteral("input.smd"), bytes);
    standingTables();
    const QStringList before = macroState(true);
    platform::DialogScript boxes;
    fuzzOpen(boxes, path, &SmFileOpen);
    if (macroState(true) == before) {
        requireToldRefusal(boxes, path, bytes, LoadResText(23));
        return 0;
    }
    fuzzRequire(onlyAsciiText(bytes), "a macro file holding what no macro file holds opened");
    bool lacking = false;
    for (int m = 0; m < kSmMacros; ++m) {
        lacking = lacking || gSmDataInMissing[m];
        for (int s = 0; s <= kSmSteps && gSmDataInMissing[m]; ++s)
            for (int k = 0; k < 2; ++k)
                fuzzRequire(gSmData[s][2 * m + k] == standing(s, 2 * m + k), "a macro the file lacks changed",
                            QString::number(m + 1));
    }
    for (int s = 0; s <= kSmSteps; ++s)
        for (int c = 0; c <= 2 * kSmMacros; ++c)
            if (s == kSmSteps || c == 2 * kSmMacros)
                fuzzRequire(gSmData[s][c] == standing(s, c), "the spare step or column was read");
    fuzzRequire(boxes.prompts().size() == (lacking ? 1 : 0), "a file lacking macros is told once, and only such a file",
                boxes.prompts().join(QLatin1Char('|')));

    const QStringList opened = macroState(false);
    const QByteArray first = fuzzSaved(QStringLiteral("first.smd"), &WriteSqMcrFile, kUnsaved);
    requireSame(opened, macroState(false), "a save changed the macros");
    fuzzOpen(boxes, fuzzPath(QStringLiteral("first.smd")), &SmFileOpen);
    fuzzRequire(boxes.prompts().isEmpty(), "a saved macro file is told", boxes.prompts().join(QLatin1Char('|')));
    requireSame(opened, macroState(false), "a saved macro file opens as other macros");
    fuzzRequire(fuzzSaved(QStringLiteral("second.smd"), &WriteSqMcrFile, kUnsaved) == first,
                "a macro file saved again differs");
    return 0;
}

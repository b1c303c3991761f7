// The macro file as the macro window opens it (SmFileOpen): a refused file leaves the edited and
// the incoming macros as they were and is told in one box naming the file; a file that reads
// holds nothing but printable ASCII, changes only the macros it holds, is told once when it lacks
// any, holds for each macro the file has the steps its last block of that macro says, read here
// by the form apart from the program (each step's command and data by their column, with their
// sign; an END step's data taken as 0), and is saved, opened again and saved again: both saves
// are the same bytes, the second open the same macros.
#include "FuzzRun.h"

#include "core/Messages.h"
#include "editors/SmCommands.h"
#include "platform/DialogScript.h"
#include "tables/SmTable.h"

#include <QMap>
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

// The macros the file's items say, by the form: the header "QZ-K4" and "SM", a line of three
// counts, then a block a macro: a line holding its number, then a line a step, the command and
// the data, each a number rounded to the nearest whole one (a half to the even one); a later
// block of a macro wins. Empty when the form reads the file so; else where it does not.
using Steps = QList<QPair<double, double>>;
QString macrosOfForm(const QByteArray &bytes, QMap<int, Steps> &macros)
{
    const std::optional<QList<FormItem>> items = formItems(bytes);
    if (!items)
        return QStringLiteral("a text the form does not close");
    if (items->size() < 2 || items->at(0).text != QLatin1String("QZ-K4") || items->at(1).text != QLatin1String("SM"))
        return QStringLiteral("no header");
    if (!formRecord(*items, 2, 3))
        return QStringLiteral("no line of three counts");
    for (qsizetype at = 5; at < items->size();) {
        const std::optional<double> n = formRecord(*items, at, 1) ? formNumber(items->at(at).text) : std::nullopt;
        if (!n || *n != halfEven(*n))
            return QStringLiteral("line %1 holds no macro number").arg(items->at(at).line);
        ++at;
        Steps steps;
        for (int s = 0; s < kSmSteps; ++s, at += 2) {
            const std::optional<double> command = formRecord(*items, at, 2) ? formNumber(items->at(at).text) : std::nullopt;
            const std::optional<double> data = command ? formNumber(items->at(at + 1).text) : std::nullopt;
            if (!data)
                return QStringLiteral("step %1 of macro %2 is no line of two numbers").arg(s + 1).arg(*n);
            steps << QPair<double, double>{halfEven(*command), halfEven(*data)};
        }
        macros[int(*n)] = steps;
    }
    return QString();
}

// The first step whose command or data, in the edited macros or the incoming ones, is not what
// the file says; empty when none is.
QString differingFromFile(const QByteArray &bytes)
{
    QMap<int, Steps> macros;
    const QString unread = macrosOfForm(bytes, macros);
    if (!unread.isEmpty())
        return QStringLiteral("the file read, but its form does not: ") + unread;
    for (int m = 0; m < kSmMacros; ++m) {
        if (macros.contains(m + 1) == gSmDataInMissing[m])
            return QStringLiteral("macro %1: %2 the file, %3").arg(m + 1).arg(
                macros.contains(m + 1) ? QStringLiteral("in") : QStringLiteral("not in"),
                gSmDataInMissing[m] ? QStringLiteral("missing") : QStringLiteral("read"));
        for (int s = 0; s < kSmSteps && macros.contains(m + 1); ++s) {
            const QPair<double, double> step = macros.value(m + 1).at(s);
            const double data = step.first == 0 ? 0 : step.second;
            for (const auto &[table, name] : {std::pair{gSmData, "edited"}, std::pair{gSmDataIn, "incoming"}})
                if (table[s][2 * m] != step.first || table[s][2 * m + 1] != data)
                    return QStringLiteral("macro %1, step %2 (%3): %4,%5 in the file, %6,%7 read")
                        .arg(m + 1)
                        .arg(s + 1)
                        .arg(QLatin1String(name))
                        .arg(step.first)
                        .arg(step.second)
                        .arg(table[s][2 * m])
                        .arg(table[s][2 * m + 1]);
        }
    }
    return QString();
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
    const QString unlike = differingFromFile(bytes);
    fuzzRequire(unlike.isEmpty(), "a macro file read holds what the file does not", unlike);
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

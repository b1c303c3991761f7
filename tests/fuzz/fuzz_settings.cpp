// The settings file as the start-up reads it (readStartupSettings: one read of the file, a quote
// left open or a file it cannot read told once, naming the file and the lines), as the store at
// exit leaves it when nothing was changed (not touched, nothing told), and as a write of the port
// and the language stores it: a refused write leaves the file as it was and is told in one box
// naming the file; a write that is done is found by the program's own read, changes no other key
// the program reads, leaves every line it does not change as it was, byte for byte with its line
// end, puts the line of a key the file held in the place of its entry (the file gains no line),
// and, once it has changed the file, is not refused when made again, with other values and then
// with the same, which give the same bytes back.
#include "FuzzRun.h"

#include "core/AppSettings.h"
#include "core/Messages.h"
#include "platform/DialogScript.h"
#include "platform/SettingsReading.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStringList>

using platform::SettingsReading;
using platform::SettingsStore;

namespace {

const QStringList kKeys{QStringLiteral("DispMmUnit"), QStringLiteral("Language"), QStringLiteral("PortNo"),
                        QStringLiteral("PortOccupy"), QStringLiteral("MmRoundUp"), QStringLiteral("PortDevice1")};

const QList<QPair<QString, QString>> kStored{{QStringLiteral("PortNo"), QStringLiteral("3")},
                                             {QStringLiteral("Language"), QStringLiteral("1")}};
// The same keys with other values: a write of values the file holds leaves it untouched.
const QList<QPair<QString, QString>> kOther{{QStringLiteral("PortNo"), QStringLiteral("4")},
                                            {QStringLiteral("Language"), QStringLiteral("2")}};

const QString kCrLf = QStringLiteral("\r\n");

// Each key as the program reads it ("-" where it is not stored).
QStringList keysRead()
{
    QStringList out;
    for (const QString &key : kKeys)
        out << key + QLatin1Char('=')
                   + (SettingsStore::contains(key) ? SettingsStore::text(key, QString()) : QStringLiteral("-"));
    return out;
}

// Another file for every input: QSettings keeps what it read of a path, and an input of the
// same size written within the clock's step would read as the one before.
QString settingsPath()
{
    static int count = 0;
    const QString folder = fuzzPath(QStringLiteral("settings"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/QZ-W4-%1.ini").arg(++count);
}

int lineCount(const QByteArray &bytes)
{
    return int(bytes.count('\n')) + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
}

// The lines of a file that are no entry of a written key in a section "Settings" as the program
// reads it, each with its line end; `section`: whether the file has such a section.
QList<SettingsReading::Line> linesNotWritten(const QByteArray &bytes, bool *section)
{
    const QList<SettingsReading::Line> lines = SettingsReading::linesOf(bytes);
    QList<SettingsReading::Line> out;
    QString current;
    *section = false;
    for (const SettingsReading::Entry &e : SettingsReading::entriesOf(lines, SettingsReading::Quotes::EndWithLine)) {
        const SettingsReading::Meaning m = SettingsReading::meaningOf(SettingsReading::textOf(lines, e));
        if (m.kind == SettingsReading::Meaning::Section) {
            current = m.section;
            *section = *section || current == QLatin1String("Settings/");
        }
        bool written = false;
        for (const auto &kv : kStored)
            written = written || (m.kind == SettingsReading::Meaning::Key && current == QLatin1String("Settings/")
                                  && m.name == kv.first);
        if (!written)
            out += lines.mid(e.first, e.count);
    }
    return out;
}

QString shown(const SettingsReading::Line &line)
{
    return QString::fromLatin1(line.text.toPercentEncoding(" =;[]\"\\") + " <" + line.end.toHex() + ">");
}

// Every line a write does not change stands as it stood, in its order, with its own line end
// (a last line without one gains the file's when lines follow it now); a file without the
// section gains its header (after a blank line) at its end and nothing else.
void requireLinesKept(const QByteArray &before, const QByteArray &after)
{
    bool hadSection = false;
    bool hasSection = false;
    const QList<SettingsReading::Line> old = linesNotWritten(before, &hadSection);
    QList<SettingsReading::Line> now = linesNotWritten(after, &hasSection);
    fuzzRequire(hasSection, "a write left no section of the settings");
    if (!hadSection) {
        fuzzRequire(!now.isEmpty() && now.last().text == "[Settings]", "a write added no section header at the end");
        now.removeLast();
        if (now.size() == old.size() + 1 && now.last().text.isEmpty())
            now.removeLast();
    }
    for (qsizetype i = 0; i < old.size() && i < now.size(); ++i) {
        const bool lastWithoutEnd = i == old.size() - 1 && old.at(i).end.isEmpty();
        fuzzRequire(old.at(i).text == now.at(i).text && (old.at(i).end == now.at(i).end || lastWithoutEnd),
                    "a write changed a line it does not write", QString::number(i + 1) + QStringLiteral(": ")
                                                                     + shown(old.at(i)) + QStringLiteral(" -> ")
                                                                     + shown(now.at(i)));
    }
    fuzzRequire(old.size() == now.size(), "a write dropped or added a line it does not write",
                QStringLiteral("%1 lines, then %2").arg(old.size()).arg(now.size()));
}

bool store(platform::DialogScript &boxes, const QList<QPair<QString, QString>> &values = kStored)
{
    boxes.clear();
    const bool written = SettingsStore::setTexts(values);
    const bool told = !core::settings::finishSettingsWrites();
    fuzzRequire(written != told, "a write is told as failed exactly when it failed");
    if (told) {
        const QStringList shown = boxes.prompts();
        fuzzRequire(shown.size() == 1 && shown.first().contains(QDir::toNativeSeparators(SettingsStore::filePath())),
                    "a failed write is told in one box naming the file", shown.join(QLatin1Char('|')));
    }
    return written;
}

// A file the store wrote with `values` takes the next write: `others` for the same keys, which
// keeps every other line, and `values` again, which gives the same bytes back.
void requireWritableAgain(platform::DialogScript &boxes, const QString &path, const QByteArray &written,
                          const QList<QPair<QString, QString>> &values, const QList<QPair<QString, QString>> &others)
{
    fuzzRequire(store(boxes, others), "a write left a file the store refuses to write again",
                SettingsStore::lastWriteFailure());
    requireLinesKept(written, fuzzReadBack(path));
    fuzzRequire(store(boxes, values), "a write left a file the store refuses to write again",
                SettingsStore::lastWriteFailure());
    fuzzRequire(fuzzReadBack(path) == written, "a write made again changed the file");
}

// The lines whose quote is left open, computed here from the bytes apart from the program's
// reading: an entry is a line and the lines a backslash at the end of each joins to it; in it a
// backslash takes the next character with it, a double quote opens or closes a text, and a ";"
// outside one starts a comment. An entry whose last line ends inside a text (not continued by a
// backslash) is named by its first line. A UTF-8 byte-order mark before the first line is none
// of it; CR LF, LF and CR alone end a line.
QList<int> openQuoteLinesOf(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<int> open;
    int number = 0;
    int first = 0;
    bool continued = false;
    bool inText = false;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        const QByteArray line = bytes.mid(start, end - start);
        start = end + (bytes.mid(end, 2) == "\r\n" ? 2 : 1);
        ++number;
        if (!continued) {
            first = number;
            inText = false;
        }
        continued = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) == '\\') {
                continued = i == line.size() - 1;
                ++i;
            } else if (line.at(i) == '"') {
                inText = !inText;
            } else if (line.at(i) == ';' && !inText) {
                break;
            }
        }
        if (inText && !continued)
            open << first;
    }
    return open;
}

// The start-up's box for the lines whose quote was left open: the first ten of them, then "...".
QString openQuoteBox(const QString &path, const QList<int> &open)
{
    QStringList numbers;
    for (qsizetype i = 0; i < open.size() && i < 10; ++i)
        numbers << QString::number(open.at(i));
    if (open.size() > 10)
        numbers << QStringLiteral("...");
    const QString which = open.size() == 1 ? LoadResText(3071).arg(open.first())
                                           : LoadResText(3072).arg(numbers.join(QStringLiteral(", ")));
    return LoadResText(3070) + kCrLf + QDir::toNativeSeparators(path) + kCrLf + which + kCrLf + kCrLf
           + LoadResText(3073);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const QString path = settingsPath();
    SettingsStore::useFile(path);
    {
        QFile f(path);
        fuzzRequire(f.open(QIODevice::WriteOnly) && f.write(input) == input.size(), "the input could not be written");
    }
    core::settings::resetAppSettings();
    platform::DialogScript boxes;
    const int reads = SettingsStore::fileReads();
    core::settings::readStartupSettings();
    fuzzRequire(SettingsStore::fileReads() == reads + 1, "the start-up read the file more than once");
    // A file in UTF-16 or UTF-32 is not read as text, nor written into; a mark says it is one.
    const bool marked = input.startsWith("\xFF\xFE") || input.startsWith("\xFE\xFF");
    const bool undecodable = SettingsStore::readFault() == SettingsStore::ReadFault::Undecodable;
    fuzzRequire(!marked || undecodable, "a file marked as UTF-16 or UTF-32 was read as text");
    // A quote left open is told at the start, once, naming the file and its lines (the first ten
    // of them); a file not read is told once, naming the file; a file read whole is told nothing.
    const QStringList told = boxes.prompts();
    if (undecodable) {
        fuzzRequire(told.size() == 1 && told.first().contains(QDir::toNativeSeparators(path)),
                    "a file the program cannot decode is not told once at the start, naming it",
                    told.join(QLatin1Char('|')));
        requireSame(QStringList{"DispMmUnit=-", "Language=-", "PortNo=-", "PortOccupy=-", "MmRoundUp=-", "PortDevice1=-"},
                    keysRead(), "a file the program cannot decode gave settings");
    } else {
        const QList<int> open = openQuoteLinesOf(input);
        requireSame(open.isEmpty() ? QStringList() : QStringList{openQuoteBox(path, open)}, told,
                    "a quote left open is not told once at the start, naming its file and lines");
    }
    fuzzRequire(gPortNo >= -32768 && gPortNo <= 32767 && gLanguage >= -32768 && gLanguage <= 32767,
                "a stored number read beyond 16 bits");

    // Nothing changed: the exit touches nothing and tells nothing more.
    boxes.clear();
    fuzzRequire(StoreSettingsAtExit() == 0, "an exit with nothing changed failed");
    requireSame(QStringList(), boxes.prompts(), "an exit with nothing changed told something");
    fuzzRequire(fuzzReadBack(path) == input, "an exit with nothing changed changed the settings file");

    const QStringList before = keysRead();
    bool held = true;
    for (const auto &kv : kStored)
        held = held && SettingsStore::contains(kv.first);

    if (!store(boxes)) {
        fuzzRequire(fuzzReadBack(path) == input, "a refused write changed the settings file");
        return 0;
    }
    fuzzRequire(!undecodable, "a file the program cannot decode was written into");
    QStringList expected = before;
    for (const auto &kv : kStored)
        expected[kKeys.indexOf(kv.first)] = kv.first + QLatin1Char('=') + kv.second;
    requireSame(expected, keysRead(), "a write that is done is not what the program reads");
    const QByteArray first = fuzzReadBack(path);
    requireLinesKept(input, first);
    if (held)
        fuzzRequire(lineCount(first) <= lineCount(input), "a key the file held got a line of its own",
                    QString::fromUtf8(first));
    fuzzRequire(store(boxes), "a write of what the file holds failed", SettingsStore::lastWriteFailure());
    fuzzRequire(fuzzReadBack(path) == first, "a write of what the file holds changed it");
    if (first != input) {
        requireWritableAgain(boxes, path, first, kStored, kOther);
        return 0;
    }
    // The file held those values, so nothing was written: as it stands, it may refuse others
    // (a quote left open that takes their lines in), told and kept.
    if (!store(boxes, kOther)) {
        fuzzRequire(fuzzReadBack(path) == input, "a refused write changed the settings file");
        return 0;
    }
    const QByteArray second = fuzzReadBack(path);
    requireLinesKept(input, second);
    requireWritableAgain(boxes, path, second, kOther, kStored);
    return 0;
}

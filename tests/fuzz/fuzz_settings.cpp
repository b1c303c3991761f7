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
#include <QSet>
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

// One entry of the file as this target splits it from the bytes, apart from the program's
// reading: a line and the lines a backslash at the end of each joins to it; in it a backslash
// takes the next character with it, a double quote opens or closes a text, and a ";" outside one
// starts a comment. An entry whose last line ends inside a text (not continued by a backslash)
// ends there, its quote left open. A UTF-8 byte-order mark before the first line is none of it;
// CR LF, LF and CR alone end a line.
struct RawEntry
{
    int line = 0;     // its first, from 1
    int lastLine = 0; // its last
    QByteArray text;  // its lines joined with their line ends
    bool open = false;
};

QList<RawEntry> rawEntriesOf(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<RawEntry> out;
    int number = 0;
    bool continued = false;
    bool inText = false;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        const QByteArray line = bytes.mid(start, end - start);
        const QByteArray lineEnd = bytes.mid(end, bytes.mid(end, 2) == "\r\n" ? 2 : 1);
        start = end + (bytes.mid(end, 2) == "\r\n" ? 2 : 1);
        ++number;
        if (!continued) {
            out.append(RawEntry{number, number, QByteArray(), false});
            inText = false;
        } else {
            out.last().lastLine = number;
        }
        out.last().text += line;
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
            out.last().open = true;
        else if (continued)
            out.last().text += lineEnd;
    }
    return out;
}

// An entry read as a section line or a key: leading blanks and line ends skipped, a comment cut
// off; "[" begins a section (its name up to the first "]"), else the first "=" outside a text,
// not escaped, ends a key's name.
struct RawMeaning
{
    enum Kind { None, Section, Key } kind = None;
    QByteArray name; // as written, trimmed
    QByteArray value;
};

RawMeaning rawMeaningOf(const QByteArray &text)
{
    qsizetype start = 0;
    while (start < text.size() && QByteArrayView(" \t\r\n").contains(text.at(start)))
        ++start;
    qsizetype end = text.size();
    qsizetype equals = -1;
    bool inText = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) == '\\')
            ++i;
        else if (text.at(i) == '"')
            inText = !inText;
        else if (text.at(i) == '=' && !inText && equals < 0)
            equals = i;
        else if (text.at(i) == ';' && !inText) {
            end = i;
            break;
        }
    }
    RawMeaning m;
    const QByteArray line = text.mid(start, end - start);
    if (line.startsWith('[')) {
        const qsizetype close = line.indexOf(']');
        m.kind = RawMeaning::Section;
        m.name = line.mid(1, (close < 0 ? line.size() : close) - 1).trimmed();
    } else if (!line.isEmpty() && equals >= 0) {
        m.kind = RawMeaning::Key;
        m.name = text.mid(start, equals - start).trimmed();
        m.value = text.mid(equals + 1, end - equals - 1);
    }
    return m;
}

// A name as the file spells it: "%XX" and "%UXXXX" for one character, a backslash for "/".
QString nameOf(const QByteArray &spelt)
{
    const QString s = QString::fromUtf8(spelt);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            continue;
        }
        const int digits = s.mid(i + 1, 1) == QLatin1String("U") ? 4 : 2;
        const qsizetype from = i + 1 + (digits == 4 ? 1 : 0);
        const QString hex = s.mid(from, digits);
        bool ok = s.at(i) == QLatin1Char('%') && hex.size() == digits;
        for (const QChar c : hex)
            ok = ok && c.unicode() < 0x80 && QByteArrayView("0123456789abcdefABCDEF").contains(char(c.unicode()));
        if (!ok) {
            out += s.at(i);
            continue;
        }
        out += QChar(char16_t(hex.toUInt(nullptr, 16)));
        i = from + digits - 1;
    }
    return out;
}

// A section's key prefix: "" for "general", "Name/" otherwise.
QString prefixOf(const QByteArray &spelt)
{
    if (spelt.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (spelt.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(spelt.mid(1)) + QLatin1Char('/');
    return nameOf(spelt) + QLatin1Char('/');
}

// Whether a value stands for no value: "@Invalid()" alone, not in a list (escapes, quotes and a
// comma outside them as a value is written).
bool isNoValue(const QByteArray &value)
{
    QByteArray out;
    bool inText = false;
    bool quoted = false;
    qsizetype i = 0;
    while (i < value.size() && (value.at(i) == ' ' || value.at(i) == '\t'))
        ++i;
    for (; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c == ',' && !inText)
            return false;
        if (c == '"') {
            inText = !inText;
            quoted = true;
        } else if (c == '\\' && i + 1 < value.size()) {
            const char e = value.at(++i);
            const QByteArray plain("abfnrtv\"?'\\");
            const QByteArray meant("\a\b\f\n\r\t\v\"?'\\");
            if (plain.contains(e)) {
                out += meant.at(plain.indexOf(e));
            } else if (e == 'x' && i + 1 < value.size() && isxdigit(uchar(value.at(i + 1)))) {
                uint v = 0;
                while (i + 1 < value.size() && isxdigit(uchar(value.at(i + 1))))
                    v = (v << 4) + QByteArray(1, value.at(++i)).toUInt(nullptr, 16);
                out += v == uint(uchar(v)) ? QByteArray(1, char(v)) : QByteArray("\x01\x01");
            } else if (e >= '0' && e <= '7') {
                uint v = uint(e - '0');
                while (i + 1 < value.size() && value.at(i + 1) >= '0' && value.at(i + 1) <= '7')
                    v = (v << 3) + uint(value.at(++i) - '0');
                out += v == uint(uchar(v)) ? QByteArray(1, char(v)) : QByteArray("\x01\x01");
            } else if (e == '\r' && i + 1 < value.size() && value.at(i + 1) == '\n') {
                ++i;
            }
        } else if (c != '\\') {
            out += c;
        }
    }
    if (!quoted)
        while (out.endsWith(' ') || out.endsWith('\t'))
            out.chop(1);
    return out == "@Invalid()";
}

// What this target finds in the bytes: whether they mark a file in UTF-16 or UTF-32 (a
// byte-order mark, a NUL byte beside a line end or in a key's or a section's name), the lines
// whose quote is left open, and the section lines lost to theirs: an open line that, its quotes
// removed, reads as a section line for another section than the one the lines after it fall in.
// Such a section is told with the keys under it, up to the next section line, that the file
// gives no value anywhere else; the open lines among them are not told apart.
struct LostSection
{
    int line = 0;
    int lastLine = 0;
    QString section; // as a key prefix
    QStringList keys;
};

struct Found
{
    bool marked = false;
    QList<int> open;
    QList<LostSection> lost;
};

Found foundIn(const QByteArray &bytes)
{
    Found found;
    found.marked = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
                   || bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4));
    for (qsizetype i = 0; i < bytes.size(); ++i)
        found.marked = found.marked
                       || ((bytes.at(i) == '\r' || bytes.at(i) == '\n')
                           && ((i > 0 && bytes.at(i - 1) == '\0') || (i + 1 < bytes.size() && bytes.at(i + 1) == '\0')));
    QString section;
    QSet<QString> valued;
    QList<QStringList> under;
    bool inLost = false;
    for (const RawEntry &e : rawEntriesOf(bytes)) {
        const RawMeaning m = rawMeaningOf(e.text);
        found.marked = found.marked || (m.kind != RawMeaning::None && m.name.contains('\0'));
        if (e.open)
            found.open << e.line;
        if (m.kind == RawMeaning::Section) {
            section = prefixOf(m.name);
            inLost = false;
        }
        if (e.open) {
            const RawMeaning meant = rawMeaningOf(QByteArray(e.text).replace('"', QByteArray()));
            if (meant.kind == RawMeaning::Section && prefixOf(meant.name) != section) {
                found.lost.append(LostSection{e.line, e.line, prefixOf(meant.name), {}});
                under.append(QStringList());
                inLost = true;
            }
        }
        if (inLost)
            found.lost.last().lastLine = e.lastLine;
        if (m.kind != RawMeaning::Key)
            continue;
        if (inLost && !under.last().contains(nameOf(m.name)))
            under.last() << nameOf(m.name);
        if (e.open)
            continue;
        if (isNoValue(m.value))
            valued.remove(section + nameOf(m.name));
        else
            valued.insert(section + nameOf(m.name));
    }
    for (qsizetype i = 0; i < found.lost.size(); ++i)
        for (const QString &name : std::as_const(under.at(i)))
            if (!valued.contains(found.lost.at(i).section + name))
                found.lost[i].keys << name;
    return found;
}

// The first ten of a list, then "...".
QString firstTen(const QStringList &items)
{
    QStringList shown = items.mid(0, 10);
    if (items.size() > 10)
        shown << QStringLiteral("...");
    return shown.join(QStringLiteral(", "));
}

// The start-up's box for the lines whose quote was left open: each lost section with its keys,
// then the other open lines (the first ten of them); the advice says what closing the quote of a
// section line brings back.
QString openQuoteBox(const QString &path, const Found &found)
{
    QStringList which;
    QList<int> open = found.open;
    for (const LostSection &lost : found.lost) {
        open.removeIf([&](int line) { return line >= lost.line && line <= lost.lastLine; });
        const QString name = lost.section.left(lost.section.size() - 1);
        const QString line = QString::number(lost.line);
        which << (lost.keys.isEmpty() ? LoadResText(3237).arg(line, name)
                                      : LoadResText(3236).arg(line, name, firstTen(lost.keys)));
    }
    QStringList numbers;
    for (int line : open)
        numbers << QString::number(line);
    if (open.size() == 1)
        which << LoadResText(3071).arg(open.first());
    else if (!open.isEmpty())
        which << LoadResText(3072).arg(firstTen(numbers));
    return LoadResText(3070) + kCrLf + QDir::toNativeSeparators(path) + kCrLf + which.join(kCrLf) + kCrLf + kCrLf
           + LoadResText(found.lost.isEmpty() ? 3073 : 3238);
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
    // A file in UTF-16 or UTF-32 is not read as text, nor written into; a mark says it is one
    // (a byte-order mark, a NUL byte by a line end or in a name), and nothing else does.
    const Found found = foundIn(input);
    const bool undecodable = SettingsStore::readFault() == SettingsStore::ReadFault::Undecodable;
    fuzzRequire(found.marked == undecodable, found.marked ? "a file marked as UTF-16 or UTF-32 was read as text"
                                                          : "a file not marked as UTF-16 or UTF-32 was not read");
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
        requireSame(found.open.isEmpty() ? QStringList() : QStringList{openQuoteBox(path, found)}, told,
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

/*
 * Reads the bytes of an INI file the way QSettings reads them, to learn which text values it holds
 * and where its reading would lose something. The bytes are split into lines, lines are joined
 * into entries wherever a backslash ends a line or a quote stays open, and each entry's text is
 * given a meaning: a section line, a key with its value, or nothing. The constructor first asks
 * encodingMarkOf whether the file looks like UTF-16 or UTF-32, or holds a NUL in a name; such a
 * file gives no values at all. Otherwise each key's value is unescaped into a text stored under
 * its section, and lines whose quote stays open to the line's end, and sections whose keys such a
 * quote files elsewhere, are recorded.
 */
#include "platform/SettingsReading.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>

namespace platform {

namespace {

// The UTF-8 byte-order mark, taken off the first line only.
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only called on a character isHex accepted, so anything not a digit or lower-case letter is an
// upper-case one.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// A key as QSettings spells it in the file: "%XX" and "%UXXXX" stand for one character, a
// backslash for the "/" of a key path.
QString unescapedKey(QByteArrayView key)
{
    // For example "a%20b\c" gives "a b/c", and "%U00e9" gives "é".
    const QString decoded = QString::fromUtf8(key);
    QString out;
    out.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar ch = decoded.at(i);
        if (ch == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        // A '%' that is the key's last character is kept as written.
        if (ch != QLatin1Char('%') || i == decoded.size() - 1) {
            out += ch;
            ++i;
            continue;
        }
        qsizetype firstDigit = i + 1;
        int digits = 2;
        if (decoded.at(firstDigit) == QLatin1Char('U')) {
            ++firstDigit;
            digits = 4;
        }
        // Too few characters left for the digits makes the escape bad.
        bool ok = firstDigit + digits <= decoded.size();
        char16_t code = 0;
        for (int d = 0; ok && d < digits; ++d) {
            const QChar c = decoded.at(firstDigit + d);
            // Checked below 0x80 before narrowing to char, so no other character can pass as a hex
            // digit after the narrowing.
            ok = c.unicode() < 0x80 && isHex(char(c.unicode()));
            if (ok)
                code = char16_t(code * 16 + hexValue(char(c.unicode())));
        }
        // Only the '%' is written; the characters after it are read again as ordinary ones, so
        // "%zz" stays "%zz".
        if (!ok) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        out += QChar(code);
        i = firstDigit + digits;
    }
    return out;
}

// Nothing at or below `limit` is cut: with "a" followed by an escaped tab, limit is 2 and the tab
// stays.
void chopTrailingBlanks(QString &s, qsizetype limit)
{
    while (s.size() > limit && (s.endsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char('\t'))))
        s.chop(1);
}

// A value in QSettings' escaping: quotes keep blanks and commas, a comma outside quotes makes a
// list, C escapes (\n, \x41, \101 ...) stand for their characters, a backslash before a line end
// continues the value, and any other escaped character is dropped with its backslash.
QStringList unescapedValue(QByteArrayView str, bool *isList)
{
    // Each pair is an escape letter and the character it stands for.
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'},  {'n', '\n'},  {'r', '\r'},  {'t', '\t'},
                                    {'v', '\v'}, {'"', '"'},  {'?', '?'},   {'\'', '\''}, {'\\', '\\'}};
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    QStringList items;
    QString current;
    bool inQuotes = false;
    bool quoted = false;
    *isList = false;
    qsizetype i = 0;
    const qsizetype n = str.size();
    const auto skipBlanks = [&] {
        while (i < n && (str.at(i) == ' ' || str.at(i) == '\t'))
            ++i;
    };
    // Blanks before the value are never part of it.
    skipBlanks();
    // The size of `current` below which trailing blanks are not cut: set after an escape or a
    // closing quote, zero at each new item.
    qsizetype chopLimit = 0;
    while (i < n) {
        const char c = str.at(i);
        if (c == '\\') {
            // A backslash as the last byte is dropped.
            if (++i >= n)
                break;
            const char e = str.at(i++);
            bool coded = false;
            for (const auto &code : codes) {
                if (e == code[0]) {
                    current += QLatin1Char(code[1]);
                    coded = true;
                    break;
                }
            }
            // "\x41" gives 'A'; every hex digit that follows is read, kept in 16 bits.
            if (!coded && e == 'x' && i < n && isHex(str.at(i))) {
                char16_t v = 0;
                while (i < n && isHex(str.at(i)))
                    v = char16_t((v << 4) + hexValue(str.at(i++)));
                current += QChar(v);
            } else if (!coded && e >= '0' && e <= '7') {
                char16_t v = char16_t(e - '0');
                while (i < n && str.at(i) >= '0' && str.at(i) <= '7')
                    v = char16_t((v << 3) + (str.at(i++) - '0'));
                current += QChar(v);
            } else if (!coded && (e == '\n' || e == '\r')) {
                if (i < n && (str.at(i) == '\n' || str.at(i) == '\r') && str.at(i) != e)
                    ++i;
            }
            // What an escape wrote is no trailing blank of the value.
            chopLimit = current.size();
        } else if (c == '"') {
            // The quote itself is dropped; a quoted item keeps its trailing blanks, so "\" a \""
            // gives " a ".
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = current.size();
            }
        } else if (c == ',' && !inQuotes) {
            // "a , b" gives "a" and "b", with isList set.
            if (!quoted)
                chopTrailingBlanks(current, chopLimit);
            *isList = true;
            items << current;
            current.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            // A comma inside quotes also comes here: j starts past it, so it goes into the run as
            // a character.
            qsizetype j = i + 1;
            while (j < n && str.at(j) != '\\' && str.at(j) != '"' && str.at(j) != ',')
                ++j;
            current += fromUtf8(str.sliced(i, j - i));
            i = j;
        }
    }
    // The last item is always added, so an empty value gives one empty item.
    if (!quoted)
        chopTrailingBlanks(current, chopLimit);
    items << current;
    return items;
}

// QSettings marks a value of another type with "@": a text of its own that begins with "@" is
// written "@@". nullopt for "@Invalid()", which stands for no value.
std::optional<QString> plainText(const QString &s)
{
    if (!s.startsWith(QLatin1Char('@')))
        return s;
    // "@@x" gives "@x".
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    if (s == QLatin1String("@Invalid()"))
        return std::nullopt;
    // "@String(abc)" gives "abc"; a value of any other "@" type is kept as written.
    for (const char *wrapper : {"@String(", "@ByteArray("}) {
        const QLatin1String w(wrapper);
        if (s.startsWith(w) && s.endsWith(QLatin1Char(')')))
            return s.mid(w.size(), s.size() - w.size() - 1);
    }
    return s;
}

// Line ends count as well, since an entry joined from several lines carries them.
bool isLeadingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// "a\r\nb\nc" gives ("a", "\r\n"), ("b", "\n") and ("c", ""); a file ending in a line end adds no
// empty line.
QList<SettingsReading::Line> SettingsReading::linesOf(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        // CR LF is one line end; a lone CR or LF is one too, so "\n\r" ends two lines.
        const qsizetype endLength = c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n' ? 2 : 1;
        lines.append(Line{bytes.mid(start, i - start), bytes.mid(i, endLength)});
        i += endLength - 1;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(Line{bytes.mid(start), QByteArray()});
    return lines;
}

QList<SettingsReading::Entry> SettingsReading::entriesOf(const QList<Line> &lines, Quotes quotes)
{
    QList<Entry> out;
    bool continues = false;
    bool inQuotes = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Lines are indexes from 0; only the first may hold the byte-order mark.
        const QByteArray text = n == 0 ? withoutByteOrderMark(lines.at(n).text) : lines.at(n).text;
        if (!continues) {
            // A new entry starts at this line with no lines counted yet; the count is raised just
            // below.
            out.append(Entry{n, 0, false, false});
            inQuotes = false;
        } else if (inQuotes) {
            out.last().quoteOverLines = true;
        }
        ++out.last().count;
        bool escapedBreak = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text.at(i);
            // A backslash escapes the next character, so an escaped quote does not open or close
            // one; a backslash as the line's last byte carries the entry on.
            if (c == '\\') {
                if (i == text.size() - 1) {
                    escapedBreak = true;
                    break;
                }
                ++i;
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == ';' && !inQuotes) {
                break;
            }
        }
        // With EndWithLine an open quote ends the entry at its line, flagged, and the next line
        // starts a new entry; with RunOverLines it carries on into the next line.
        if (quotes == Quotes::EndWithLine && inQuotes && !escapedBreak) {
            out.last().quoteOpenAtEnd = true;
            continues = false;
            continue;
        }
        continues = escapedBreak || inQuotes;
    }
    // Only RunOverLines can reach the file's end inside a quote.
    if (quotes == Quotes::RunOverLines && !out.isEmpty() && inQuotes)
        out.last().quoteOpenAtEnd = true;
    // The last line asked for another one that the file does not have.
    if (!out.isEmpty() && continues)
        out.last().runsOnAtEnd = true;
    return out;
}

QByteArray SettingsReading::withoutByteOrderMark(const QByteArray &firstLine)
{
    return firstLine.startsWith(kByteOrderMark) ? firstLine.mid(kByteOrderMark.size()) : firstLine;
}

namespace {

// The line (from 1) the byte at `pos` stands on, a CR LF ending one line.
int lineAt(const QByteArray &bytes, qsizetype pos)
{
    // CR LF counts once: its CR is passed over and its LF counts.
    int line = 1;
    for (qsizetype i = 0; i < pos && i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\n' || (c == '\r' && !(i + 1 < bytes.size() && bytes.at(i + 1) == '\n')))
            ++line;
    }
    return line;
}

} // namespace

SettingsReading::EncodingMark SettingsReading::encodingMarkOf(const QByteArray &bytes)
{
    EncodingMark mark;
    const auto starts = [&](const char *bom, qsizetype size) { return bytes.startsWith(QByteArrayView(bom, size)); };
    // A byte-order mark names it; UTF-32's little-endian mark begins as UTF-16's does.
    for (const auto &[bom, size, name] : {std::tuple{"\xFF\xFE\0\0", 4, "UTF-32LE"}, std::tuple{"\0\0\xFE\xFF", 4, "UTF-32BE"},
                                          std::tuple{"\xFF\xFE", 2, "UTF-16LE"}, std::tuple{"\xFE\xFF", 2, "UTF-16BE"}}) {
        // Checked in the list's order, so "\xFF\xFE\0\0" is named UTF-32LE before UTF-16LE is
        // tried.
        if (starts(bom, size)) {
            mark.found = true;
            mark.encoding = QLatin1String(name);
            mark.line = 1;
            return mark;
        }
    }
    // Without a mark: the line ends of such a file stand beside NUL bytes, in step with its
    // units ("\r\0\n\0" in UTF-16LE, "\0\0\0\n" in UTF-32BE). Any such line end marks the
    // file; the encoding is named where at least two of them show it, so that one stray NUL
    // that happens to stand in step is not taken for one.
    const qsizetype n = bytes.size();
    const auto zeros = [&](qsizetype from, int count) {
        for (qsizetype k = from; k < from + count; ++k)
            if (k < 0 || k >= n || bytes.at(k) != '\0')
                return false;
        return true;
    };
    const QStringList names{QStringLiteral("UTF-32LE"), QStringLiteral("UTF-32BE"), QStringLiteral("UTF-16LE"),
                            QStringLiteral("UTF-16BE")};
    int shown[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes.at(i) != '\r' && bytes.at(i) != '\n')
            continue;
        const bool before = zeros(i - 1, 1);
        const bool after = zeros(i + 1, 1);
        if (!before && !after)
            continue;
        if (!mark.found) {
            mark.found = true;
            // The line of the NUL beside the line end, counted as the bytes stand.
            mark.line = lineAt(bytes, before ? i - 1 : i + 1);
        }
        // Each layout matches the unit's position in the file: UTF-32LE "\n\0\0\0" at an offset
        // divisible by 4, UTF-32BE "\0\0\0\n" ending at offset 3 modulo 4, UTF-16LE "\n\0" at an
        // even offset, UTF-16BE "\0\n" at an odd one; UTF-32LE is tried first, as its line end
        // also looks like UTF-16LE.
        if (i % 4 == 0 && zeros(i + 1, 3))
            ++shown[0];
        else if (i % 4 == 3 && zeros(i - 3, 3))
            ++shown[1];
        else if (i % 2 == 0 && after)
            ++shown[2];
        else if (i % 2 == 1 && before)
            ++shown[3];
    }
    // On a tie the first in the names' order wins.
    const int most = int(std::max_element(std::begin(shown), std::end(shown)) - std::begin(shown));
    if (shown[most] >= 2)
        mark.encoding = names.at(most);
    // A name holds no NUL in any text this reading reads: such a file read as it stands would
    // be a file without keys.
    const QList<Line> lines = linesOf(bytes);
    for (const Entry &entry : entriesOf(lines, Quotes::EndWithLine)) {
        // Only entries before the line already found are looked at, so the line kept is the
        // earliest.
        if (mark.found && entry.firstLineNumber() >= mark.line)
            break;
        const QByteArray text = textOf(lines, entry);
        if (!text.contains('\0'))
            continue;
        const Meaning meaning = meaningOf(text);
        // A NUL in a value does not mark the file; only one in a key or a section name does.
        const bool inName = (meaning.kind == Meaning::Key && meaning.key.contains('\0'))
                            || (meaning.kind == Meaning::Section && meaning.section.contains(QChar(0)));
        if (inName) {
            mark.found = true;
            mark.line = entry.firstLineNumber();
            break;
        }
    }
    return mark;
}

// The text after '[' up to ']', or up to the end when there is no ']'; "[ Colors ]" gives
// "Colors/", "[General]" gives the top level (empty) and "[%General]" gives "General/".
QString SettingsReading::sectionOf(QByteArrayView header)
{
    qsizetype close = header.indexOf(']');
    if (close < 0)
        close = header.size();
    const QByteArrayView name = header.sliced(1, close - 1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + QLatin1Char('/');
    return unescapedKey(name) + QLatin1Char('/');
}

SettingsReading::Meaning SettingsReading::meaningOf(QByteArrayView text)
{
    qsizetype start = 0;
    while (start < text.size() && isLeadingSpace(text.at(start)))
        ++start;
    // The entry's end (a comment after it left out) and its first "=", as QSettings finds
    // them: outside quotes, and not escaped.
    qsizetype end = text.size();
    qsizetype equals = -1;
    bool inQuotes = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char c = text.at(i);
        // The escaped character is skipped, so "\=" or "\;" neither splits the key nor starts a
        // comment.
        if (c == '\\') {
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '=' && !inQuotes && equals < 0) {
            equals = i;
        } else if (c == ';' && !inQuotes) {
            end = i;
            break;
        }
    }
    Meaning meaning;
    const QByteArrayView line = text.sliced(start, end - start);
    // A blank line or a comment has no meaning; the default kind is kept.
    if (line.isEmpty())
        return meaning;
    // A line that begins with '[' is a section even when it holds '='.
    if (line.startsWith('[')) {
        meaning.kind = Meaning::Section;
        meaning.section = sectionOf(line);
    } else if (equals >= 0) {
        meaning.kind = Meaning::Key;
        // The value is not trimmed here; unescapedValue skips its leading blanks.
        meaning.key = text.sliced(start, equals - start).trimmed();
        meaning.name = unescapedKey(meaning.key);
        meaning.value = text.sliced(equals + 1, end - equals - 1);
    }
    return meaning;
}

// The line ends between the entry's lines are kept and none after the last, so a continued value
// still holds the backslash and line end that unescapedValue drops.
QByteArray SettingsReading::textOf(const QList<Line> &lines, const Entry &entry)
{
    QByteArray text;
    for (qsizetype n = entry.first; n < entry.first + entry.count; ++n) {
        text += n == 0 ? withoutByteOrderMark(lines.at(n).text) : lines.at(n).text;
        if (n + 1 < entry.first + entry.count)
            text += lines.at(n).end;
    }
    return text;
}

SettingsReading::SettingsReading(const QByteArray &bytes)
{
    // A file read as UTF-16, UTF-32 or with a NUL in a name gives no values.
    m_mark = encodingMarkOf(bytes);
    if (m_mark.found)
        return;
    const QList<Line> lines = linesOf(bytes);
    QString section;
    // The keys under each section line lost to its quote, as written.
    QList<QStringList> lostKeys;
    bool inLost = false;
    for (const Entry &entry : entriesOf(lines, Quotes::EndWithLine)) {
        if (entry.quoteOpenAtEnd)
            m_openQuoteLines << entry.firstLineNumber();
        const QByteArray text = textOf(lines, entry);
        const Meaning meaning = meaningOf(text);
        if (meaning.kind == Meaning::Section) {
            section = meaning.section;
            inLost = false;
        }
        if (entry.quoteOpenAtEnd) {
            // The line as it was meant: its quote closed, or never typed.
            const Meaning meant = meaningOf(QByteArray(text).replace('"', QByteArray()));
            // The keys below such a line, up to the next section line, are filed under a section
            // other than the one meant.
            if (meant.kind == Meaning::Section && meant.section != section) {
                LostSection lost;
                lost.line = entry.firstLineNumber();
                lost.section = meant.section;
                m_lostSections.append(lost);
                lostKeys.append(QStringList());
                inLost = true;
            }
        }
        // entry.first counts from 0, so first + count is the number from 1 of the entry's last
        // line.
        if (inLost)
            m_lostSections.last().lastLine = int(entry.first + entry.count);
        if (meaning.kind != Meaning::Key)
            continue;
        // Each name is listed once for the section, the name of a line cut at its open quote
        // included.
        if (inLost && !lostKeys.last().contains(meaning.name))
            lostKeys.last() << meaning.name;
        // A line cut at its open quote gives no value.
        if (entry.quoteOpenAtEnd)
            continue;
        const QString key = section + meaning.name;
        bool isList = false;
        const QStringList items = unescapedValue(meaning.value, &isList);
        QStringList texts;
        for (const QString &item : items) {
            const std::optional<QString> t = plainText(item);
            // A lone "@Invalid()" removes the key, so an earlier entry for it does not stand;
            // inside a list it is an empty item, so "a, @Invalid()" gives "a,".
            if (!t && !isList) {
                m_values.remove(key);
                break;
            }
            texts << t.value_or(QString());
        }
        // texts is empty only when its one item was "@Invalid()".
        if (!texts.isEmpty())
            m_values.insert(key, texts.join(QLatin1Char(',')));
    }
    // A lost name is reported only if no entry gave its intended key a value elsewhere in the
    // file.
    for (qsizetype i = 0; i < m_lostSections.size(); ++i) {
        LostSection &lost = m_lostSections[i];
        for (const QString &name : std::as_const(lostKeys.at(i)))
            if (!m_values.contains(lost.section + name))
                lost.keys << name;
    }
}

} // namespace platform

#include "platform/SettingsReading.h"

#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace platform {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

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
        bool ok = firstDigit + digits <= decoded.size();
        char16_t code = 0;
        for (int d = 0; ok && d < digits; ++d) {
            const QChar c = decoded.at(firstDigit + d);
            ok = c.unicode() < 0x80 && isHex(char(c.unicode()));
            if (ok)
                code = char16_t(code * 16 + hexValue(char(c.unicode())));
        }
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
    skipBlanks();
    qsizetype chopLimit = 0;
    while (i < n) {
        const char c = str.at(i);
        if (c == '\\') {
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
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = current.size();
            }
        } else if (c == ',' && !inQuotes) {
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
            qsizetype j = i + 1;
            while (j < n && str.at(j) != '\\' && str.at(j) != '"' && str.at(j) != ',')
                ++j;
            current += fromUtf8(str.sliced(i, j - i));
            i = j;
        }
    }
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
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    if (s == QLatin1String("@Invalid()"))
        return std::nullopt;
    for (const char *wrapper : {"@String(", "@ByteArray("}) {
        const QLatin1String w(wrapper);
        if (s.startsWith(w) && s.endsWith(QLatin1Char(')')))
            return s.mid(w.size(), s.size() - w.size() - 1);
    }
    return s;
}

bool isLeadingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

QList<SettingsReading::Line> SettingsReading::linesOf(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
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
        const QByteArray text = n == 0 ? withoutByteOrderMark(lines.at(n).text) : lines.at(n).text;
        if (!continues) {
            out.append(Entry{n, 0, false, false});
            inQuotes = false;
        } else if (inQuotes) {
            out.last().quoteOverLines = true;
        }
        ++out.last().count;
        bool escapedBreak = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text.at(i);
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
        if (quotes == Quotes::EndWithLine && inQuotes && !escapedBreak) {
            out.last().quoteOpenAtEnd = true;
            continues = false;
            continue;
        }
        continues = escapedBreak || inQuotes;
    }
    if (quotes == Quotes::RunOverLines && !out.isEmpty() && inQuotes)
        out.last().quoteOpenAtEnd = true;
    if (!out.isEmpty() && continues)
        out.last().runsOnAtEnd = true;
    return out;
}

QByteArray SettingsReading::withoutByteOrderMark(const QByteArray &firstLine)
{
    return firstLine.startsWith(kByteOrderMark) ? firstLine.mid(kByteOrderMark.size()) : firstLine;
}

QString SettingsReading::foreignEncoding(const QByteArray &bytes)
{
    const auto starts = [&](const char *mark, qsizetype size) { return bytes.startsWith(QByteArrayView(mark, size)); };
    // A byte-order mark names it; UTF-32's little-endian mark begins as UTF-16's does.
    if (starts("\xFF\xFE\0\0", 4))
        return QStringLiteral("UTF-32LE");
    if (starts("\0\0\xFE\xFF", 4))
        return QStringLiteral("UTF-32BE");
    if (starts("\xFF\xFE", 2))
        return QStringLiteral("UTF-16LE");
    if (starts("\xFE\xFF", 2))
        return QStringLiteral("UTF-16BE");
    // Without a mark: the program's keys, values and line ends are ASCII, which such a file
    // holds as a byte beside zero bytes. The units that are not zero throughout decide, by
    // the most of them, so that a stray NUL of a hand edit keeps a file read as it stands.
    const auto mostly = [&](int unit, auto pattern) {
        qsizetype units = 0;
        qsizetype matching = 0;
        for (qsizetype i = 0; i + unit <= bytes.size(); i += unit) {
            const uchar *u = reinterpret_cast<const uchar *>(bytes.constData() + i);
            bool zero = true;
            for (int b = 0; b < unit; ++b)
                zero = zero && u[b] == 0;
            if (zero)
                continue;
            ++units;
            if (pattern(u))
                ++matching;
        }
        return units > 0 && matching * 2 > units;
    };
    if (mostly(4, [](const uchar *u) { return u[2] == 0 && u[3] == 0; }))
        return QStringLiteral("UTF-32LE");
    if (mostly(4, [](const uchar *u) { return u[0] == 0 && u[1] == 0; }))
        return QStringLiteral("UTF-32BE");
    if (mostly(2, [](const uchar *u) { return u[1] == 0; }))
        return QStringLiteral("UTF-16LE");
    if (mostly(2, [](const uchar *u) { return u[0] == 0; }))
        return QStringLiteral("UTF-16BE");
    return QString();
}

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
    if (line.isEmpty())
        return meaning;
    if (line.startsWith('[')) {
        meaning.kind = Meaning::Section;
        meaning.section = sectionOf(line);
    } else if (equals >= 0) {
        meaning.kind = Meaning::Key;
        meaning.key = text.sliced(start, equals - start).trimmed();
        meaning.name = unescapedKey(meaning.key);
        meaning.value = text.sliced(equals + 1, end - equals - 1);
    }
    return meaning;
}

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
    const QList<Line> lines = linesOf(bytes);
    QString section;
    for (const Entry &entry : entriesOf(lines, Quotes::EndWithLine)) {
        if (entry.quoteOpenAtEnd)
            m_openQuoteLines << entry.firstLineNumber();
        const QByteArray text = textOf(lines, entry);
        const Meaning meaning = meaningOf(text);
        if (meaning.kind == Meaning::Section)
            section = meaning.section;
        if (meaning.kind != Meaning::Key || entry.quoteOpenAtEnd)
            continue;
        const QString key = section + meaning.name;
        bool isList = false;
        const QStringList items = unescapedValue(meaning.value, &isList);
        QStringList texts;
        for (const QString &item : items) {
            const std::optional<QString> t = plainText(item);
            if (!t && !isList) {
                m_values.remove(key);
                break;
            }
            texts << t.value_or(QString());
        }
        if (!texts.isEmpty())
            m_values.insert(key, texts.join(QLatin1Char(',')));
    }
}

} // namespace platform

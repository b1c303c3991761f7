#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {

// The settings file as the program reads it, the one reading of it: the start-up's keys, the
// windows' keys and the check of every write all come from here. The syntax is the INI form
// QSettings writes: "[section]" lines, keys and values in its escaping, a backslash at a line's
// end continuing the line, ";" starting a comment outside quotes, a UTF-8 byte-order mark
// before the first line. A key given twice reads as its later line says.
//
// One thing differs from QSettings on purpose: a quote that its line leaves open ends with the
// line. QSettings would read every line after it as part of that entry, up to the next quote
// or to the end, so one slip of a hand edit silently took the port and the language with it.
// Here that entry alone is not read and its line is named; the lines after it read as they
// stand. A section line whose quote is left open opens another section than it means, so the
// keys under it are not read as its own: such a line is named with those keys (lostSections()).
//
// A file in UTF-16 or UTF-32 is not read at all: see encodingMarkOf().
class SettingsReading
{
public:
    explicit SettingsReading(const QByteArray &bytes = QByteArray());

    // By full key ("Settings/PortNo"): the value's text, a list's items joined by commas.
    const QMap<QString, QString> &values() const { return m_values; }
    // The lines (counted from 1) whose entries were not read for a quote left open.
    const QList<int> &openQuoteLines() const { return m_openQuoteLines; }

    // A section line of openQuoteLines() that, its quote closed, opens another section than
    // the one it opens now: the keys under it, up to the next section line, do not read as
    // that section's. `keys` are those of them the reading holds nowhere else in the section,
    // which take their defaults, as written, once each, in the file's order.
    struct LostSection
    {
        int line = 0;
        int lastLine = 0; // of the lines under it, up to the next section line
        QString section;  // as it is meant, a key prefix ("Settings/")
        QStringList keys;
    };
    const QList<LostSection> &lostSections() const { return m_lostSections; }

    // What marks a file as written in UTF-16 or UTF-32, so that it is told and never written:
    // a byte-order mark, or a NUL byte beside a line end or in a key's or a section's name,
    // wherever it stands. How much of the file is ASCII decides nothing: a long comment in
    // Japanese outnumbers the keys. `encoding` names what the marks show ("UTF-16LE"); it is
    // empty where they show no encoding for certain (a NUL in a name alone, a NUL beside a line
    // end out of step with any), and `line` then names the line of the first such NUL.
    struct EncodingMark
    {
        bool found = false;
        QString encoding;
        int line = 0;
    };
    static EncodingMark encodingMarkOf(const QByteArray &bytes);
    // The file's mark, if it has one: then the reading holds no key, and the file is not
    // readable (never a file without keys).
    const EncodingMark &encodingMark() const { return m_mark; }
    bool readable() const { return !m_mark.found; }

    // One line of the file: its bytes and the line end that followed them (CR LF, LF or CR
    // alone, as QSettings takes each; empty for a last line without one).
    struct Line
    {
        QByteArray text;
        QByteArray end;
    };
    static QList<Line> linesOf(const QByteArray &bytes);

    // Lines that belong together: a backslash at a line's end joins the next line; a quote left
    // open at a line's end joins the following lines too where QSettings' own reading is asked
    // for (RunOverLines), but nothing where the program's is (EndWithLine).
    enum class Quotes { EndWithLine, RunOverLines };
    struct Entry
    {
        qsizetype first = 0; // index of its first line
        qsizetype count = 0;
        bool quoteOverLines = false; // lines joined inside a quote (RunOverLines only)
        bool quoteOpenAtEnd = false; // a quote still open after its last line
        bool runsOnAtEnd = false;    // the file ends inside it: a line put after it joins it
        int firstLineNumber() const { return int(first) + 1; }
    };
    static QList<Entry> entriesOf(const QList<Line> &lines, Quotes quotes);

    // The section a "[...]" line opens, as a key prefix ("Settings/"); the first line's text
    // without its byte-order mark.
    static QString sectionOf(QByteArrayView header);
    static QByteArray withoutByteOrderMark(const QByteArray &firstLine);

    // What an entry's text (its lines joined, the byte-order mark left out) is to the reading:
    // a section line, a key with its value, or nothing (blank, a comment, no "="). The store
    // judges the file's lines by this too, so that a line goes where the next read finds it.
    struct Meaning
    {
        enum Kind { Nothing, Section, Key } kind = Nothing;
        QString section;       // Section: the key prefix it opens ("Settings/")
        QByteArrayView key;    // Key: as written, trimmed, still escaped
        QString name;          // Key: as read, its escaping undone
        QByteArrayView value;  // Key: as written after the "=", a comment left out
    };
    static Meaning meaningOf(QByteArrayView text);
    // An entry's lines joined as the reading joins them, the byte-order mark left out.
    static QByteArray textOf(const QList<Line> &lines, const Entry &entry);

private:
    QMap<QString, QString> m_values;
    QList<int> m_openQuoteLines;
    QList<LostSection> m_lostSections;
    EncodingMark m_mark;
};

} // namespace platform

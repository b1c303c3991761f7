#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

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
// stand.
class SettingsReading
{
public:
    explicit SettingsReading(const QByteArray &bytes = QByteArray());

    // By full key ("Settings/PortNo"): the value's text, a list's items joined by commas.
    const QMap<QString, QString> &values() const { return m_values; }
    // The lines (counted from 1) whose entries were not read for a quote left open.
    const QList<int> &openQuoteLines() const { return m_openQuoteLines; }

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

    // The encoding of a file written in one whose text is not the bytes of its characters as
    // this reading takes them (UTF-16 or UTF-32, with a byte-order mark or without): its name,
    // such as "UTF-16LE"; empty for a file this reading reads. Such a file is read as no
    // settings, and never written into.
    static QString foreignEncoding(const QByteArray &bytes);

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
};

} // namespace platform

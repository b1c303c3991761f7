#pragma once

#include <QHash>
#include <QString>

namespace platform {

// Reads the system's item files: items separated by commas or line ends, texts in double
// quotes, bare numbers, taken item by item across line ends. No file of the system holds a
// blank line among its records: one that a record follows is damaged on its own line (blank
// lines after the last record are an editor's and read as the end). A read past the end, a value
// that does not fit or a last line without its line end (the file was cut short, perhaps
// inside its last number) marks the reader failed; callers check ok() once at the end, so a
// damaged file is a failed read, never a crash.
class ItemReader
{
public:
    // False when the file cannot be read, is larger than any text file of the system
    // (tooLarge(): the file is there but is not one of ours) or is no regular file
    // (notRegular(): a named pipe, a device or a folder, refused without reading).
    bool open(const QString &path);
    bool tooLarge() const { return m_tooLarge; }
    bool notRegular() const { return m_notRegular; }
    void setText(const QString &text);

    // The program's own lists, which it only reads, may come from an editor that leaves no line
    // end after the last item (or a Ctrl-Z right after it): their last line is then whole. Every
    // file the program writes ends each line, so there data that ends without one was cut.
    void allowUnendedLastLine() { m_unendedLastLineOk = true; }

    bool ok() const { return !m_failed; }
    // Nothing but blanks (space, tab) and line ends is left, and the last record ended its line;
    // anything else there is read as a record and refused at its line.
    bool atEnd() const;
    QString errorString() const { return m_error; }
    // Marks the reader failed (the first reason is kept); a reader of a file notes the line
    // for the operator's message (lastReadDamagedLine), also when the caller found it wrong.
    void fail(const QString &why);
    // The same for a value the caller found wrong after reading on: `line` is the line it stood on.
    void failAt(int line, const QString &why);
    // The line (from 1) of the last item read; after a failure, the line found damaged. The
    // operator's message names it.
    int line() const { return m_itemLine; }
    // After a failure: the file ends inside the line named, so it may have been cut short there
    // (not when that line holds a control character, which no cut leaves).
    bool cutShort() const { return m_cutShort; }

    // The record that follows fills a line of its own: the items read until the next
    // beginLine() must stand on one line, and the last of them must end it. A line with fewer
    // items fails as the next item would start another line; one with more, at the next
    // beginLine(). Without it, items are taken across line ends.
    void beginLine();
    // The items line `line` holds as it stands (commas outside quotes, plus one); 0 for a blank
    // line or one beyond the end.
    int itemsOnLine(int line) const;
    // The line the next record begins on (blank lines before it counted); 0 at the end.
    int nextRecordLine() const;

    // Counted rows. The heading or count on line `countLine` names how many rows follow (and,
    // with `items` above 0, how many items each holds); the reader names the damaged line
    // alike for every file:
    // - a blank line is damaged on its own line, wherever it stands (nextItem refuses it);
    // - the file ending where a row should begin, or a line shaped as the heading itself
    //   (the next heading of the same kind) standing where a row after the first should, is a
    //   row missing: the count's line; such a line where the first row should stand is one too
    //   many (the heading twice), damaged on its own line;
    // - the first row and the one after it both holding other than `items` items: the count's
    //   line, whose number of items is what is wrong.
    // Before each row: false once the reader has failed. A count of the file's sections, which
    // no line of its kind follows (`headingRepeats` false), is not compared with the lines.
    bool rowFollows(int countLine, int items = 0, bool headingRepeats = true);
    // After the rows named: a line shaped as the rows where they should have ended is a row
    // more than the count names, on the count's line. What follows is the caller's to read.
    void endOfRows(int countLine);
    // After the rows named, when nothing else belongs to the file: endOfRows, then the last row
    // holding more items fails on its line and anything else on its own line.
    void expectEndOfRows(int countLine);

    QString text();
    // A whole number within [min, max]; an empty item reads as 0.
    qint64 integer(qint64 min = -2147483648LL, qint64 max = 2147483647LL);
    double number();
    // The item as it stands, without telling text from number.
    QString raw(bool *quoted = nullptr);

private:
    bool nextItem(QString &item, bool &quoted);
    void skipBlanks();
    void failCut(const QString &why);
    // The first line at or after the reading position that holds an item, its start in
    // `start`; blankBefore is the first blank line met before it (0 when none). False at the end.
    bool nextContentLine(int &line, qsizetype &start, int &blankBefore) const;
    // The items of the line starting at `start` as they stand: 'q' a quoted item, 'n' a bare
    // number, 'b' anything else bare.
    QString shapeAt(qsizetype start) const;
    QString shapeOfLine(int line) const;
    qsizetype lineStart(int line) const;
    // Fails on the first blank line after the last item, else on `line`: the file ended where a
    // record should begin.
    void failAtEnd(int line, const QString &why);

    QString m_data;
    int m_pos = 0;
    bool m_atLineStart = true;
    int m_line = 1;         // the line m_pos is on
    int m_itemLine = 0;     // the line of the last item read
    bool m_inLine = false;  // reading a record of one line (beginLine)
    int m_lineItems = 0;    // items read of that record
    QHash<int, QString> m_rowShapes; // per count line, the shape of the first row read under it
    bool m_failed = false;
    bool m_cutShort = false;
    bool m_unendedLastLineOk = false;
    bool m_fromFile = false;
    bool m_tooLarge = false;
    bool m_notRegular = false;
    QString m_error;
};

} // namespace platform

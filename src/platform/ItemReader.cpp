#include "platform/ItemReader.h"

#include "platform/TextCodec.h"

#include <cmath>

namespace platform {

namespace {

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A control character other than a blank or a line end (a byte that did not decode arrives as
// U+001A): no editor leaves one, so a line holding one is damaged, not cut short.
bool isNoText(QChar c)
{
    return c.category() == QChar::Other_Control && !isBlank(c) && !isLineEnd(c);
}

} // namespace

bool ItemReader::open(const QString &path)
{
    QString text;
    QString error;
    const TextFileRead read = readSystemTextFile(path, text, &error);
    setText(text);
    if (read != TextFileRead::Ok) {
        // No line of a file not read is damaged: its reason is told instead.
        fail(error);
        m_tooLarge = read == TextFileRead::TooLarge;
        m_notRegular = read == TextFileRead::NotRegular;
        return false;
    }
    m_fromFile = true;
    return true;
}

void ItemReader::setText(const QString &text)
{
    m_data = text;
    m_pos = 0;
    m_atLineStart = true;
    m_line = 1;
    m_itemLine = 0;
    m_inLine = false;
    m_lineItems = 0;
    m_rowShapes.clear();
    m_failed = false;
    m_cutShort = false;
    m_fromFile = false;
    m_tooLarge = false;
    m_notRegular = false;
    m_error.clear();
}

void ItemReader::fail(const QString &why)
{
    failAt(m_itemLine, why);
}

void ItemReader::failAt(int line, const QString &why)
{
    if (m_failed)
        return;
    m_error = why;
    m_failed = true;
    // A file that ends before its first item is damaged on its first line.
    m_itemLine = line > 0 ? line : 1;
    if (m_fromFile)
        noteDamagedLine(m_itemLine, m_cutShort);
}

void ItemReader::failCut(const QString &why)
{
    if (m_failed)
        return;
    // The line the file ends inside: damaged rather than cut when it holds what is no text.
    int start = m_pos;
    while (start > 0 && !isLineEnd(m_data.at(start - 1)))
        --start;
    bool noText = false;
    for (int i = start; i < m_data.size() && !noText; ++i)
        noText = isNoText(m_data.at(i));
    m_cutShort = !noText;
    fail(why);
}

void ItemReader::beginLine()
{
    if (!m_failed && m_inLine && !m_atLineStart)
        fail(QStringLiteral("more items on line %1 than it should hold").arg(m_itemLine));
    m_inLine = true;
    m_lineItems = 0;
}

int ItemReader::nextRecordLine() const
{
    int next = 0;
    qsizetype start = 0;
    int blank = 0;
    if (!m_atLineStart || !nextContentLine(next, start, blank))
        return blank;
    return blank > 0 ? blank : next;
}

qsizetype ItemReader::lineStart(int line) const
{
    qsizetype i = 0;
    for (int at = 1; at < line && i < m_data.size(); ++i) {
        const QChar c = m_data.at(i);
        if (c == QLatin1Char('\r') && i + 1 < m_data.size() && m_data.at(i + 1) == QLatin1Char('\n'))
            ++i;
        if (isLineEnd(c))
            ++at;
    }
    return i;
}

QString ItemReader::shapeAt(qsizetype start) const
{
    // Each item: 'q' a quoted one, 'n' a bare number (a sign, digits, a point), 'b' anything
    // else bare (an empty item too).
    QString shape;
    QString item;
    bool quoted = false;
    bool any = false;
    const auto close = [&] {
        const QString t = item.trimmed();
        if (t.startsWith(QLatin1Char('"'))) {
            shape += QLatin1Char('q');
        } else {
            bool number = !t.isEmpty();
            for (qsizetype k = 0; k < t.size() && number; ++k) {
                const QChar c = t.at(k);
                number = c.isDigit() || c == QLatin1Char('.') || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && k == 0);
            }
            shape += number ? QLatin1Char('n') : QLatin1Char('b');
        }
        item.clear();
    };
    for (qsizetype i = start; i < m_data.size() && !isLineEnd(m_data.at(i)); ++i) {
        const QChar c = m_data.at(i);
        any = any || !isBlank(c);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted)
            close();
        else
            item += c;
    }
    if (!any)
        return QString();
    close();
    return shape;
}

QString ItemReader::shapeOfLine(int line) const
{
    return shapeAt(lineStart(line));
}

int ItemReader::itemsOnLine(int line) const
{
    return int(shapeOfLine(line).size());
}

bool ItemReader::nextContentLine(int &line, qsizetype &start, int &blankBefore) const
{
    blankBefore = 0;
    qsizetype i = m_pos;
    int at = m_line;
    if (!m_atLineStart) {
        // The rest of the current line is no line of its own.
        while (i < m_data.size() && !isLineEnd(m_data.at(i)))
            ++i;
        if (i >= m_data.size())
            return false;
        if (m_data.at(i) == QLatin1Char('\r') && i + 1 < m_data.size() && m_data.at(i + 1) == QLatin1Char('\n'))
            ++i;
        ++i;
        ++at;
    }
    while (i < m_data.size()) {
        qsizetype j = i;
        while (j < m_data.size() && isBlank(m_data.at(j)))
            ++j;
        if (j < m_data.size() && !isLineEnd(m_data.at(j))) {
            line = at;
            start = i;
            return true;
        }
        if (j >= m_data.size())
            return false;
        if (blankBefore == 0)
            blankBefore = at;
        if (m_data.at(j) == QLatin1Char('\r') && j + 1 < m_data.size() && m_data.at(j + 1) == QLatin1Char('\n'))
            ++j;
        i = j + 1;
        ++at;
    }
    return false;
}

void ItemReader::failAtEnd(int line, const QString &why)
{
    int next = 0;
    qsizetype start = 0;
    int blank = 0;
    // Blank lines after the last record, before the end: the first stands where the record
    // should, left blank.
    if (m_atLineStart && !nextContentLine(next, start, blank) && blank > 0)
        failAt(blank, QStringLiteral("line %1 is blank").arg(blank));
    else
        failAt(line, why);
}

bool ItemReader::rowFollows(int countLine, int items, bool headingRepeats)
{
    if (m_failed)
        return false;
    int next = 0;
    qsizetype start = 0;
    int blank = 0;
    if (!m_atLineStart || !nextContentLine(next, start, blank)) {
        if (m_atLineStart) // else the next beginLine refuses what stands after the last item
            failAtEnd(countLine, QStringLiteral("fewer rows than the count on line %1 names").arg(countLine));
        return !m_failed;
    }
    if (blank > 0) {
        failAt(blank, QStringLiteral("line %1 is blank").arg(blank));
        return false;
    }
    const QString shape = shapeAt(start);
    const QString heading = shapeOfLine(countLine);
    const auto known = m_rowShapes.constFind(countLine);
    const bool first = known == m_rowShapes.constEnd();
    // A line shaped as the heading where the first row should stand is a line too many (the
    // heading twice); where a later row should, it is the next heading of the same kind: the
    // rows ended early.
    if (first && shape == heading && headingRepeats) {
        failAt(next, QStringLiteral("line %1 is like line %2, where its first row belongs").arg(next).arg(countLine));
        return false;
    }
    if (!first && headingRepeats && shape == heading && shape != *known) {
        failAt(countLine, QStringLiteral("fewer rows than the count on line %1 names").arg(countLine));
        return false;
    }
    if (first && items > 0 && shape.size() != items) {
        // The first row and the one after it alike: the count of items is what is wrong.
        ItemReader ahead = *this;
        ahead.m_pos = start;
        ahead.m_line = next;
        ahead.m_atLineStart = false;
        int after = 0;
        qsizetype afterStart = 0;
        int afterBlank = 0;
        if (ahead.nextContentLine(after, afterStart, afterBlank) && afterBlank == 0
            && shapeAt(afterStart).size() == shape.size()) {
            failAt(countLine, QStringLiteral("the rows hold other than the %1 items line %2 names").arg(items).arg(countLine));
            return false;
        }
    }
    m_rowShapes.insert(countLine, shape);
    return true;
}

void ItemReader::endOfRows(int countLine)
{
    if (m_failed)
        return;
    if (m_inLine && !m_atLineStart) {
        beginLine(); // fails on more items in the last row
        return;
    }
    int next = 0;
    qsizetype start = 0;
    int blank = 0;
    if (!nextContentLine(next, start, blank) || blank > 0)
        return; // the end, or a blank line the next read refuses on its own line
    const QString shape = shapeAt(start);
    // A line of as many items as the rows, where they should have ended, or after a count of
    // none anything but the next heading: the count does not say how many rows follow.
    // (A line of the heading's items beginning as the heading does, a name where the rows begin
    // with a number, is the next heading however damaged, and is read as one.)
    const QString heading = shapeOfLine(countLine);
    const auto known = m_rowShapes.constFind(countLine);
    const bool headingLike = !heading.isEmpty() && shape.size() == heading.size() && shape.at(0) == heading.at(0)
                             && (known == m_rowShapes.constEnd() || known->at(0) != heading.at(0));
    const bool more = known == m_rowShapes.constEnd() ? true : shape.size() == known->size();
    if (more && !headingLike && shape != heading)
        failAt(countLine, QStringLiteral("more rows than the count on line %1 names").arg(countLine));
}

void ItemReader::expectEndOfRows(int countLine)
{
    endOfRows(countLine);
    if (m_failed || atEnd())
        return;
    int next = 0;
    qsizetype start = 0;
    int blank = 0;
    nextContentLine(next, start, blank);
    failAt(blank > 0 ? blank : next, QStringLiteral("line %1 after the rows the file names").arg(blank > 0 ? blank : next));
}

void ItemReader::skipBlanks()
{
    while (m_pos < m_data.size() && isBlank(m_data.at(m_pos)))
        ++m_pos;
}

bool ItemReader::atEnd() const
{
    // A record whose line has not ended (a comma after its last item) is not the end: the
    // next beginLine() refuses it.
    if (m_inLine && !m_atLineStart)
        return false;
    // Only blanks and line ends: a form feed, a full-width blank or a byte that did not decode
    // after the last record is damage (the file's one Ctrl-Z was taken off as it was decoded).
    for (int i = m_pos; i < m_data.size(); ++i) {
        const QChar c = m_data.at(i);
        if (!isBlank(c) && !isLineEnd(c))
            return false;
    }
    return true;
}

bool ItemReader::nextItem(QString &item, bool &quoted)
{
    item.clear();
    quoted = false;
    if (m_failed)
        return false;

    // A record of one line that ends before its last item: the item is not taken from the next.
    if (m_inLine && m_lineItems > 0 && m_atLineStart) {
        fail(QStringLiteral("line %1 holds fewer items than it should").arg(m_itemLine));
        return false;
    }
    if (m_atLineStart) {
        int next = 0;
        qsizetype start = 0;
        int blank = 0;
        if (!nextContentLine(next, start, blank)) {
            failAtEnd(m_itemLine, QStringLiteral("unexpected end of file after line %1").arg(m_itemLine));
            return false;
        }
        // The program writes no blank line, and no list holds one among its lines: one that
        // records follow stands where a record should, and is damaged on its own line.
        if (blank > 0) {
            failAt(blank, QStringLiteral("line %1 is blank").arg(blank));
            return false;
        }
        m_pos = start;
        m_line = next;
    }
    skipBlanks();
    if (!m_atLineStart && m_pos >= m_data.size()) {
        // The empty item after a final comma, with no line end after it: cut after the comma.
        m_itemLine = m_line;
        failCut(QStringLiteral("line %1 has no line end: the file is cut short").arg(m_itemLine));
        return false;
    }
    m_itemLine = m_line;
    ++m_lineItems;

    if (m_data.at(m_pos) == QLatin1Char('"')) {
        // A text ends on its line: the format has no escape for a line break and the program
        // writes none, so a text that runs on would carry its record over the lines after it.
        int close = m_pos + 1;
        while (close < m_data.size() && m_data.at(close) != QLatin1Char('"') && !isLineEnd(m_data.at(close)))
            ++close;
        if (close >= m_data.size() || m_data.at(close) != QLatin1Char('"')) {
            // A text still open at the end of the file is one the file was cut inside; one that
            // runs past its line is damaged on the line it opens on.
            const QString why = QStringLiteral("text not closed on line %1").arg(m_itemLine);
            if (close >= m_data.size())
                failCut(why);
            else
                fail(why);
            return false;
        }
        item = m_data.mid(m_pos + 1, close - m_pos - 1);
        quoted = true;
        m_pos = close + 1;
        skipBlanks();
    } else {
        const int start = m_pos;
        while (m_pos < m_data.size() && m_data.at(m_pos) != QLatin1Char(',')
               && !isLineEnd(m_data.at(m_pos)))
            ++m_pos;
        item = m_data.mid(start, m_pos - start).trimmed();
    }

    // The delimiter: a comma or a line end (CR LF counts once). Every line the program writes
    // ends with one, so data that ends without it was cut short, perhaps inside a number.
    m_atLineStart = false;
    if (m_pos >= m_data.size()) {
        if (m_unendedLastLineOk) {
            ++m_line;
            m_atLineStart = true;
            return true;
        }
        failCut(QStringLiteral("line %1 has no line end: the file is cut short").arg(m_itemLine));
        return false;
    }
    const QChar c = m_data.at(m_pos);
    if (c == QLatin1Char(',')) {
        ++m_pos;
    } else if (isLineEnd(c)) {
        ++m_pos;
        if (c == QLatin1Char('\r') && m_pos < m_data.size() && m_data.at(m_pos) == QLatin1Char('\n'))
            ++m_pos;
        ++m_line;
        m_atLineStart = true;
    } else {
        fail(QStringLiteral("text followed by other characters on line %1").arg(m_itemLine));
        return false;
    }
    return true;
}

QString ItemReader::raw(bool *quoted)
{
    QString item;
    bool q = false;
    nextItem(item, q);
    if (quoted)
        *quoted = q;
    return item;
}

QString ItemReader::text()
{
    QString item;
    bool quoted = false;
    nextItem(item, quoted);
    return item;
}

qint64 ItemReader::integer(qint64 min, qint64 max)
{
    QString item;
    bool quoted = false;
    if (!nextItem(item, quoted))
        return 0;
    if (item.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = item.toLongLong(&ok);
    if (!ok || v < min || v > max) {
        fail(QStringLiteral("not a whole number in range: ") + item);
        return 0;
    }
    return v;
}

double ItemReader::number()
{
    QString item;
    bool quoted = false;
    if (!nextItem(item, quoted))
        return 0;
    if (item.isEmpty())
        return 0;
    bool ok = false;
    const double v = item.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        fail(QStringLiteral("not a number: ") + item);
        return 0;
    }
    return v;
}

} // namespace platform

// The position file as the open and the verification read it (readPosiFileReported): a
// refused file leaves the image the window holds as it was and is told in one box naming the
// file; a file that reads holds, field by field, what the file's own items say, read here by the
// form apart from the program (each designation and type, each position's number and items by
// their column, a value with its sign, a comment with its blanks); as the open keeps it, it is
// written, read again and written again: both writes are the same bytes, and each read holds
// what was written, field by field.
#include "FuzzRun.h"

#include "core/Messages.h"
#include "platform/DialogScript.h"
#include "positions/PosiFileCommands.h"
#include "tables/CellEntry.h"

#include <optional>

namespace {

// What the image held before the read: not what any input reads as.
PosiFileImage standingImage()
{
    PosiFileImage image;
    for (int a = 0; a < 4; ++a) {
        image.dev[a] = QStringLiteral("standing %1").arg(a);
        image.newOld[a] = QStringLiteral("OLD");
    }
    for (int no : {7, 500}) {
        PosiFileLine line;
        line.no = no;
        for (int c = 0; c < kPosiFileItems; ++c)
            line.items[c] = c == kPosiFileItems - 1 ? QVariant(QStringLiteral("standing")) : QVariant(double(no + c));
        image.lines << line;
    }
    return image;
}

// What the open keeps of the file and the save writes again: comments without what the file
// cannot hold, a double quote among it (the open cleans them and says so); designations
// likewise, as the headings show them; the type of each axis as the actuator's new-type flag
// ("NEW" sets it).
void cleanAsTheOpen(PosiFileImage &image)
{
    for (int a = 0; a < 4; ++a)
        image.newOld[a] = positions::posiFileTypeItem(image.dev[a], positions::isUnusedDesignation(image.dev[a]),
                                                      image.newOld[a] == QLatin1String("NEW"));
    for (PosiFileLine &line : image.lines) {
        QVariant &comment = line.items[kPosiFileItems - 1];
        if (tables::commentNeedsCleaning(comment.toString()))
            comment = tables::cleanComment(comment.toString());
    }
    for (QString &dev : image.dev)
        if (tables::commentNeedsCleaning(dev))
            dev = tables::cleanComment(dev);
}

// The first field in which two images differ, named; empty when every field is alike: each
// designation and type, each position's number and its twenty items, the comment among them.
// Whether the image came in the earlier layout is no field of the file.
QString differingField(const PosiFileImage &a, const PosiFileImage &b)
{
    for (int i = 0; i < 4; ++i) {
        if (a.dev[i] != b.dev[i])
            return QStringLiteral("designation %1: [%2] then [%3]").arg(i + 1).arg(a.dev[i], b.dev[i]);
        if (a.newOld[i] != b.newOld[i])
            return QStringLiteral("type %1: [%2] then [%3]").arg(i + 1).arg(a.newOld[i], b.newOld[i]);
    }
    if (a.lines.size() != b.lines.size())
        return QStringLiteral("%1 positions, then %2").arg(a.lines.size()).arg(b.lines.size());
    for (qsizetype n = 0; n < a.lines.size(); ++n) {
        const PosiFileLine &x = a.lines.at(n);
        const PosiFileLine &y = b.lines.at(n);
        if (x.no != y.no)
            return QStringLiteral("line %1: position %2, then %3").arg(n).arg(x.no).arg(y.no);
        for (int c = 0; c < kPosiFileItems; ++c)
            if (x.items[c] != y.items[c])
                return QStringLiteral("position %1, item %2: [%3] then [%4]")
                    .arg(x.no)
                    .arg(c + 2)
                    .arg(x.items[c].toString(), y.items[c].toString());
    }
    return QString();
}

bool sameImage(const PosiFileImage &a, const PosiFileImage &b)
{
    return a.earlierLayout == b.earlierLayout && differingField(a, b).isEmpty();
}

QString describe(const PosiFileImage &image)
{
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << image.dev[i] + QLatin1Char('/') + image.newOld[i];
    for (const PosiFileLine &line : image.lines) {
        QStringList items{QString::number(line.no)};
        for (const QVariant &item : line.items)
            items << item.toString();
        out << items.join(QLatin1Char(','));
    }
    return out.join(QLatin1Char('\n'));
}

// The image the file's items say, by the form: the header, four designations (items taken
// across line ends), a line of four types unless none of them is "NEW" or "OLD" (the earlier
// layout, whose position lines follow the designations and whose types are all "OLD"), then a
// line of 21 items a position: its number (digits, blanks around them), nineteen numbers each
// with its sign, and the comment as it stands. An empty text when the form reads the file so;
// else where it does not.
QString imageOfForm(const QByteArray &bytes, PosiFileImage &image)
{
    const std::optional<QList<FormItem>> items = formItems(bytes);
    if (!items)
        return QStringLiteral("a text the form does not close");
    if (items->size() < 5 || items->first().text != QLatin1String("QZ-K4"))
        return QStringLiteral("no header and four designations");
    for (int a = 0; a < 4; ++a)
        image.dev[a] = items->at(1 + a).text;
    qsizetype at = 5;
    bool typed = false;
    for (qsizetype i = at; i < at + 4 && i < items->size(); ++i)
        typed = typed || items->at(i).text == QLatin1String("NEW") || items->at(i).text == QLatin1String("OLD");
    image.earlierLayout = !typed;
    if (typed && !formRecord(*items, at, 4))
        return QStringLiteral("the types are not a line of four");
    for (int a = 0; a < 4; ++a)
        image.newOld[a] = typed ? items->at(at + a).text : QStringLiteral("OLD");
    if (typed)
        at += 4;
    for (; at < items->size(); at += 1 + kPosiFileItems) {
        if (!formRecord(*items, at, 1 + kPosiFileItems))
            return QStringLiteral("line %1 is no position line of 21 items").arg(items->at(at).line);
        PosiFileLine line;
        const QString number = items->at(at).text.trimmed();
        bool digits = !number.isEmpty();
        for (const QChar c : number) {
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            line.no = digits ? qMin(line.no * 10 + (c.unicode() - '0'), 100000) : 0;
        }
        if (!digits)
            return QStringLiteral("line %1 has no position number").arg(items->at(at).line);
        for (int c = 0; c < kPosiFileItems - 1; ++c) {
            const std::optional<double> v = formNumber(items->at(at + 1 + c).text);
            if (!v)
                return QStringLiteral("position %1, item %2 is no number").arg(line.no).arg(c + 2);
            line.items[c] = *v;
        }
        line.items[kPosiFileItems - 1] = items->at(at + kPosiFileItems).text;
        image.lines << line;
    }
    return QString();
}

// The first field in which the image read differs from what the file's items say; empty when
// none does. A numeric item is a number of the value the file writes, sign and all.
QString differingFromFile(const QByteArray &bytes, const PosiFileImage &read)
{
    PosiFileImage form;
    const QString unread = imageOfForm(bytes, form);
    if (!unread.isEmpty())
        return QStringLiteral("the file read, but its form does not: ") + unread;
    if (form.earlierLayout != read.earlierLayout)
        return QStringLiteral("the layout: %1 in the file, %2 read")
            .arg(form.earlierLayout ? QStringLiteral("earlier") : QStringLiteral("typed"),
                 read.earlierLayout ? QStringLiteral("earlier") : QStringLiteral("typed"));
    for (int a = 0; a < 4; ++a) {
        if (form.dev[a] != read.dev[a])
            return QStringLiteral("designation %1: [%2] in the file, [%3] read").arg(a + 1).arg(form.dev[a], read.dev[a]);
        if (form.newOld[a] != read.newOld[a])
            return QStringLiteral("type %1: [%2] in the file, [%3] read").arg(a + 1).arg(form.newOld[a], read.newOld[a]);
    }
    if (form.lines.size() != read.lines.size())
        return QStringLiteral("%1 positions in the file, %2 read").arg(form.lines.size()).arg(read.lines.size());
    for (qsizetype n = 0; n < form.lines.size(); ++n) {
        const PosiFileLine &x = form.lines.at(n);
        const PosiFileLine &y = read.lines.at(n);
        if (x.no != y.no)
            return QStringLiteral("position line %1: number %2 in the file, %3 read").arg(n + 1).arg(x.no).arg(y.no);
        for (int c = 0; c < kPosiFileItems - 1; ++c) {
            const QVariant &v = y.items[c];
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                                || v.typeId() == QMetaType::LongLong;
            if (!number || v.toDouble() != x.items[c].toDouble())
                return QStringLiteral("position %1, item %2: %3 in the file, [%4] read")
                    .arg(x.no)
                    .arg(c + 2)
                    .arg(x.items[c].toDouble())
                    .arg(v.toString());
        }
        const QVariant &comment = y.items[kPosiFileItems - 1];
        if (comment.typeId() != QMetaType::QString || comment.toString() != x.items[kPosiFileItems - 1].toString())
            return QStringLiteral("position %1, comment: [%2] in the file, [%3] read")
                .arg(x.no)
                .arg(x.items[kPosiFileItems - 1].toString(), comment.toString());
    }
    return QString();
}

// Written and read back: the file the program writes reads as what was written. Only a text
// whose bytes would open as other text may be refused, and the save says so.
std::optional<QByteArray> written(const QString &name, const PosiFileImage &image, PosiFileImage &reread)
{
    const QString path = fuzzPath(name);
    QString error;
    if (!positions::writePosiFile(path, image, &error)) {
        fuzzRequire(error.contains(QLatin1String("UTF-8")), "positions read could not be written", error);
        return std::nullopt;
    }
    const positions::PosiFileReadResult r = positions::readPosiFile(path, reread);
    fuzzRequire(r.status == positions::PosiFileStatus::Read, "a written position file is refused", r.detail);
    return fuzzReadBack(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFile(QStringLiteral("input.qzd"), bytes);
    const PosiFileImage before = standingImage();
    PosiFileImage image = before;
    platform::DialogScript boxes;
    const int result = positions::readPosiFileReported(path, image);
    if (result != 0) {
        fuzzRequire(sameImage(image, before), "a refused position file changed the image", describe(image));
        requireToldRefusal(boxes, path, bytes, LoadResText(21));
        return 0;
    }
    fuzzRequire(boxes.prompts().isEmpty(), "a position file that reads is told",
                boxes.prompts().join(QLatin1Char('|')));
    const QString unlike = differingFromFile(bytes, image);
    fuzzRequire(unlike.isEmpty(), "a position file read holds what the file does not", unlike);

    cleanAsTheOpen(image);
    PosiFileImage first;
    PosiFileImage second;
    const std::optional<QByteArray> firstBytes = written(QStringLiteral("first.qzd"), image, first);
    if (!firstBytes)
        return 0;
    const std::optional<QByteArray> secondBytes = written(QStringLiteral("second.qzd"), first, second);
    fuzzRequire(firstBytes == secondBytes, "a position file written again differs",
                QString::fromLatin1(firstBytes->toHex()));
    // What the open keeps is what the save writes and a new read gives, field by field.
    fuzzRequire(differingField(image, first).isEmpty(), "a position file written reads as another",
                differingField(image, first));
    fuzzRequire(differingField(first, second).isEmpty(), "a written position file reads as another",
                differingField(first, second));
    return 0;
}

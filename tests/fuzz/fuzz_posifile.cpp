// The position file as the open and the verification read it (readPosiFileReported): a
// refused file leaves the image the window holds as it was and is told in one box naming the
// file; a file that reads, as the open keeps it, is written, read again and written again: both
// writes are the same bytes, and each read holds what was written, field by field (designations,
// types, numbers, comments).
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

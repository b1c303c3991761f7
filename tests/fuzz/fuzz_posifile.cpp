// The position file as the open and the verification read it (readPosiFileReported): a
// refused file leaves the image the window holds as it was and is told in one box naming the
// file; a file that reads is written, read again and written again, and both writes are the
// same bytes and the second read the same positions.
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
// cannot hold (the open cleans them and says so); designations likewise, as the headings show
// them; the type of each axis as the actuator's new-type flag ("NEW" sets it).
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

// The positions and their numbers alike.
bool sameNumbers(const PosiFileImage &a, const PosiFileImage &b)
{
    if (a.lines.size() != b.lines.size())
        return false;
    for (qsizetype n = 0; n < a.lines.size(); ++n) {
        if (a.lines.at(n).no != b.lines.at(n).no)
            return false;
        for (int c = 0; c < kPosiFileItems - 1; ++c)
            if (a.lines.at(n).items[c] != b.lines.at(n).items[c])
                return false;
    }
    return true;
}

bool sameImage(const PosiFileImage &a, const PosiFileImage &b)
{
    for (int i = 0; i < 4; ++i)
        if (a.dev[i] != b.dev[i] || a.newOld[i] != b.newOld[i])
            return false;
    if (a.earlierLayout != b.earlierLayout || a.lines.size() != b.lines.size())
        return false;
    for (qsizetype n = 0; n < a.lines.size(); ++n) {
        if (a.lines.at(n).no != b.lines.at(n).no)
            return false;
        for (int c = 0; c < kPosiFileItems; ++c)
            if (a.lines.at(n).items[c] != b.lines.at(n).items[c])
                return false;
    }
    return true;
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
    fuzzRequire(sameNumbers(image, first), "a position file written reads as other numbers", describe(first));
    fuzzRequire(sameImage(first, second), "a written position file reads as other positions", describe(second));
    return 0;
}

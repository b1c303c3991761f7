/*
 * Provides the file steps shared by the group and macro windows: reading with retries and counting
 * failed attempts in gRetryCount, reporting a file that left records out, and saving under a
 * chosen name with retries. The reader and writer are passed in as functions, so these steps know
 * nothing of the record layout.
 */
#include "editors/GrpSmFiles.h"

#include "core/Messages.h"
#include "tables/ParaFile.h"
#include "link/LinkState.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace editors {

bool readDataFileReported(const std::function<tables::FileRead()> &read, int failureId)
{
    // The count restarts for each read, and only attempts that end in IoFailed add to it.
    gRetryCount = 0;
    return tables::readReported(
        [&] {
            const tables::FileRead r = read();
            if (r == tables::FileRead::IoFailed)
                ++gRetryCount;
            return r;
        },
        failureId);
}

namespace {

// "1-5, 9, 12-14" for the numbers of the records taken; message 3057 when none was.
QString numberRanges(const QList<bool> &taken)
{
    QStringList parts;
    for (int i = 0; i < taken.size(); ++i) {
        if (!taken.at(i))
            continue;
        // Extends the run while the next record was also taken; taken = true, true, true, false,
        // true gives "1-3, 5".
        int last = i;
        while (last + 1 < taken.size() && taken.at(last + 1))
            ++last;
        parts << (last == i ? QString::number(i + 1)
                            : QString::number(i + 1) + QLatin1Char('-') + QString::number(last + 1));
        i = last;
    }
    return parts.isEmpty() ? LoadResText(3057) : parts.join(QStringLiteral(", "));
}

} // namespace

void tellPartialFile(const QString &path, const tables::RecordCount &count, const QList<bool> &taken,
                     const PartialFileTexts &texts)
{
    // Nothing is shown when every record was taken.
    if (!taken.contains(false))
        return;
    QStringList lines;
    const QString file = QDir::toNativeSeparators(path);
    if (count.held < count.named && count.firstInOrder)
        lines << LoadResText(texts.cutId).arg(file, QString::number(count.named), QString::number(count.held),
                                              QString::number(count.lastLine));
    else if (count.held < count.named)
        lines << LoadResText(texts.fewerId).arg(file, QString::number(count.named), QString::number(count.held));
    lines << LoadResText(texts.takenId).arg(numberRanges(taken));
    if (texts.keptId)
        lines << LoadResText(texts.keptId);
    platform::msgBox(lines.join(QStringLiteral("\r\n")));
}

void saveDataFile(const platform::FileDialogRequest &request,
                  const std::function<int(const QString &path)> &write, int failureId)
{
    const QString path = platform::getSaveFileName(request);
    if (path.isEmpty())
        return;
    // The chosen name is stored before the write, so it stays even when the write fails.
    gParaFileName = QFileInfo(path).fileName();
    gRetryCount = 0;
    const bool written = tables::writeWithRetry([&] {
        if (write(path) == 0)
            return true;
        ++gRetryCount;
        return false;
    });
    if (!written)
        platform::msgBox(tables::writeFailureText(failureId));
}

} // namespace editors

/*
 * Wraps file reads and writes in bounded retries under a busy guard, and turns the platform's
 * notes on the last read or write into the operator's messages. readReported is the usual entry:
 * it runs readWithRetry, then shows rejectedFileText for a Rejected result or a text built from
 * readFailureReason and readFailureAdvice. Those two read the same platform notes on the last
 * read, so they must be called before another read replaces them. rejectedAs and rejectedFileText
 * share g_rejectedId: a reader sets it while reading, and the text is built from it afterwards.
 */
#include "tables/FileRetry.h"

#include "core/BusyGuard.h"
#include "core/Messages.h"
#include "core/MsecTimerWait.h"
#include "platform/Dialogs.h"
#include "platform/ItemWriter.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QStringList>

namespace tables {

// Both hold the busy guard: their pauses between tries let events in.
FileRead readWithRetry(const std::function<FileRead()> &read)
{
    BusyGuard busy;
    FileRead result = FileRead::IoFailed;
    for (int attempt = 1; attempt <= kFileTries; ++attempt) {
        // The pause comes only between tries, so a first success waits for nothing; six tries at
        // 100 ms wait at most 500 ms in all.
        if (attempt > 1)
            MsecTimerWait(kFileRetryMs);
        result = read();
        // Ok, Rejected and Damaged end the loop at once; after the sixth IoFailed, that IoFailed
        // is returned.
        if (result != FileRead::IoFailed)
            break;
    }
    return result;
}

bool writeWithRetry(const std::function<bool()> &write)
{
    BusyGuard busy;
    // Called once before the first try, not before each one.
    platform::clearWriteFailure();
    for (int attempt = 1; attempt <= kFileTries; ++attempt) {
        if (attempt > 1)
            MsecTimerWait(kFileRetryMs);
        if (write())
            return true;
        // Another attempt finds the same named pipe or device: refused at once.
        if (platform::lastWriteNotRegular())
            break;
    }
    return false;
}

QString writeFailureText(int messageId)
{
    QString text = LoadResText(messageId);
    const QString reason = platform::lastWriteFailure();
    // A write refused for the file's kind gets its fixed text, even when a system reason is also
    // noted.
    if (platform::lastWriteNotRegular())
        text += QStringLiteral("\r\n") + LoadResText(3043);
    else if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    return text;
}

QString readFailureText(int messageId)
{
    // Empty lines are dropped, so with no known reason the result is the message text alone, with
    // no trailing line break.
    QStringList lines{LoadResText(messageId)};
    for (const QString &line : {readFailureReason(), readFailureAdvice()})
        if (!line.isEmpty())
            lines << line;
    return lines.join(QStringLiteral("\r\n"));
}

namespace {

// Why the last file was not read at all, as the system gave it or as its kind tells it.
QString unreadReason()
{
    // The order of the tests decides the single reason given: size, then kind, then a link to
    // nothing, then the system's own text.
    if (platform::lastReadTooLarge())
        return LoadResText(3032).arg(platform::kMaxTextFileBytes / (1024 * 1024));
    if (platform::lastReadNotRegular())
        return LoadResText(3042);
    const QString target = platform::danglingLinkTarget(platform::lastReadPath());
    if (!target.isEmpty())
        return LoadResText(3094).arg(QDir::toNativeSeparators(target));
    return platform::lastReadFailure();
}

// True when the file was not read at all, as opposed to read and found damaged on a line.
bool lastReadUnread()
{
    return platform::lastReadTooLarge() || platform::lastReadNotRegular()
           || !platform::lastReadFailure().isEmpty();
}

} // namespace

QString readFailureReason()
{
    const QString path = QDir::toNativeSeparators(platform::lastReadPath());
    if (platform::lastReadEmpty())
        return LoadResText(3152).arg(path);
    const int line = platform::lastReadDamagedLine();
    if (line > 0)
        return LoadResText(platform::lastReadCutShort() ? 3050 : 3016).arg(QString::number(line), path);
    if (!lastReadUnread())
        return QString();
    const QString reason = unreadReason();
    return LoadResText(3052).arg(path) + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason);
}

QString readFailureAdvice()
{
    // Follows the same precedence as readFailureReason, so reason and advice agree; an empty file
    // and one too large or not regular share 3095.
    if (platform::lastReadEmpty())
        return LoadResText(3095);
    if (platform::lastReadDamagedLine() > 0)
        return LoadResText(3090);
    if (platform::lastReadTooLarge() || platform::lastReadNotRegular())
        return LoadResText(3095);
    return lastReadUnread() ? LoadResText(3091) : QString();
}

namespace {
// Set by rejectedAs and read by rejectedFileText; it keeps the last id set until the next
// rejection.
int g_rejectedId = 0;
}

FileRead rejectedAs(int messageId)
{
    g_rejectedId = messageId;
    return FileRead::Rejected;
}

QString rejectedFileText()
{
    const int line = platform::lastReadDamagedLine();
    return QStringList{LoadResText(g_rejectedId),
                       LoadResText(3150).arg(QString::number(line > 0 ? line : 1),
                                             QDir::toNativeSeparators(platform::lastReadPath())),
                       LoadResText(20), LoadResText(3151)}
        .join(QStringLiteral("\r\n"));
}

bool readReported(const std::function<FileRead()> &read, int failureId, const std::function<QString()> &damageReason)
{
    const FileRead result = readWithRetry(read);
    if (result == FileRead::Ok)
        return true;
    if (result == FileRead::Rejected) {
        platform::msgBox(rejectedFileText());
        return false;
    }
    // damageReason is asked only when the file is not empty; if it returns empty text, the general
    // readFailureText is used instead.
    const QString own = damageReason && !platform::lastReadEmpty() ? damageReason() : QString();
    if (own.isEmpty())
        platform::msgBox(readFailureText(failureId));
    else
        platform::msgBox(LoadResText(failureId) + QStringLiteral("\r\n") + own + QStringLiteral("\r\n")
                         + readFailureAdvice());
    return false;
}

QString listFailureText(const QString &path, std::initializer_list<int> missingIds, const QString &headline)
{
    QStringList lines;
    if (!headline.isEmpty())
        lines << headline;
    if (!platform::somethingAt(path)) {
        lines << ResLines(missingIds);
    } else {
        // The list was the file read last: its damaged line, or why it could not be read.
        const QString reason = readFailureReason();
        // With no noted reason, 3052 names this path rather than the last read's path.
        lines << (reason.isEmpty() ? LoadResText(3052).arg(QDir::toNativeSeparators(path)) : reason)
              << LoadResText(3051);
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace tables

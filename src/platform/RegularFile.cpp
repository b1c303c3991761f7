/*
 * Tells what kind of thing stands at a path, using the system's stat calls, and opens a file for
 * reading only when it is a regular file. A mode is turned into a short word ("a named pipe", "a
 * folder") that the reasons and the refusals share. Paths are judged through stat, which follows
 * links, except in somethingAt, which uses lstat so that a link to nothing still counts as
 * present. The open is done on a raw descriptor without waiting, checked with fstat, and only then
 * handed to the QFile, which closes it from then on.
 */
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a file");
}

QString reasonFor(const QString &kind)
{
    return QStringLiteral("not a regular file (%1)").arg(kind);
}

} // namespace

QString nonRegularKind(const QString &path)
{
    struct stat st;
    // A failed stat (nothing there, or a link to nothing) gives an empty kind, the same as a
    // regular file, so callers hear only of the kinds they refuse.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return kindOf(st.st_mode);
}

QString notRegularFileReason(const QString &path)
{
    const QString kind = nonRegularKind(path);
    return kind.isEmpty() ? QString() : reasonFor(kind);
}

bool somethingAt(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString danglingLinkTarget(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows the link, so a link whose target is there gives an empty answer.
    if (!info.isSymLink() || info.exists())
        return {};
    return info.symLinkTarget();
}

bool openRegularForReading(QFile &file, const QString &path, QString *error, bool *refused)
{
    if (refused)
        *refused = false;
    // Opened without waiting, and judged by what was opened, not by the name.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Kept before nonRegularKind runs, since its stat may set errno again.
        const int openError = errno;
        // A socket cannot be opened at all, and another try finds the same socket: it is
        // refused for its kind, as a named pipe is, not failed as a file that may come back.
        const QString kind = nonRegularKind(path);
        if (refused)
            *refused = !kind.isEmpty();
        if (error)
            *error = kind.isEmpty() ? QString::fromLocal8Bit(std::strerror(openError)) : reasonFor(kind);
        return false;
    }
    struct stat st;
    // A named pipe opened without waiting succeeds at once even with no writer, so it is caught
    // here instead of holding the first read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString kind = ::fstat(fd, &st) == 0 ? kindOf(st.st_mode) : QStringLiteral("not a file");
        ::close(fd);
        if (error)
            *error = reasonFor(kind);
        if (refused)
            *refused = true;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    // The QFile takes the descriptor and closes it when it is closed.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform

#include "support/FileFault.h"

#include "core/Messages.h"

#include <QFile>
#include <QList>
#include <QStringList>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

bool makeNamedPipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool makeSocketFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // The socket's node stays in the folder after the socket is closed.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // Without this the process would be ended by the signal that goes with the refused write.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    m_previous = lim.rlim_cur;
    lim.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = rlim_t(m_previous);
    setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, m_previousHandler);
}

namespace {

// The lines of the file without their CR LF, and the file again from them.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &l : lines)
        l.chop(l.endsWith('\r') ? 1 : 0);
    return lines;
}

QByteArray fileOf(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// The line without its last item (nor the comma before it).
QByteArray withoutLastItem(const QByteArray &line)
{
    const int comma = line.lastIndexOf(',');
    Q_ASSERT(comma > 0);
    return line.left(comma);
}

} // namespace

QString damageText(const FileCopy &copy, const QString &path)
{
    if (copy.verdict == FileVerdict::Empty)
        return LoadResText(3152).arg(path);
    return LoadResText(copy.verdict == FileVerdict::CutShort ? 3050 : 3016)
        .arg(QString::number(copy.line), path);
}

QList<FileCopy> cutAndShortCopies(const QByteArray &good, int middleLine)
{
    Q_ASSERT(good.endsWith("\r\n"));
    QList<QByteArray> lines = linesOf(good);
    const int last = int(lines.size());
    Q_ASSERT(middleLine >= 1 && middleLine < last);
    QList<FileCopy> copies;
    copies.append({QStringLiteral("cut inside the last item"), good.left(good.size() - 3), FileVerdict::CutShort, last});
    copies.append({QStringLiteral("cut before the last line end"), good.left(good.size() - 2), FileVerdict::CutShort,
                   last});
    QList<QByteArray> shortLast = lines;
    shortLast.last() = withoutLastItem(shortLast.last());
    copies.append({QStringLiteral("last line short of an item"), fileOf(shortLast), FileVerdict::Damaged, last});
    QList<QByteArray> shortMiddle = lines;
    shortMiddle[middleLine - 1] = withoutLastItem(shortMiddle[middleLine - 1]);
    copies.append({QStringLiteral("a line short of an item"), fileOf(shortMiddle), FileVerdict::Damaged, middleLine});
    return copies;
}

QList<FileCopy> editorEndingCopies(const QByteArray &good, FileKind kind)
{
    Q_ASSERT(good.endsWith("\r\n"));
    const QList<QByteArray> lines = linesOf(good);
    const int last = int(lines.size());
    const QByteArray unended = good.left(good.size() - 2);
    const FileVerdict cut = kind == FileKind::Written ? FileVerdict::CutShort : FileVerdict::ReadsWhole;
    QByteArray crOnly = good;
    crOnly.replace("\r\n", "\r");
    QByteArray lfOnly = good;
    lfOnly.replace("\r\n", "\n");
    return {
        {QStringLiteral("no last line end"), unended, cut, last},
        {QStringLiteral("Ctrl-Z right after the last item"), unended + "\x1a", cut, last},
        {QStringLiteral("CR LF, then Ctrl-Z"), good + "\x1a", FileVerdict::ReadsWhole, last},
        {QStringLiteral("CR only"), crOnly, FileVerdict::ReadsWhole, last},
        {QStringLiteral("LF only"), lfOnly, FileVerdict::ReadsWhole, last},
    };
}

QList<FileCopy> cutsAtLineEnds(const QByteArray &good, int fromLine)
{
    const QList<QByteArray> lines = linesOf(good);
    QList<FileCopy> copies;
    for (int kept = fromLine; kept < lines.size(); ++kept)
        copies.append({QStringLiteral("cut after line %1").arg(kept), fileOf(lines.mid(0, kept)),
                       FileVerdict::ReadsWhole, kept});
    return copies;
}

QList<FileCopy> listDamageCopies(const QByteArray &good, int rowLine, int countLine)
{
    Q_ASSERT(good.endsWith("\r\n"));
    const QList<QByteArray> lines = linesOf(good);
    const int last = int(lines.size());
    Q_ASSERT(rowLine >= 1 && rowLine <= last);
    QList<QByteArray> shortRow = lines;
    shortRow[rowLine - 1] = withoutLastItem(shortRow[rowLine - 1]);
    QList<QByteArray> splitRow = lines;
    const int comma = splitRow[rowLine - 1].indexOf(',');
    Q_ASSERT(comma > 0);
    splitRow[rowLine - 1].replace(comma, 1, "\r\n");
    QList<QByteArray> twice = lines;
    twice.append(lines.last());
    QList<QByteArray> blankRow = lines;
    blankRow[rowLine - 1].clear();
    return {
        {QStringLiteral("a row short of an item"), fileOf(shortRow), FileVerdict::Damaged, rowLine},
        {QStringLiteral("a row over two lines"), fileOf(splitRow), FileVerdict::Damaged, rowLine},
        // Named on its own line, the last row too: blank lines after the rows are only an
        // editor's where no row is missing.
        {QStringLiteral("row %1 left blank").arg(rowLine), fileOf(blankRow), FileVerdict::Damaged, rowLine},
        {QStringLiteral("count above the rows"), fileOf(lines.mid(0, last - 1)), FileVerdict::Damaged, countLine},
        {QStringLiteral("count below the rows"), fileOf(twice), FileVerdict::Damaged, countLine},
    };
}

QList<FileCopy> wrongCountCopies(const QByteArray &good, int line, int item)
{
    const QList<QByteArray> lines = linesOf(good);
    Q_ASSERT(line >= 1 && line <= lines.size());
    QList<QByteArray> items = lines.at(line - 1).split(',');
    Q_ASSERT(item >= 0 && item < items.size());
    const QByteArray count = items.at(item);
    bool isNumber = false;
    const int n = count.toInt(&isNumber);
    Q_ASSERT(isNumber && n > 0);
    const auto withCount = [&](const QByteArray &text) {
        QList<QByteArray> changed = lines;
        QList<QByteArray> its = items;
        its[item] = text;
        changed[line - 1] = its.join(',');
        return fileOf(changed);
    };
    const QByteArray fewer = count.size() > 1 ? count.left(1) + QByteArray(count.size() - 1, ' ')
                                              : QByteArray::number(n - 1);
    return {
        {QStringLiteral("count %1 on line %2 as \"%3\"").arg(QString::fromLatin1(count)).arg(line).arg(QString::fromLatin1(fewer)),
         withCount(fewer), FileVerdict::Damaged, line},
        {QStringLiteral("count %1 on line %2 as %3").arg(n).arg(line).arg(n + 1), withCount(QByteArray::number(n + 1)),
         FileVerdict::Damaged, line},
    };
}

QList<FileCopy> lineFaultCopies(const QByteArray &good, const FileLayout &layout)
{
    const QList<QByteArray> lines = linesOf(good);
    const int last = int(lines.size());
    enum class Role { Fixed, Heading, Row, Free };
    QList<Role> role(last + 1, Role::Fixed);
    QList<int> headingOf(last + 1, 0); // a row's block heading; a heading's previous block's
    int previous = 0;
    for (const auto &[heading, rows] : layout.blocks) {
        role[heading] = Role::Heading;
        headingOf[heading] = previous;
        for (int r = heading + 1; r <= heading + rows; ++r) {
            role[r] = Role::Row;
            headingOf[r] = heading;
        }
        previous = heading;
    }
    for (int l = layout.freeFrom > 0 ? layout.freeFrom : last + 1; l <= last; ++l)
        role[l] = Role::Free;

    QList<FileCopy> copies;
    for (int l = 1; l <= last; ++l) {
        const Role r = role.at(l);
        if (r != Role::Free || l < last) {
            QList<QByteArray> blank = lines;
            blank[l - 1].clear();
            copies.append({QStringLiteral("line %1 blanked").arg(l), fileOf(blank), FileVerdict::Damaged, l});
        }
        if (l > 1 && r != Role::Free && l != layout.optionalLine) {
            QList<QByteArray> removed = lines;
            removed.removeAt(l - 1);
            int named = l;
            if (r == Role::Row)
                named = headingOf.at(l);
            else if (r == Role::Heading && headingOf.at(l) > 0
                     && lines.at(l).count(',') == lines.at(headingOf.at(l)).count(','))
                named = headingOf.at(l); // its rows read as more rows of the block before

            copies.append({QStringLiteral("line %1 removed").arg(l), fileOf(removed), FileVerdict::Damaged, named});
        }
        if (r != Role::Free || layout.freeInOrder) {
            QList<QByteArray> doubled = lines;
            doubled.insert(l, lines.at(l - 1));
            copies.append({QStringLiteral("line %1 doubled").arg(l), fileOf(doubled), FileVerdict::Damaged,
                           r == Role::Row ? headingOf.at(l) : l + 1});
        }
    }
    return copies;
}

QList<FileCopy> countFaultCopies(const QByteArray &good, int line, int item, bool valueRead)
{
    const QList<QByteArray> lines = linesOf(good);
    Q_ASSERT(line >= 1 && line <= lines.size());
    const QList<QByteArray> items = lines.at(line - 1).split(',');
    Q_ASSERT(item >= 0 && item < items.size());
    const QByteArray count = items.at(item);
    bool isNumber = false;
    const int n = count.toInt(&isNumber);
    Q_ASSERT(isNumber && n > 0);
    const auto withCount = [&](const QByteArray &text) {
        QList<QByteArray> changed = lines;
        QList<QByteArray> its = items;
        its[item] = text;
        changed[line - 1] = its.join(',');
        return fileOf(changed);
    };
    const auto copy = [&](const QByteArray &text) {
        return FileCopy{QStringLiteral("count %1 on line %2 as \"%3\"")
                            .arg(QString::fromLatin1(count))
                            .arg(line)
                            .arg(QString::fromLatin1(text)),
                        withCount(text), FileVerdict::Damaged, line};
    };
    QList<FileCopy> copies{copy(count.left(count.size() - 1) + "x")};
    if (valueRead)
        copies << copy(QByteArray::number(n - 1)) << copy(QByteArray::number(n + 1))
               << copy(count.left(count.size() - 1) + " ");
    return copies;
}

FileCopy blankLineCopy(const QByteArray &good, int line)
{
    QList<QByteArray> lines = linesOf(good);
    Q_ASSERT(line >= 1 && line <= lines.size());
    lines[line - 1].clear();
    return {QStringLiteral("line %1 left blank").arg(line), fileOf(lines), FileVerdict::Damaged, line};
}

FileCopy damagedHeaderCopy(const QByteArray &good)
{
    QByteArray bytes = good;
    // A quoted first item's second character, a bare one's last.
    qsizetype at = 2;
    if (!bytes.startsWith('"')) {
        at = 0;
        while (at + 1 < bytes.size() && bytes.at(at + 1) != ',' && bytes.at(at + 1) != '\r')
            ++at;
    }
    Q_ASSERT(bytes.size() > at && bytes.at(at) != 'x' && bytes.at(at) != '\r');
    bytes[at] = 'x';
    return {QStringLiteral("first line damaged"), bytes, FileVerdict::Damaged, 1};
}

FileCopy emptyCopy()
{
    return {QStringLiteral("empty"), QByteArray(), FileVerdict::Empty, 1};
}

QString rejectedDataFileBox(int kindMessage, const QString &path, int line)
{
    return QStringList{LoadResText(kindMessage),
                       LoadResText(3150).arg(QString::number(line), QDir::toNativeSeparators(path)),
                       LoadResText(20), LoadResText(3151)}
        .join(QStringLiteral("\r\n"));
}

QList<FileCopy> overwrittenLastLineCopies(const QByteArray &good)
{
    Q_ASSERT(good.endsWith("\r\n"));
    const QList<QByteArray> lines = linesOf(good);
    const int last = int(lines.size());
    const QByteArray head = fileOf(lines.mid(0, last - 1));
    const qsizetype width = lines.last().size();
    const auto filled = [&](const QByteArray &unit) {
        QByteArray out;
        while (out.size() + unit.size() <= width)
            out += unit;
        return out;
    };
    return {
        {QStringLiteral("last line 0xFF"), head + filled("\xff") + "\r\n", FileVerdict::Damaged, last},
        {QStringLiteral("last line 0xA0"), head + filled("\xa0") + "\r\n", FileVerdict::Damaged, last},
        {QStringLiteral("last line form feeds"), head + filled("\x0c") + "\r\n", FileVerdict::Damaged, last},
        {QStringLiteral("last line vertical tabs"), head + filled("\x0b") + "\r\n", FileVerdict::Damaged, last},
        // Windows-31J's full-width blank, U+3000.
        {QStringLiteral("last line full-width blanks"), head + filled("\x81\x40") + "\r\n", FileVerdict::Damaged,
         last},
        {QStringLiteral("last line and its end erased"), head + QByteArray(width + 2, '\xff'), FileVerdict::Damaged,
         last},
        {QStringLiteral("a lead byte alone after the last line"), good + "\x81", FileVerdict::Damaged, last + 1},
    };
}

QList<FileCopy> damagedRecordNumberCopies(const QByteArray &good, int line)
{
    const QList<QByteArray> lines = linesOf(good);
    Q_ASSERT(line >= 1 && line <= lines.size());
    const QByteArray &l = lines.at(line - 1);
    Q_ASSERT(l.startsWith('"'));
    const qsizetype close = l.indexOf('"', 1);
    Q_ASSERT(close >= 3);
    QList<QByteArray> letter = lines;
    letter[line - 1][close - 1] = 'x';
    QList<QByteArray> blank = lines;
    blank[line - 1].insert(2, ' ');
    return {
        {QStringLiteral("record number with a letter"), fileOf(letter), FileVerdict::Damaged, line},
        {QStringLiteral("record number with a blank inside"), fileOf(blank), FileVerdict::Damaged, line},
    };
}

QString damagedDataFileBox(int messageId, const FileCopy &copy, const QString &path)
{
    return LoadResText(messageId) + QStringLiteral("\r\n") + damageText(copy, path) + QStringLiteral("\r\n")
           + LoadResText(copy.verdict == FileVerdict::Empty ? 3095 : 3090);
}

namespace {

bool effectiveCapabilities(quint32 (&effective)[2], bool set)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    if (!set) {
        effective[0] = data[0].effective;
        effective[1] = data[1].effective;
        return true;
    }
    data[0].effective = effective[0];
    data[1].effective = effective[1];
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

UnreadablePath::UnreadablePath(Unreadable how, const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    switch (how) {
    case Unreadable::Missing:
        m_ready = !QFileInfo::exists(path);
        break;
    case Unreadable::LinkToNothing:
        m_ready = ::symlink(QFile::encodeName(path + QStringLiteral(".gone")).constData(), name.constData()) == 0;
        break;
    case Unreadable::Folder:
        m_ready = QDir().mkdir(path);
        break;
    case Unreadable::NoPermission: {
        QFile f(path);
        m_ready = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        f.close();
        m_ready = m_ready && ::chmod(name.constData(), 0) == 0;
        quint32 lowered[2] = {};
        if (m_ready && effectiveCapabilities(m_effective, false)) {
            lowered[0] = m_effective[0] & ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            lowered[1] = m_effective[1];
            m_capsDropped = effectiveCapabilities(lowered, true);
        }
        // The file must really be refused, whoever runs the test (access() would ask with the
        // permitted capabilities, not the effective ones an open uses).
        const int fd = m_ready ? ::open(name.constData(), O_RDONLY) : -1;
        m_ready = m_ready && fd < 0 && errno == EACCES;
        if (fd >= 0)
            ::close(fd);
        break;
    }
    }
}

UnreadablePath::~UnreadablePath()
{
    if (m_capsDropped)
        effectiveCapabilities(m_effective, true);
}

QString unreadableText(Unreadable how, const QString &path)
{
    QString reason;
    switch (how) {
    case Unreadable::Missing:
        reason = QString::fromLocal8Bit(std::strerror(ENOENT));
        break;
    case Unreadable::NoPermission:
        reason = QString::fromLocal8Bit(std::strerror(EACCES));
        break;
    case Unreadable::LinkToNothing:
        reason = LoadResText(3094).arg(QDir::toNativeSeparators(path + QStringLiteral(".gone")));
        break;
    case Unreadable::Folder:
        reason = LoadResText(3042);
        break;
    }
    return LoadResText(3052).arg(QDir::toNativeSeparators(path)) + QStringLiteral("\r\n") + reason;
}

QString unreadableDataFileBox(int messageId, Unreadable how, const QString &path)
{
    return LoadResText(messageId) + QStringLiteral("\r\n") + unreadableText(how, path) + QStringLiteral("\r\n")
           + LoadResText(how == Unreadable::Folder ? 3095 : 3091);
}

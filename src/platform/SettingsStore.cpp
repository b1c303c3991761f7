#include "platform/SettingsStore.h"

#include "platform/RegularFile.h"
#include "platform/SettingsReading.h"
#include "platform/TextCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

using Failure = SettingsStore::Failure;

QString g_overridePath;
bool g_writeFailed = false;
Failure g_failure = Failure::None;
QString g_failureDetail;
int g_failureLine = 0;
std::function<void()> g_lockBusy;
std::function<void()> g_beforeReplace;

bool failed(Failure kind, const QString &detail = QString(), int line = 0)
{
    g_writeFailed = true;
    g_failure = kind;
    g_failureDetail = detail;
    g_failureLine = line;
    return false;
}

QString userStorePath()
{
    // Where QSettings keeps the user's INI file, named without QSettings opening it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/QZ/QZ-W4.ini");
}

QString storePath()
{
    return g_overridePath.isEmpty() ? userStorePath() : g_overridePath;
}

const QString kSection = QStringLiteral("Settings");

QString fullKey(const QString &key)
{
    return kSection + QLatin1Char('/') + key;
}

// What identifies one state of the file on the disk: a file replaced (a new inode), written in
// place (its size or times) or taken away reads anew.
struct FileStamp
{
    int error = ENOENT; // of stat(); 0 when something is there
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp &o) const
    {
        return error == o.error && device == o.device && inode == o.inode && size == o.size && mode == o.mode
               && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
               && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileStamp stampOf(const QString &path)
{
    FileStamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        s.error = errno;
        return s;
    }
    s.error = 0;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mode = st.st_mode;
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
}

// The one reading of the file the keys come from, kept while the file stays as it was read.
struct Cache
{
    bool valid = false;
    QString path;
    FileStamp stamp;
    SettingsReading reading;
    SettingsStore::ReadFault fault = SettingsStore::ReadFault::None;
    QString faultDetail;
    int faultLine = 0;
};

Cache g_cache;
int g_fileReads = 0;

// A named pipe, a device or a socket in place of the settings file would hold or fail every
// read: it reads as an empty store (the defaults), and every write is refused with that reason.
const Cache &current()
{
    const QString path = storePath();
    const FileStamp stamp = stampOf(path);
    if (g_cache.valid && g_cache.path == path && g_cache.stamp == stamp)
        return g_cache;
    g_cache = Cache{true, path, stamp, SettingsReading(), SettingsStore::ReadFault::None, QString(), 0};
    if (stamp.error == ENOENT || stamp.error == ENOTDIR)
        return g_cache; // no file yet: every key has its default
    ++g_fileReads;
    QByteArray bytes;
    QString error;
    switch (readBoundedFile(path, bytes, &error)) {
    case TextFileRead::Ok:
        g_cache.reading = SettingsReading(bytes);
        if (!g_cache.reading.readable()) {
            g_cache.fault = SettingsStore::ReadFault::Undecodable;
            g_cache.faultDetail = g_cache.reading.encodingMark().encoding;
            g_cache.faultLine = g_cache.reading.encodingMark().line;
        }
        break;
    case TextFileRead::TooLarge:
        g_cache.fault = SettingsStore::ReadFault::TooLarge;
        break;
    case TextFileRead::NotRegular:
        g_cache.fault = SettingsStore::ReadFault::NotRegular;
        g_cache.faultDetail = nonRegularKind(path);
        break;
    case TextFileRead::IoFailed:
        g_cache.fault = SettingsStore::ReadFault::ReadFailed;
        g_cache.faultDetail = error;
        break;
    }
    return g_cache;
}

void forgetReading()
{
    g_cache.valid = false;
}

// A scratch file in the folder of the settings file (on its disk): QSettings reads a file of
// a path it has read before from its own memory, and may report success for a file the disk
// cut short, so every file it reads or makes here is new.
std::optional<QByteArray> readScratch(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        failed(Failure::ReadFailed, f.errorString());
        return std::nullopt;
    }
    return f.readAll();
}

// The line QSettings writes for each value of the section, in its own escaping: one file each,
// so that each line is known to be its value's, whatever order QSettings writes keys in.
std::optional<QList<QByteArray>> linesFor(const QList<QPair<QString, QString>> &values, const QTemporaryDir &scratch)
{
    QList<QByteArray> lines;
    for (qsizetype v = 0; v < values.size(); ++v) {
        const QString made = scratch.filePath(QStringLiteral("value-%1.ini").arg(v));
        {
            QSettings s(made, QSettings::IniFormat);
            s.setValue(fullKey(values.at(v).first), values.at(v).second);
            s.sync();
            if (s.status() != QSettings::NoError) {
                failed(Failure::WriteFailed, QDir::toNativeSeparators(made));
                return std::nullopt;
            }
        }
        const std::optional<QByteArray> bytes = readScratch(made);
        if (!bytes)
            return std::nullopt;
        QList<QByteArray> produced;
        for (const QByteArray &line : bytes->split('\n')) {
            const QByteArray t = line.trimmed();
            if (!t.isEmpty() && !t.startsWith('['))
                produced << t;
        }
        if (produced.size() != 1) {
            failed(Failure::Unkeepable, fullKey(values.at(v).first));
            return std::nullopt;
        }
        lines << produced.first();
    }
    return lines;
}

using Line = SettingsReading::Line;
using Entry = SettingsReading::Entry;
using Quotes = SettingsReading::Quotes;

// The file's text with the lines of the written keys put in place of theirs in the section,
// or added to it; every other line stays as it was, byte for byte, whether or not it reads as
// written. Entries and sections are taken as the program reads them (SettingsReading), so a
// value goes where the program's next read finds it.
//
// A quote a line leaves open is refused wherever QSettings itself would read the lines after
// it as part of that entry: such an entry of a written key is not replaced (its other lines
// would be lost with it under QSettings), and no line is changed or added where such a quote
// would take it in. Either refuses the write, naming the line of the quote, so that the line
// stays as the operator left it, for the operator to correct.
std::optional<QByteArray> splice(const QByteArray &old, const QList<QPair<QString, QString>> &values,
                                 const QList<QByteArray> &lines)
{
    const QList<Line> fileLines = SettingsReading::linesOf(old);
    QByteArray eol = "\n";
    for (const Line &l : fileLines) {
        if (!l.end.isEmpty()) {
            eol = l.end;
            break;
        }
    }
    // For each line: the first line of the entry QSettings would read it in across a quote (0:
    // none), and whether that entry goes on after the line, so that a line added there would
    // be read in too.
    QList<int> takenInBy(fileLines.size(), 0);
    QList<int> runsOnAfter(fileLines.size(), 0);
    for (const Entry &e : SettingsReading::entriesOf(fileLines, Quotes::RunOverLines)) {
        // A quote that took lines in and then a backslash ending the file ("; note \"\\" after
        // an open quote): a line put after it would be taken in as well.
        const bool takesInMore = e.quoteOpenAtEnd || (e.quoteOverLines && e.runsOnAtEnd);
        for (qsizetype n = e.first; n < e.first + e.count; ++n) {
            if (e.quoteOverLines)
                takenInBy[n] = e.firstLineNumber();
            if (n + 1 < e.first + e.count || takesInMore)
                runsOnAfter[n] = e.firstLineNumber();
        }
    }
    const QList<Entry> entries = SettingsReading::entriesOf(fileLines, Quotes::EndWithLine);
    const auto quoteIn = [&](const Entry &e) {
        for (qsizetype n = e.first; n < e.first + e.count; ++n)
            if (takenInBy.at(n))
                return takenInBy.at(n);
        return 0;
    };

    QList<QList<Line>> out;
    for (const Entry &e : entries)
        out.append(fileLines.mid(e.first, e.count));
    QList<int> sourceEntry(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        sourceEntry[i] = int(i);

    QList<bool> placed(values.size(), false);
    const QByteArray header = "[" + kSection.toLatin1() + "]";
    bool inSection = false;
    qsizetype sectionEnd = -1; // after the last entry of the first such section
    for (qsizetype i = 0; i < out.size(); ++i) {
        const Entry &entry = entries.at(sourceEntry.at(i));
        // Sections and keys as the program's reading takes them ("[Settings] ; note" and
        // "[Settings]x]" open the section too), so a value goes where the next read looks.
        const QByteArray text = SettingsReading::textOf(fileLines, entry);
        const SettingsReading::Meaning meaning = SettingsReading::meaningOf(text);
        if (meaning.kind == SettingsReading::Meaning::Section) {
            inSection = meaning.section == kSection + QLatin1Char('/');
            if (inSection && sectionEnd < 0)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (sectionEnd >= 0 && sectionEnd == i && !text.trimmed().isEmpty())
            sectionEnd = i + 1;
        if (meaning.kind != SettingsReading::Meaning::Key)
            continue;
        for (qsizetype v = 0; v < values.size(); ++v) {
            if (meaning.name != SettingsReading::meaningOf(lines.at(v)).name)
                continue;
            if (const int quote = quoteIn(entry)) {
                failed(Failure::OpenQuote, QString::number(quote));
                return std::nullopt;
            }
            // A CR alone before a blank line that ends in LF would join the two line ends into
            // one, and the blank line would go: such a second entry takes the value too.
            const bool joinsEnds = i > 0 && out.at(i - 1).last().end == "\r" && i + 1 < out.size()
                                   && out.at(i + 1).first().text.isEmpty() && out.at(i + 1).first().end.startsWith('\n');
            if (placed[v] && !joinsEnds) {
                if (i < sectionEnd)
                    --sectionEnd;
                out.removeAt(i);
                sourceEntry.removeAt(i--); // a second entry of the key would hide the first
            } else {
                // The entry's own line end: a CR alone put before a line that begins with LF would
                // join them into one line end, and a blank line would vanish at the next write.
                const QByteArray end = out.at(i).last().end;
                out[i] = {Line{lines.at(v), end.isEmpty() ? eol : end}};
                placed[v] = true;
            }
            break;
        }
    }
    QList<QByteArray> added;
    for (qsizetype v = 0; v < values.size(); ++v)
        if (!placed[v])
            added.append(lines.at(v));
    if (!added.isEmpty()) {
        // The line the added ones follow, in the file as it was.
        qsizetype after = -1;
        if (sectionEnd >= 0) {
            const Entry &e = entries.at(sourceEntry.at(sectionEnd - 1));
            after = e.first + e.count - 1;
        } else {
            after = fileLines.size() - 1;
            // The new lines end as the file's last line does, for the reason below.
            const QByteArray lastEnd = out.isEmpty() ? QByteArray() : out.last().last().end;
            const QByteArray end = lastEnd.isEmpty() ? eol : lastEnd;
            if (!out.isEmpty() && !out.last().last().text.trimmed().isEmpty())
                out.append({Line{QByteArray(), end}});
            out.append({Line{header, end}});
            sectionEnd = out.size();
        }
        if (after >= 0 && runsOnAfter.at(after)) {
            failed(Failure::OpenQuote, QString::number(runsOnAfter.at(after)));
            return std::nullopt;
        }
        // Added lines end as the line they follow does, for the reason above: that line's end
        // stood before the text after it already.
        const QByteArray before = sectionEnd > 0 ? out.at(sectionEnd - 1).last().end : QByteArray();
        const QByteArray end = before.isEmpty() ? eol : before;
        for (qsizetype a = 0; a < added.size(); ++a)
            out.insert(sectionEnd + a, {Line{added.at(a), end}});
    }
    QByteArray text;
    for (const QList<Line> &entry : std::as_const(out))
        for (const Line &l : entry)
            text += l.text + (l.end.isEmpty() ? eol : l.end);
    return text;
}

// The settings file's new bytes: read fresh from the file (another copy of the program may
// have written it since), the written keys changed and nothing else. The program's own
// reading of them is compared by key with what was meant: the written values, and every other
// entry as it read before.
std::optional<QByteArray> encodeChange(const QString &path, const QList<QPair<QString, QString>> &values,
                                       const QString &folder, bool *unchanged)
{
    *unchanged = false;
    QTemporaryDir scratch(folder + QStringLiteral("/.settings-XXXXXX"));
    if (!scratch.isValid()) {
        failed(Failure::WriteFailed, scratch.errorString());
        return std::nullopt;
    }
    QByteArray old;
    if (QFileInfo::exists(path)) {
        QString error;
        switch (readBoundedFile(path, old, &error)) {
        case TextFileRead::Ok:
            break;
        case TextFileRead::TooLarge:
            failed(Failure::TooLarge);
            return std::nullopt;
        case TextFileRead::NotRegular:
            failed(Failure::NotRegular, nonRegularKind(path));
            return std::nullopt;
        case TextFileRead::IoFailed:
            failed(Failure::ReadFailed, error);
            return std::nullopt;
        }
    }
    // Lines of this program's text put into a file of another encoding would make it neither.
    const SettingsReading reading(old);
    if (!reading.readable()) {
        failed(Failure::Undecodable, reading.encodingMark().encoding, reading.encodingMark().line);
        return std::nullopt;
    }
    const QMap<QString, QString> before = reading.values();
    // What the file already holds, as the program reads it, is not written again: the file is
    // written only with cause, and a line as the operator wrote it stays so.
    const bool held = std::all_of(values.cbegin(), values.cend(), [&](const QPair<QString, QString> &kv) {
        const auto it = before.constFind(fullKey(kv.first));
        return it != before.cend() && *it == kv.second;
    });
    if (held) {
        *unchanged = true;
        return old;
    }
    const std::optional<QList<QByteArray>> lines = linesFor(values, scratch);
    if (!lines)
        return std::nullopt;
    const std::optional<QByteArray> spliced = splice(old, values, *lines);
    if (!spliced)
        return std::nullopt;
    // A file the next start would not read stores nothing.
    if (spliced->size() > kMaxTextFileBytes) {
        failed(Failure::TooLarge);
        return std::nullopt;
    }
    QMap<QString, QString> meant = before;
    for (const auto &kv : values)
        meant.insert(fullKey(kv.first), kv.second);
    const SettingsReading next(*spliced);
    if (!next.readable()) {
        failed(Failure::Undecodable, next.encodingMark().encoding, next.encodingMark().line);
        return std::nullopt;
    }
    const QMap<QString, QString> after = next.values();
    for (auto it = meant.cbegin(); it != meant.cend(); ++it) {
        if (!after.contains(it.key()) || after.value(it.key()) != it.value()) {
            failed(Failure::Unkeepable, it.key());
            return std::nullopt;
        }
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!meant.contains(it.key())) {
            failed(Failure::Unkeepable, it.key());
            return std::nullopt;
        }
    }
    return spliced;
}

// Replaces the settings file as the data files are replaced: the whole content reaches the
// disk and its size is checked before it takes the old file's place.
bool replaceFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo before(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return failed(Failure::WriteFailed, f.errorString());
    if (f.write(bytes) != bytes.size() || !f.flush() || f.size() != bytes.size()) {
        const bool told = f.error() != QFileDevice::NoError && f.errorString() != QFile().errorString();
        const QString reason = f.errorString();
        f.cancelWriting();
        return told ? failed(Failure::WriteFailed, reason) : failed(Failure::CutShort);
    }
    // A reader that keeps what it last read of a file while its size and time stay (QSettings,
    // an editor) must see a file of the same size replaced within the clock's step as changed.
    if (before.exists()) {
        QDateTime stamp = QDateTime::currentDateTimeUtc();
        const QDateTime old = before.lastModified().toUTC();
        if (stamp <= old)
            stamp = old.addMSecs(1);
        f.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
    if (!f.commit())
        return failed(Failure::WriteFailed, f.errorString());
    return true;
}

} // namespace

void SettingsStore::useFile(const QString &iniPath)
{
    g_overridePath = iniPath;
    forgetReading();
}

void SettingsStore::useUserStore()
{
    g_overridePath.clear();
    forgetReading();
}

QString SettingsStore::filePath()
{
    return storePath();
}

QString SettingsStore::text(const QString &key, const QString &defaultValue)
{
    const QMap<QString, QString> &values = current().reading.values();
    const auto it = values.constFind(fullKey(key));
    return it == values.cend() ? defaultValue : *it;
}

std::optional<int> SettingsStore::parseNumber16(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < -32768 || n > 32767)
        return std::nullopt;
    return n;
}

std::optional<int> SettingsStore::number(const QString &key, int defaultValue)
{
    if (!contains(key))
        return defaultValue;
    return parseNumber16(text(key, QString()));
}

int SettingsStore::numberOr(const QString &key, int defaultValue)
{
    return number(key, defaultValue).value_or(defaultValue);
}

bool SettingsStore::setText(const QString &key, const QString &value)
{
    return setTexts({{key, value}});
}

bool SettingsStore::setTexts(const QList<QPair<QString, QString>> &given)
{
    // One value a key, the last given.
    QList<QPair<QString, QString>> values;
    for (const auto &kv : given) {
        const auto same = std::find_if(values.begin(), values.end(), [&](const auto &v) { return v.first == kv.first; });
        if (same != values.end())
            same->second = kv.second;
        else
            values.append(kv);
    }
    const QString path = filePath();
    const QString kind = nonRegularKind(path);
    if (!kind.isEmpty())
        return failed(Failure::NotRegular, kind);
    // QSettings makes the settings folder on its first write; so does this.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return failed(Failure::FolderNotMade, QDir::toNativeSeparators(folder));
    // Another copy of the program reads and replaces the file the same way: one at a time, or
    // the later replacement would drop what the earlier one wrote. QSettings locks its own
    // writes with the same file. Opening a lock that is no regular file could wait for ever.
    const QString lockPath = path + QStringLiteral(".lock");
    if (!nonRegularKind(lockPath).isEmpty())
        return failed(Failure::LockNotMade, QDir::toNativeSeparators(lockPath));
    QLockFile lock(lockPath);
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        if (g_lockBusy)
            g_lockBusy();
        lock.tryLock(kLockWaitMs);
    }
    if (!lock.isLocked())
        return failed(lock.error() == QLockFile::LockFailedError ? Failure::LockHeld : Failure::LockNotMade,
                      QDir::toNativeSeparators(lockPath));
    bool unchanged = false;
    const std::optional<QByteArray> bytes = encodeChange(path, values, folder, &unchanged);
    if (!bytes)
        return false;
    if (unchanged)
        return true;
    if (g_beforeReplace)
        g_beforeReplace();
    forgetReading();
    if (!replaceFile(path, *bytes))
        return false;
    // What was written is what the next key reads, without reading it back: the lock keeps
    // another copy from replacing the file before its stamp is taken.
    g_cache = Cache{true, path, stampOf(path), SettingsReading(*bytes), SettingsStore::ReadFault::None, QString(), 0};
    return true;
}

bool SettingsStore::setNumber(const QString &key, int value)
{
    return setText(key, QString::number(value));
}

bool SettingsStore::contains(const QString &key)
{
    return current().reading.values().contains(fullKey(key));
}

SettingsStore::ReadFault SettingsStore::readFault()
{
    return current().fault;
}

QString SettingsStore::readFaultDetail()
{
    return current().faultDetail;
}

int SettingsStore::readFaultLine()
{
    return current().faultLine;
}

QList<SettingsReading::LostSection> SettingsStore::lostSections()
{
    return current().reading.lostSections();
}

QList<int> SettingsStore::openQuoteLines()
{
    return current().reading.openQuoteLines();
}

int SettingsStore::fileReads()
{
    return g_fileReads;
}

bool SettingsStore::sync()
{
    // Every write replaces the file at once: nothing is left pending.
    return !g_writeFailed;
}

bool SettingsStore::takeWriteFailure()
{
    const bool wasFailed = g_writeFailed;
    g_writeFailed = false;
    return wasFailed;
}

SettingsStore::Failure SettingsStore::lastFailure()
{
    return g_failure;
}

QString SettingsStore::lastFailureDetail()
{
    return g_failureDetail;
}

int SettingsStore::lastFailureLine()
{
    return g_failureLine;
}

QString SettingsStore::lastWriteFailure()
{
    const QString &d = g_failureDetail;
    switch (g_failure) {
    case Failure::None:
        return QString();
    case Failure::ReadFailed:
        return QStringLiteral("the settings file cannot be read: ") + d;
    case Failure::WriteFailed:
        return d;
    case Failure::CutShort:
        return QStringLiteral("only part of the file reached the disk (the disk may be full)");
    case Failure::FolderNotMade:
        return QStringLiteral("the folder cannot be made: ") + d;
    case Failure::NotRegular:
        return QStringLiteral("not a regular file (%1)").arg(d);
    case Failure::Unkeepable:
        return QStringLiteral("the settings file holds an entry this program cannot keep: ") + d;
    case Failure::OpenQuote:
        return QStringLiteral("line %1 of the settings file opens a quote that is not closed on that line").arg(d);
    case Failure::LockHeld:
        return QStringLiteral("another copy of the program holds the lock: ") + d;
    case Failure::LockNotMade:
        return QStringLiteral("the lock file cannot be made: ") + d;
    case Failure::TooLarge:
        return QStringLiteral("the settings file is too large to be read");
    case Failure::Undecodable:
        if (d.isEmpty())
            return QStringLiteral("line %1 of the settings file holds a NUL byte, as UTF-16 or UTF-32 text does")
                .arg(g_failureLine);
        return QStringLiteral("the settings file is written in %1, which this program does not read").arg(d);
    }
    return d;
}

void SettingsStore::setLockHooks(std::function<void()> lockBusy, std::function<void()> beforeReplace)
{
    g_lockBusy = std::move(lockBusy);
    g_beforeReplace = std::move(beforeReplace);
}

} // namespace platform

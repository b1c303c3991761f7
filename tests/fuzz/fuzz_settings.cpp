// The settings file as the start-up reads it (readStartupSettings: one read of the file, a quote
// left open told once, naming its lines) and as the store at exit writes it (the port and the
// language, in one write): a refused write leaves the file as it
// was and is told in one box naming the file; a write that is done is found by the program's
// own read, changes no other key the program reads, puts the line of a key the file held in
// the place of its entry (the file gains no line), and made again leaves the same bytes.
#include "FuzzRun.h"

#include "core/AppSettings.h"
#include "platform/DialogScript.h"
#include "platform/SettingsReading.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStringList>

using platform::SettingsStore;

namespace {

const QStringList kKeys{QStringLiteral("DispMmUnit"), QStringLiteral("Language"), QStringLiteral("PortNo"),
                        QStringLiteral("PortOccupy"), QStringLiteral("MmRoundUp"), QStringLiteral("PortDevice1")};

const QList<QPair<QString, QString>> kStored{{QStringLiteral("PortNo"), QStringLiteral("3")},
                                             {QStringLiteral("Language"), QStringLiteral("1")}};

// Each key as the program reads it ("-" where it is not stored).
QStringList keysRead()
{
    QStringList out;
    for (const QString &key : kKeys)
        out << key + QLatin1Char('=')
                   + (SettingsStore::contains(key) ? SettingsStore::text(key, QString()) : QStringLiteral("-"));
    return out;
}

// Another file for every input: QSettings keeps what it read of a path, and an input of the
// same size written within the clock's step would read as the one before.
QString settingsPath()
{
    static int count = 0;
    const QString folder = fuzzPath(QStringLiteral("settings"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/QZ-W4-%1.ini").arg(++count);
}

int lineCount(const QByteArray &bytes)
{
    return int(bytes.count('\n')) + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
}

bool store(platform::DialogScript &boxes)
{
    boxes.clear();
    const bool written = SettingsStore::setTexts(kStored);
    const bool told = !core::settings::finishSettingsWrites();
    fuzzRequire(written != told, "a write is told as failed exactly when it failed");
    if (told) {
        const QStringList shown = boxes.prompts();
        fuzzRequire(shown.size() == 1 && shown.first().contains(QDir::toNativeSeparators(SettingsStore::filePath())),
                    "a failed write is told in one box naming the file", shown.join(QLatin1Char('|')));
    }
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const QString path = settingsPath();
    SettingsStore::useFile(path);
    {
        QFile f(path);
        fuzzRequire(f.open(QIODevice::WriteOnly) && f.write(input) == input.size(), "the input could not be written");
    }
    core::settings::resetAppSettings();
    platform::DialogScript boxes;
    const int reads = SettingsStore::fileReads();
    core::settings::readStartupSettings();
    fuzzRequire(SettingsStore::fileReads() == reads + 1, "the start-up read the file more than once");
    // A quote left open is told at the start, once, naming the file and every such line; a file
    // read whole is told nothing.
    const QList<int> open = platform::SettingsReading(input).openQuoteLines();
    const QStringList told = boxes.prompts();
    if (open.isEmpty()) {
        fuzzRequire(told.isEmpty(), "a file read whole was told at the start", told.join(QLatin1Char('|')));
    } else {
        bool named = told.size() == 1 && told.first().contains(QDir::toNativeSeparators(path));
        for (int line : open)
            named = named && told.first().contains(QString::number(line));
        fuzzRequire(named, "a quote left open is not told once at the start, naming its file and lines",
                    told.join(QLatin1Char('|')));
    }
    fuzzRequire(gPortNo >= -32768 && gPortNo <= 32767 && gLanguage >= -32768 && gLanguage <= 32767,
                "a stored number read beyond 16 bits");
    const QStringList before = keysRead();
    bool held = true;
    for (const auto &kv : kStored)
        held = held && SettingsStore::contains(kv.first);

    if (!store(boxes)) {
        fuzzRequire(fuzzReadBack(path) == input, "a refused write changed the settings file");
        return 0;
    }
    QStringList expected = before;
    for (const auto &kv : kStored)
        expected[kKeys.indexOf(kv.first)] = kv.first + QLatin1Char('=') + kv.second;
    requireSame(expected, keysRead(), "a write that is done is not what the program reads");
    const QByteArray first = fuzzReadBack(path);
    if (held)
        fuzzRequire(lineCount(first) <= lineCount(input), "a key the file held got a line of its own",
                    QString::fromUtf8(first));
    fuzzRequire(store(boxes), "a write made again is refused");
    fuzzRequire(fuzzReadBack(path) == first, "a write made again changed the file");
    return 0;
}

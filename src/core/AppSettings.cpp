#include "core/AppSettings.h"

#include "core/Messages.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"

#include <QDir>

using platform::SettingsStore;

bool gDispMmUnit = true;
bool gMmRoundUp = true;
int gLanguage = core::settings::kDefLanguage;
int gLangOffset = 10000;
bool gLangChanged = false;
int gPortNo = core::settings::kDefPortNo;
// The port number as the start-up read it: the store at exit writes it only when it changed.
static int g_portNoRead = core::settings::kDefPortNo;
bool gPortOccupy = true;
// The pulse-feed values are read by the jog window and the options window when they open;
// 0 until then, so that those windows take the stored values.
int gVelOf100Pls[3] = {0, 0, 0};
int gAccOf100Pls[3] = {0, 0, 0};
int gAccOf100Pls2[3] = {0, 0, 0};
int gAccOfJog = core::settings::kDefAccOfJog;
int gAccOfJog2 = core::settings::kDefAccOfJog2;

namespace core::settings {

namespace {

// What the start-up told of the file as it read it, so that a write the operator did not cause
// does not tell it again.
bool g_toldUnread = false;
QList<int> g_toldQuoteLines;
bool g_unasked = false;

void fill3(int (&slots)[3], int value)
{
    slots[0] = slots[1] = slots[2] = value;
}

// A stored value that is not a number reads as the key's default rather than stopping the
// start-up: the operator could not repair it from within the program otherwise.
void readDispMmUnit()
{
    gDispMmUnit = SettingsStore::numberOr(QStringLiteral("DispMmUnit"), kDefDispMmUnit) != 0;
}

void readLanguage()
{
    gLanguage = SettingsStore::numberOr(QStringLiteral("Language"), kDefLanguage);
    gLangOffset = languageOffsetFor(gLanguage);
}

void readPortSettings()
{
    gPortNo = SettingsStore::numberOr(QStringLiteral("PortNo"), kDefPortNo);
    g_portNoRead = gPortNo;
    gPortOccupy = SettingsStore::numberOr(QStringLiteral("PortOccupy"), kDefPortOccupy) != 0;
    gMmRoundUp = SettingsStore::numberOr(QStringLiteral("MmRoundUp"), kDefMmRoundUp) != 0;
}

// A long list is told by its first few.
QString firstFew(const QStringList &items)
{
    constexpr int kShown = 10;
    QStringList shown = items.mid(0, kShown);
    if (items.size() > kShown)
        shown << QStringLiteral("...");
    return shown.join(QStringLiteral(", "));
}

QString lineNumbers(const QList<int> &lines)
{
    QStringList numbers;
    for (int line : lines)
        numbers << QString::number(line);
    return firstFew(numbers);
}

// The reason a file marked as UTF-16 or UTF-32 is neither read nor written: its encoding, or
// where the marks name none, the line of its first NUL byte.
QString undecodableReason(const QString &encoding, int line)
{
    return encoding.isEmpty() ? LoadResText(3235).arg(line) : LoadResText(3165).arg(encoding);
}

// What the reading of the settings file left out, told once as the start-up reads it, in the
// language just read: the file not read at all, or the lines whose quote was left open (the
// other lines were read).
void tellSettingsRead()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString file = QDir::toNativeSeparators(SettingsStore::filePath());
    using Fault = SettingsStore::ReadFault;
    QString reason;
    int advice = 3075;
    switch (SettingsStore::readFault()) {
    case Fault::None:
        break;
    case Fault::Undecodable:
        reason = undecodableReason(SettingsStore::readFaultDetail(), SettingsStore::readFaultLine());
        advice = 3166;
        break;
    case Fault::TooLarge:
        reason = LoadResText(3032).arg(platform::kMaxTextFileBytes / (1024 * 1024));
        break;
    case Fault::NotRegular:
        reason = LoadResText(3042);
        break;
    case Fault::ReadFailed:
        reason = LoadResText(3004).arg(SettingsStore::readFaultDetail());
        break;
    }
    g_toldUnread = !reason.isEmpty();
    g_toldQuoteLines.clear();
    if (!reason.isEmpty()) {
        platform::msgBox(LoadResText(3074) + crlf + file + crlf + reason + crlf + crlf + LoadResText(advice),
                         platform::MbExclamation);
        return;
    }
    QList<int> lines = SettingsStore::openQuoteLines();
    g_toldQuoteLines = lines;
    if (lines.isEmpty())
        return;
    // A section line's quote costs every key under it: each such line is told with the keys
    // that took their defaults (a quote left open below it among them), apart from the lines
    // that cost only their own setting.
    QStringList which;
    const QList<platform::SettingsReading::LostSection> lost = SettingsStore::lostSections();
    for (const platform::SettingsReading::LostSection &section : lost) {
        lines.removeIf([&](int line) { return line >= section.line && line <= section.lastLine; });
        QString name = section.section;
        name.chop(1);
        const QString line = QString::number(section.line);
        which << (section.keys.isEmpty() ? LoadResText(3237).arg(line, name)
                                         : LoadResText(3236).arg(line, name, firstFew(section.keys)));
    }
    if (lines.size() == 1)
        which << LoadResText(3071).arg(lines.first());
    else if (!lines.isEmpty())
        which << LoadResText(3072).arg(lineNumbers(lines));
    platform::msgBox(LoadResText(3070) + crlf + file + crlf + which.join(crlf) + crlf + crlf
                         + LoadResText(lost.isEmpty() ? 3073 : 3238),
                     platform::MbExclamation);
}

} // namespace

void resetAppSettings()
{
    SettingsStore::takeWriteFailure();
    g_toldUnread = false;
    g_toldQuoteLines.clear();
    g_unasked = false;
    gDispMmUnit = true;
    gMmRoundUp = true;
    gLanguage = kDefLanguage;
    gLangOffset = languageOffsetFor(gLanguage);
    gLangChanged = false;
    gPortNo = kDefPortNo;
    g_portNoRead = kDefPortNo;
    gPortOccupy = true;
    fill3(gVelOf100Pls, 0);
    fill3(gAccOf100Pls, 0);
    fill3(gAccOf100Pls2, 0);
    gAccOfJog = kDefAccOfJog;
    gAccOfJog2 = kDefAccOfJog2;
}

int languageOffsetFor(int language)
{
    return language == 1 ? 0 : 10000;
}

void readStartupSettings()
{
    gLangChanged = false;
    readDispMmUnit();
    readLanguage();
    readPortSettings();
    tellSettingsRead();
}

bool finishSettingsWrites()
{
    SettingsStore::sync();
    if (!SettingsStore::takeWriteFailure())
        return true;
    const QString crlf = QStringLiteral("\r\n");
    // The reason stands on its own line under the file's name, as the data files' messages do,
    // and the advice under it fits the reason: an entry of the file that cannot be kept, a
    // path that is no regular file or another copy holding the lock is no matter of disk
    // space.
    using Failure = SettingsStore::Failure;
    const QString detail = SettingsStore::lastFailureDetail();
    const bool toldAtStart = g_toldUnread
                             || (SettingsStore::lastFailure() == Failure::OpenQuote
                                 && g_toldQuoteLines.contains(detail.toInt()));
    if (g_unasked && toldAtStart)
        return false;
    QString reason;
    int advice = 3002;
    switch (SettingsStore::lastFailure()) {
    case Failure::None:
        break;
    case Failure::ReadFailed:
        reason = LoadResText(3004).arg(detail);
        break;
    case Failure::WriteFailed:
        reason = LoadResText(3005).arg(detail);
        break;
    case Failure::CutShort:
        reason = LoadResText(3006);
        break;
    case Failure::FolderNotMade:
        reason = LoadResText(3007).arg(detail);
        break;
    case Failure::NotRegular:
        reason = LoadResText(3043);
        advice = 3009;
        break;
    case Failure::Unkeepable:
        reason = LoadResText(3040).arg(detail);
        advice = 3041;
        break;
    case Failure::OpenQuote:
        reason = LoadResText(3013).arg(detail);
        advice = 3041;
        break;
    case Failure::LockHeld:
        reason = LoadResText(3008).arg(detail);
        advice = 3009;
        break;
    case Failure::LockNotMade:
        reason = LoadResText(3012).arg(detail);
        break;
    case Failure::TooLarge:
        reason = LoadResText(3032).arg(platform::kMaxTextFileBytes / (1024 * 1024));
        advice = 3075;
        break;
    case Failure::Undecodable:
        reason = undecodableReason(detail, SettingsStore::lastFailureLine());
        advice = 3166;
        break;
    }
    platform::msgBox(LoadResText(3001) + crlf + QDir::toNativeSeparators(SettingsStore::filePath())
                         + (reason.isEmpty() ? QString() : crlf + reason) + crlf + crlf + LoadResText(advice),
                     platform::MbExclamation);
    return false;
}

void beginUnaskedWrites()
{
    g_unasked = true;
}

void endUnaskedWrites()
{
    g_unasked = false;
}

} // namespace core::settings

// Only what the operator changed in this run is written: a key the store lacks keeps its
// default unwritten, a line the start-up told as damaged stays for the operator to correct,
// and another copy of the program may have stored its own port or language since this one
// started. With nothing changed the file is not touched, so nothing is told again.
int StoreSettingsAtExit()
{
    if (gLangChanged)
        gLanguage = gLanguage == 1 ? 2 : 1;
    QList<QPair<QString, QString>> values;
    if (gPortNo != g_portNoRead)
        values.append({QStringLiteral("PortNo"), QString::number(gPortNo)});
    if (gLangChanged)
        values.append({QStringLiteral("Language"), QString::number(gLanguage)});
    if (!values.isEmpty())
        SettingsStore::setTexts(values);
    return core::settings::finishSettingsWrites() ? 0 : 1;
}

#include "tables/DevSetting.h"
#include "support/AxisUseSet.h"
#include "actuators/DevSettingStore.h"
#include "core/AppSettings.h"
#include "core/Messages.h"
#include "platform/RegularFile.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "support/FileFault.h"
#include "support/TestEnv.h"
#include "support/WideEncodings.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <cerrno>
#include <cstring>

class TestAppSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyStoreGivesDefaults();
    void storedValues_data();
    void storedValues();
    void storeAtExit_data();
    void storeAtExit();
    void unwritableStoreIsTold_data();
    void unwritableStoreIsTold();
    void sameSizeReplacementIsRead();
    void oddEntriesAreKept_data();
    void oddEntriesAreKept();
    void entryThatHidesAWrittenKey_data();
    void entryThatHidesAWrittenKey();
    void sectionAsTheProgramReadsIt_data();
    void sectionAsTheProgramReadsIt();
    void quoteLeftOpen_data();
    void quoteLeftOpen();
    void twoStoresInterleaved();
    void twoCopiesWriteAtTheSameMoment();
    void secondCopyExitsLater_data();
    void secondCopyExitsLater();
    void settingsFileThatIsNoRegularFile_data();
    void settingsFileThatIsNoRegularFile();
    void readAroundAnOpenQuote_data();
    void readAroundAnOpenQuote();
    void unreadableFileIsTold_data();
    void unreadableFileIsTold();
    void fileOverTheBound_data();
    void fileOverTheBound();
    void byteOrderMarkAndLineEnds_data();
    void byteOrderMarkAndLineEnds();
    void writeIsWhatTheProgramReads_data();
    void writeIsWhatTheProgramReads();
    void fileIsReadOncePerChange();
    void valuesKeepAsWritten_data();
    void valuesKeepAsWritten();
    void undecodableFileIsKept_data();
    void undecodableFileIsKept();
    void nulMarkedFileIsKept_data();
    void nulMarkedFileIsKept();
    void heldValuesAreNotWritten_data();
    void heldValuesAreNotWritten();
    void sectionLostToAQuote_data();
    void sectionLostToAQuote();

private:
    // The file, marked as one in UTF-16 or UTF-32, is told at the start with the reason given
    // (in the language of the moment) and kept byte for byte by every write.
    void keptAsItIs(const QByteArray &file, const std::function<QString()> &reasonNow);
};

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool putBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString settingsWriter()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/settings_writer");
}

// The settings as another copy of the program writes them, from a process of its own.
bool writeFromAnotherCopy(const QString &file, const QStringList &pairs)
{
    QProcess p;
    p.start(settingsWriter(), QStringList{file} + pairs);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The store's lock hooks for one test, cleared however the test ends.
struct LockHooks
{
    explicit LockHooks(std::function<void()> lockBusy) { platform::SettingsStore::setLockHooks(std::move(lockBusy), {}); }
    ~LockHooks() { platform::SettingsStore::setLockHooks({}, {}); }
};

} // namespace

void TestAppSettings::emptyStoreGivesDefaults()
{
    TestEnv env;
    core::settings::readStartupSettings();
    QCOMPARE(gDispMmUnit, true);
    QCOMPARE(gLanguage, 2);
    QCOMPARE(gLangOffset, 10000);
    QCOMPARE(gPortNo, 1);
    QCOMPARE(gPortOccupy, true);
    QCOMPARE(gMmRoundUp, true);
    QCOMPARE(gLangChanged, false);
}

void TestAppSettings::storedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected"); // the variable read back, flags as 1/0

    QTest::newRow("language 1 is Japanese") << "Language" << "1" << 0;
    QTest::newRow("language 0 is English") << "Language" << "0" << 10000;
    QTest::newRow("language 3 is English") << "Language" << "3" << 10000;
    QTest::newRow("language -1 is English") << "Language" << "-1" << 10000;
    QTest::newRow("language not a number reads its default") << "Language" << "abc" << 10000;
    QTest::newRow("mm unit 0") << "DispMmUnit" << "0" << 0;
    QTest::newRow("mm unit -1 counts as set") << "DispMmUnit" << "-1" << 1;
    QTest::newRow("mm unit blank reads default") << "DispMmUnit" << "" << 1;
    QTest::newRow("port 4") << "PortNo" << "4" << 4;
    QTest::newRow("port kept as stored even out of range") << "PortNo" << "12" << 12;
    QTest::newRow("port beyond 16 bits reads default") << "PortNo" << "70000" << 1;
    QTest::newRow("port text reads default") << "PortNo" << "COM3" << 1;
    QTest::newRow("occupy 0") << "PortOccupy" << "0" << 0;
    QTest::newRow("round up 0") << "MmRoundUp" << "0" << 0;
    QTest::newRow("round up with blanks") << "MmRoundUp" << " 0 " << 0;
}

void TestAppSettings::storedValues()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, expected);

    TestEnv env;
    env.storeSettings({{key, stored}});
    core::settings::readStartupSettings();

    int actual = -99;
    if (key == QLatin1String("Language"))
        actual = gLangOffset;
    else if (key == QLatin1String("DispMmUnit"))
        actual = gDispMmUnit;
    else if (key == QLatin1String("PortNo"))
        actual = gPortNo;
    else if (key == QLatin1String("PortOccupy"))
        actual = gPortOccupy;
    else if (key == QLatin1String("MmRoundUp"))
        actual = gMmRoundUp;
    QCOMPARE(actual, expected);
}

void TestAppSettings::storeAtExit_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<int>("port");          // chosen in the options; 0: not changed
    QTest::addColumn<bool>("changeAsked");
    QTest::addColumn<QByteArray>("after"); // null: no file

    const QByteArray none;
    // A key the store lacks keeps its default unwritten: nothing is made of nothing.
    QTest::newRow("nothing stored, nothing changed") << none << 0 << false << none;
    QTest::newRow("nothing stored, port changed") << none << 4 << false << QByteArray("[Settings]\nPortNo=4\n");
    QTest::newRow("nothing stored, language asked") << none << 0 << true << QByteArray("[Settings]\nLanguage=1\n");
    QTest::newRow("Japanese kept") << QByteArray("[Settings]\nLanguage=1\n") << 0 << false
                                   << QByteArray("[Settings]\nLanguage=1\n");
    QTest::newRow("Japanese to English") << QByteArray("[Settings]\nLanguage=1\n") << 0 << true
                                         << QByteArray("[Settings]\nLanguage=2\n");
    QTest::newRow("English to Japanese") << QByteArray("[Settings]\nLanguage=2\n") << 0 << true
                                         << QByteArray("[Settings]\nLanguage=1\n");
    QTest::newRow("any other value to Japanese") << QByteArray("[Settings]\nLanguage=3\n") << 0 << true
                                                 << QByteArray("[Settings]\nLanguage=1\n");
    QTest::newRow("language asked, the absent port not written")
        << QByteArray("[Settings]\nLanguage=2\n; mine\n") << 0 << true << QByteArray("[Settings]\nLanguage=1\n; mine\n");
    QTest::newRow("port changed, the absent language not written")
        << QByteArray("[Settings] ; mine\nPortNo=2\n") << 5 << false << QByteArray("[Settings] ; mine\nPortNo=5\n");
    QTest::newRow("port chosen as it was read") << QByteArray("[Settings]\r\nPortNo=2\r\n") << 2 << false
                                                << QByteArray("[Settings]\r\nPortNo=2\r\n");
}

// The store at exit writes what the operator changed in this run and nothing else, without a
// word; the running texts stay in the old language until the next start.
void TestAppSettings::storeAtExit()
{
    QFETCH(QByteArray, before);
    QFETCH(int, port);
    QFETCH(bool, changeAsked);
    QFETCH(QByteArray, after);

    TestEnv env;
    QFile::remove(env.settingsFile());
    if (!before.isNull())
        QVERIFY(putBytes(env.settingsFile(), before));
    core::settings::readStartupSettings();
    const int offset = gLangOffset;
    if (port != 0)
        gPortNo = port;
    gLangChanged = changeAsked;
    QCOMPARE(StoreSettingsAtExit(), 0);

    QCOMPARE(QFile::exists(env.settingsFile()), !after.isNull());
    QCOMPARE(fileBytes(env.settingsFile()), after);
    QCOMPARE(env.dialogs().prompts(), QStringList());
    QCOMPARE(gLangOffset, offset);
}

void TestAppSettings::unwritableStoreIsTold_data()
{
    QTest::addColumn<QString>("writer");
    // 0 none, 1 the folder is a file, 2 the disk takes only a few bytes, 3 a folder stands where
    // the lock file goes
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("room");     // bytes the disk takes beyond the old file
    QTest::addColumn<int>("language"); // of the running texts: 1 Japanese, 2 English
    for (const char *writer : {"store at exit", "actuator setting"}) {
        QTest::addRow("%s, written", writer) << QString::fromLatin1(writer) << 0 << 0 << 2;
        QTest::addRow("%s, folder is a file", writer) << QString::fromLatin1(writer) << 1 << 0 << 2;
    }
    // Room for the first key or two: one file per key would have stored a part of the set.
    QTest::newRow("store at exit, disk full") << "store at exit" << 2 << 5 << 2;
    QTest::newRow("actuator setting, disk full") << "actuator setting" << 2 << 40 << 2;
    QTest::newRow("store at exit, lock file's place taken") << "store at exit" << 3 << 0 << 2;
    // Every reason is told in the running language.
    QTest::newRow("store at exit, folder is a file, Japanese") << "store at exit" << 1 << 0 << 1;
    QTest::newRow("actuator setting, disk full, Japanese") << "actuator setting" << 2 << 40 << 1;
    QTest::newRow("actuator setting, lock file's place taken, Japanese") << "actuator setting" << 3 << 0 << 1;
}

// Every write of the store is checked: a settings file that cannot be written is told once,
// by name, the writer reports the failure, and the file that was there stays as it was.
void TestAppSettings::unwritableStoreIsTold()
{
    QFETCH(QString, writer);
    QFETCH(int, fault);
    QFETCH(int, room);
    QFETCH(int, language);
    TestEnv env;
    gLangOffset = core::settings::languageOffsetFor(language);
    // Tests run as root, so permissions would not stop the write: a file stands where the
    // settings file's folder should be.
    QFile blocker(env.tempPath(QStringLiteral("folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = fault != 1 ? env.settingsFile() : env.tempPath(QStringLiteral("folder/settings.ini"));
    platform::SettingsStore::useFile(path);
    if (fault == 3)
        QVERIFY(QDir().mkpath(path + QStringLiteral(".lock")));
    QByteArray old;
    if (fault == 2) {
        // The limit is per file: a long entry lets the lock file, of a few hundred bytes at
        // most, be made while the settings file cannot grow by more than `room`.
        env.storeSettings({{"Note", QStringLiteral("kept as it was ") + QString(400, QLatin1Char('x'))}, {"PortNo", "3"}});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        old = f.readAll();
    }
    // Chosen in the options: the store at exit has them to write.
    gPortNo = 5;
    gLangChanged = true;
    if (fault != 0)
        env.dialogs().answer(platform::IdOk);

    int result = -1;
    {
        FileSizeLimit limit(fault == 2 ? old.size() + room : qint64(1) << 30);
        result = writer == QLatin1String("store at exit") ? StoreSettingsAtExit() : SaveDevSetting();
    }

    QCOMPARE(result, fault == 0 ? 0 : 1);
    if (fault == 0) {
        QVERIFY(env.dialogs().boxes().isEmpty());
        QSettings s(path, QSettings::IniFormat);
        QVERIFY(s.contains(writer == QLatin1String("store at exit") ? "Settings/PortNo" : "Settings/DevSize1"));
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    // The file by name, why it failed on a line of its own, and what that leaves.
    const QString why = fault == 1   ? LoadResText(3007).arg(QDir::toNativeSeparators(env.tempPath(QStringLiteral("folder"))))
                        : fault == 2 ? LoadResText(3006)
                                     : LoadResText(3012).arg(QDir::toNativeSeparators(path + QStringLiteral(".lock")));
    QCOMPARE(env.dialogs().prompts(), QStringList{LoadResText(3001) + crlf + QDir::toNativeSeparators(path) + crlf + why
                                                  + crlf + crlf + LoadResText(3002)});
    QCOMPARE(env.dialogs().pendingAnswers(), 0);
    if (fault == 2) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        // What the store reads is the old file, not a copy kept from the failed write.
        QCOMPARE(platform::SettingsStore::text(QStringLiteral("PortNo"), QString()), QStringLiteral("3"));
    }
}

// A file replaced by one of the same size at once is read anew, not from what was read before.
void TestAppSettings::sameSizeReplacementIsRead()
{
    TestEnv env;
    for (int n = 1; n <= 9; ++n) {
        QVERIFY(platform::SettingsStore::setText(QStringLiteral("PortNo"), QString::number(n)));
        QCOMPARE(platform::SettingsStore::text(QStringLiteral("PortNo"), QString()), QString::number(n));
        QSettings s(env.settingsFile(), QSettings::IniFormat);
        QCOMPARE(s.value("Settings/PortNo").toString(), QString::number(n));
    }
}

void TestAppSettings::oddEntriesAreKept_data()
{
    QTest::addColumn<QByteArray>("odd"); // a line a hand edit left in the section
    QTest::newRow("doubled backslash in a key") << QByteArray("Odd\\\\Key=1");
    // (A NUL byte in a key marks the file as one in UTF-16 or UTF-32: nulMarkedFileIsKept.)
    QTest::newRow("0xFF byte in a key") << QByteArray("Odd\xFFKey=1");
    QTest::newRow("doubled backslash in a value") << QByteArray("Note=C:\\\\data\\\\qz");
    QTest::newRow("0xFF byte in a value") << QByteArray("Note=\xFF\xFE");
    // QSettings reports a format error for a section header without its closing bracket, yet
    // reads every entry: the entries after it stand in a section of no name.
    QTest::newRow("stray [ line") << QByteArray("[");
    // The "[" belongs to the value: no written line may come between the two.
    QTest::newRow("value continued by a backslash onto a [ line") << QByteArray("Note=abc\\\n[");
}

// An entry QSettings does not read back as it stands costs no write: the written keys are
// stored, the entry stays as it was, byte for byte, and no box names a full disk.
void TestAppSettings::oddEntriesAreKept()
{
    QFETCH(QByteArray, odd);
    TestEnv env;
    const QByteArray before = "[Settings]\nLanguage=1\n" + odd + "\nPortNo=2\n\n[Other]\nx=1\n";
    QVERIFY(putBytes(env.settingsFile(), before));
    core::settings::readStartupSettings();
    gPortNo = 4;
    gLangChanged = true;
    QCOMPARE(StoreSettingsAtExit(), 0);
    testsupport::setAxisUnused(0, false);
    gDevSize[0] = QStringLiteral(" 28"); // a value QSettings writes quoted
    QCOMPARE(SaveDevSetting(), 0);

    QVERIFY(env.dialogs().boxes().isEmpty());
    const QByteArray after = fileBytes(env.settingsFile());
    QVERIFY2(after.contains("\n" + odd + "\n"), after.constData());
    QVERIFY(after.endsWith("\n[Other]\nx=1\n"));
    // Each written key keeps its own line: the file is not reordered.
    QVERIFY2(after.indexOf("\nLanguage=2\n") >= 0 && after.indexOf("\nLanguage=2\n") < after.indexOf("\nPortNo=4\n"),
             after.constData());
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    QCOMPARE(s.value("Settings/PortNo").toString(), QStringLiteral("4"));
    QCOMPARE(s.value("Settings/Language").toString(), QStringLiteral("2"));
    QCOMPARE(s.value("Settings/DevSize1").toString(), QStringLiteral(" 28"));
    QCOMPARE(s.value("Other/x").toString(), QStringLiteral("1"));
}

void TestAppSettings::entryThatHidesAWrittenKey_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("language"); // of the running texts: 1 Japanese, 2 English
    // A key of the general section whose name takes the section in.
    QTest::newRow("section in a general key") << QByteArray("[Settings]\nPortNo=2\n\n[General]\nSettings\\PortNo=7\n") << 2;
    QTest::newRow("section in a general key, Japanese") << QByteArray("[Settings]\nPortNo=2\n\n[General]\nSettings\\PortNo=7\n") << 1;
}

// A line that QSettings reads as a written key, under another spelling, would hide what was
// written: nothing is written, and the box names that entry in a sentence of the running
// language, not the disk.
void TestAppSettings::entryThatHidesAWrittenKey()
{
    QFETCH(QByteArray, before);
    QFETCH(int, language);
    TestEnv env;
    gLangOffset = core::settings::languageOffsetFor(language);
    QVERIFY(putBytes(env.settingsFile(), before));
    QCOMPARE(platform::SettingsStore::text(QStringLiteral("PortNo"), QString()), QStringLiteral("7"));
    env.dialogs().answer(platform::IdOk);
    gPortNo = 4;
    QCOMPARE(StoreSettingsAtExit(), 1);

    const QString crlf = QStringLiteral("\r\n");
    QCOMPARE(env.dialogs().prompts(),
             QStringList{LoadResText(3001) + crlf + QDir::toNativeSeparators(env.settingsFile()) + crlf
                         + LoadResText(3040).arg(QStringLiteral("Settings/PortNo")) + crlf + crlf
                         + LoadResText(3041)});
    QCOMPARE(fileBytes(env.settingsFile()), before);
}

void TestAppSettings::sectionAsTheProgramReadsIt_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // once the port (4) and the language are stored
    QTest::newRow("comment after the header") << QByteArray("[Settings] ; mine\nPortNo=3\n")
                                              << QByteArray("[Settings] ; mine\nPortNo=4\n");
    QTest::newRow("text after the closing bracket") << QByteArray("[Settings]x]\nPortNo=3\n")
                                                    << QByteArray("[Settings]x]\nPortNo=4\n");
    // The later entry of a key is the one read: it goes, so the written one is what reads.
    QTest::newRow("section name escaped") << QByteArray("[Settings]\nPortNo=2\n\n[%53ettings]\nPortNo=7\n")
                                          << QByteArray("[Settings]\nPortNo=4\n\n[%53ettings]\n");
    QTest::newRow("closing bracket missing") << QByteArray("[Settings]\nPortNo=2\n\n[Settings\nPortNo=7\n")
                                             << QByteArray("[Settings]\nPortNo=4\n\n[Settings\n");
    // Lines added after a line that ends in LF end in LF though the first line ends in CR: a CR
    // before the blank line's LF would join them into one line end, and the blank line would go.
    QTest::newRow("CR first, LF before a blank line") << QByteArray("[Other]\rx=1\r[Settings]\n\nz=1\n")
                                                      << QByteArray("[Other]\rx=1\r[Settings]\nPortNo=4\n\nz=1\n");
    QTest::newRow("a key's own line end kept") << QByteArray("[Settings]\rPortNo=3\n\nLanguage=2\r")
                                               << QByteArray("[Settings]\rPortNo=4\n\nLanguage=2\r");
}

// A section line the program reads as the settings' own, however it is written, takes the
// written keys in place; what the file held stays as it was, its line ends with it, and the
// same store made again leaves the same bytes.
void TestAppSettings::sectionAsTheProgramReadsIt()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestEnv env;
    QVERIFY(putBytes(env.settingsFile(), before));
    core::settings::readStartupSettings();
    gPortNo = 4;
    QCOMPARE(StoreSettingsAtExit(), 0);
    QCOMPARE(fileBytes(env.settingsFile()), after);
    QCOMPARE(platform::SettingsStore::text(QStringLiteral("PortNo"), QString()), QStringLiteral("4"));
    gPortNo = 5;
    QCOMPARE(StoreSettingsAtExit(), 0);
    gPortNo = 4;
    QCOMPARE(StoreSettingsAtExit(), 0);
    QCOMPARE(fileBytes(env.settingsFile()), after);
    QVERIFY(env.dialogs().prompts().isEmpty());
}

void TestAppSettings::quoteLeftOpen_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("quoteLine"); // the line the box at exit names; 0: stored, no box
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("language"); // of the running texts: 1 Japanese, 2 English
    const QByteArray tail = "; my adapter\nPortDevice4=/dev/ttyUSB0\n\n[Other]\nx=1\n";
    // A quote closed only lines later: QSettings reads a value over lines, the program reads
    // the lines as they stand (a "[" among them opens a section), so PortNo would go where
    // QSettings takes it into that value.
    QTest::newRow("quoted value over lines, one of them [")
        << QByteArray("[Settings]\nLanguage=2\nNote=\"abc\n[\ndef\"\nPortNo=2\n\n[Other]\nx=1\n") << 3 << QByteArray() << 2;
    // QSettings reads every line after the open quote as part of PortNo: replacing that entry
    // whole would lose them.
    QTest::newRow("PortNo's quote open, lines after it")
        << "[Settings]\nLanguage=2\nPortNo=\"3\n" + tail << 3 << QByteArray() << 2;
    QTest::newRow("PortNo's quote open, lines after it, Japanese")
        << "[Settings]\nLanguage=2\nPortNo=\"3\n" + tail << 3 << QByteArray() << 1;
    QTest::newRow("PortNo's quote open, CR LF")
        << QByteArray("[Settings]\r\nLanguage=2\r\nPortNo=\"3\r\nPortDevice4=/dev/ttyUSB0\r\n") << 3 << QByteArray() << 2;
    QTest::newRow("PortNo's quote closed by a later line")
        << QByteArray("[Settings]\nPortNo=\"3\nNote=\"x\"\nLanguage=2\n") << 2 << QByteArray() << 2;
    QTest::newRow("PortNo's quote open, Language taken in")
        << QByteArray("[Settings]\nPortNo=\"3\nLanguage=1\n") << 2 << QByteArray() << 2;
    // A line added after the open quote would be read as part of the entry it opens.
    QTest::newRow("quote open before PortNo takes it in")
        << QByteArray("[Settings]\nLanguage=2\nNote=\"abc\nPortNo=3\n") << 3 << QByteArray() << 2;
    QTest::newRow("quote open in a section before Settings takes the section in")
        << QByteArray("[Other]\nx=\"1\n\n[Settings]\nPortNo=3\nLanguage=2\n") << 2 << QByteArray() << 2;
    QTest::newRow("quote open and no Settings section")
        << QByteArray("[Other]\nx=\"1\ny=2\n") << 2 << QByteArray() << 1;
    // A comment closes the quote and its last backslash goes on into whatever line would come
    // next: a line added there would stand in that entry, and no later write could change it.
    QTest::newRow("quote closed by a comment a backslash ends")
        << QByteArray("[Settings]\nX=\"\n; note \"\\\n") << 2 << QByteArray() << 2;
    QTest::newRow("the same, no line end") << QByteArray("[Settings]\nX=\"\n; note \"\\") << 2 << QByteArray() << 2;
    QTest::newRow("the same, no Settings section") << QByteArray("X=\"\n; note \"\\\n") << 1 << QByteArray() << 1;
    // The open quote takes in no line the write needs: every line stays as it was.
    QTest::newRow("PortNo's quote open on the last line")
        << QByteArray("[Settings]\nLanguage=2\nPortNo=\"3\n") << 0 << QByteArray("[Settings]\nLanguage=2\nPortNo=4\n") << 2;
    QTest::newRow("quote open after PortNo")
        << "[Settings]\nPortNo=3\nLanguage=2\nNote=\"abc\n" + tail << 0
        << "[Settings]\nPortNo=4\nLanguage=2\nNote=\"abc\n" + tail << 2;
    QTest::newRow("quote open in a later section")
        << QByteArray("[Settings]\nPortNo=3\nLanguage=2\n\n[Other]\nx=\"1\ny=2\n") << 0
        << QByteArray("[Settings]\nPortNo=4\nLanguage=2\n\n[Other]\nx=\"1\ny=2\n") << 2;
    QTest::newRow("quote open in a later section, CR LF")
        << QByteArray("[Settings]\r\nPortNo=3\r\nLanguage=2\r\n\r\n[Other]\r\nx=\"1\r\ny=2\r\n") << 0
        << QByteArray("[Settings]\r\nPortNo=4\r\nLanguage=2\r\n\r\n[Other]\r\nx=\"1\r\ny=2\r\n") << 2;
}

// A hand edit's quote that its line does not close: the start-up has told it; the store at
// exit either stores the port with every other line as it was, or stores nothing and says
// which line to correct, in the running language. Never a success that lost lines.
void TestAppSettings::quoteLeftOpen()
{
    QFETCH(QByteArray, before);
    QFETCH(int, quoteLine);
    QFETCH(QByteArray, after);
    QFETCH(int, language);
    TestEnv env;
    QVERIFY(putBytes(env.settingsFile(), before));
    env.dialogs().answer(platform::IdOk);
    core::settings::readStartupSettings();
    QCOMPARE(env.dialogs().prompts().size(), 1); // the start's own box (readAroundAnOpenQuote)
    gLangOffset = core::settings::languageOffsetFor(language);
    gPortNo = 4; // chosen in the options
    if (quoteLine != 0)
        env.dialogs().answer(platform::IdOk);
    QCOMPARE(StoreSettingsAtExit(), quoteLine != 0 ? 1 : 0);

    if (quoteLine == 0) {
        QCOMPARE(env.dialogs().prompts().size(), 1);
        QCOMPARE(fileBytes(env.settingsFile()), after);
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    QCOMPARE(env.dialogs().prompts().mid(1),
             QStringList{LoadResText(3001) + crlf + QDir::toNativeSeparators(env.settingsFile()) + crlf
                         + LoadResText(3013).arg(quoteLine) + crlf + crlf + LoadResText(3041)});
    QCOMPARE(env.dialogs().pendingAnswers(), 0);
    QCOMPARE(fileBytes(env.settingsFile()), before);
}

// Two copies of the program write the one file in turn: each write keeps the other's keys.
void TestAppSettings::twoStoresInterleaved()
{
    TestEnv env;
    const QString file = env.settingsFile();
    QVERIFY(platform::SettingsStore::setText(QStringLiteral("A"), QStringLiteral("1")));
    QVERIFY(writeFromAnotherCopy(file, {"B=2"}));
    QVERIFY(platform::SettingsStore::setText(QStringLiteral("C"), QStringLiteral("3")));
    QVERIFY(writeFromAnotherCopy(file, {"D=4", "A=5"}));
    QVERIFY(platform::SettingsStore::setText(QStringLiteral("B"), QStringLiteral("6")));

    QSettings s(file, QSettings::IniFormat);
    const QStringList expected{"5", "6", "3", "4"};
    const QStringList keys{"A", "B", "C", "D"};
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(s.value(QStringLiteral("Settings/") + keys.at(i)).toString(), expected.at(i));
        QCOMPARE(platform::SettingsStore::text(keys.at(i), QString()), expected.at(i));
    }
}

// Two copies write at the very same moment: the other copy has read the file and holds its
// lock when this one writes. This one waits for the lock and reads the file afresh, so both
// writes are kept, each reported as stored.
void TestAppSettings::twoCopiesWriteAtTheSameMoment()
{
    TestEnv env;
    const QString file = env.settingsFile();
    QVERIFY(platform::SettingsStore::setText(QStringLiteral("A"), QStringLiteral("1")));
    QProcess other;
    other.start(settingsWriter(), {QStringLiteral("--pause"), file, QStringLiteral("B=2")});
    while (!other.canReadLine())
        QVERIFY(other.waitForReadyRead(30000));
    QCOMPARE(other.readLine(), QByteArray("read\n"));

    bool released = false;
    const auto letOtherReplace = [&] {
        if (released)
            return;
        released = true;
        other.write("go\n");
        other.waitForBytesWritten(30000);
    };
    bool waitedForLock = false;
    bool stored = false;
    {
        LockHooks hooks([&] {
            waitedForLock = true;
            letOtherReplace();
        });
        stored = platform::SettingsStore::setText(QStringLiteral("C"), QStringLiteral("3"));
    }
    letOtherReplace(); // a write that did not wait lets the other copy finish all the same
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(other.exitStatus(), QProcess::NormalExit);
    QCOMPARE(other.exitCode(), 0);
    QVERIFY(stored);

    QSettings s(file, QSettings::IniFormat);
    for (const auto &[key, value] : {std::pair{"A", "1"}, std::pair{"B", "2"}, std::pair{"C", "3"}})
        QCOMPARE(s.value(QStringLiteral("Settings/") + QLatin1String(key)).toString(), QLatin1String(value));
    QVERIFY(waitedForLock);
    QVERIFY(!QFile::exists(file + QStringLiteral(".lock")));
}

void TestAppSettings::secondCopyExitsLater_data()
{
    QTest::addColumn<bool>("portChanged");     // by this copy, in its options
    QTest::addColumn<bool>("languageChanged"); // by this copy
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("language");
    QTest::newRow("nothing changed here") << false << false << "3" << "2";
    QTest::newRow("port changed here") << true << false << "5" << "2";
    QTest::newRow("language changed here") << false << true << "3" << "2";
}

// A copy started before another one stored its language and port leaves them as stored,
// unless it changed them itself.
void TestAppSettings::secondCopyExitsLater()
{
    QFETCH(bool, portChanged);
    QFETCH(bool, languageChanged);
    QFETCH(QString, port);
    QFETCH(QString, language);
    TestEnv env;
    env.storeSettings({{"Language", "1"}, {"PortNo", "1"}});
    core::settings::readStartupSettings();
    // The first copy changed the language and the port, and ended.
    QVERIFY(writeFromAnotherCopy(env.settingsFile(), {"Language=2", "PortNo=3"}));
    if (portChanged)
        gPortNo = 5;
    gLangChanged = languageChanged;
    QCOMPARE(StoreSettingsAtExit(), 0);
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    QCOMPARE(s.value("Settings/PortNo").toString(), port);
    QCOMPARE(s.value("Settings/Language").toString(), language);
    QVERIFY(env.dialogs().boxes().isEmpty());
}

void TestAppSettings::settingsFileThatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("language"); // of the running texts: 1 Japanese, 2 English
    QTest::newRow("named pipe") << "a named pipe" << 2;
    QTest::newRow("named pipe, Japanese") << "a named pipe" << 1;
    QTest::newRow("socket, Japanese") << "a socket" << 1;
}

// A named pipe or a socket where the settings file should be: read as no settings, written
// never; the box says why, in the running language.
void TestAppSettings::settingsFileThatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(int, language);
    TestEnv env;
    QFile::remove(env.settingsFile());
    QVERIFY(kind == QLatin1String("a named pipe") ? makeNamedPipe(env.settingsFile()) : makeSocketFile(env.settingsFile()));
    env.dialogs().answer(platform::IdOk);
    core::settings::readStartupSettings();
    QCOMPARE(gLanguage, core::settings::kDefLanguage);
    const QString crlf = QStringLiteral("\r\n");
    const QString file = QDir::toNativeSeparators(env.settingsFile());
    // Told as it is read, in the default language, as nothing was read.
    const QString atStart = LoadResText(3074) + crlf + file + crlf + LoadResText(3042) + crlf + crlf + LoadResText(3075);
    gLangOffset = core::settings::languageOffsetFor(language); // the running texts, as if read
    gPortNo = 4;
    env.dialogs().answer(platform::IdOk);
    QCOMPARE(StoreSettingsAtExit(), 1);
    QCOMPARE(env.dialogs().prompts(),
             (QStringList{atStart, LoadResText(3001) + crlf + file + crlf + LoadResText(3043) + crlf + crlf
                                       + LoadResText(3009)}));
    QCOMPARE(platform::nonRegularKind(env.settingsFile()), kind);
}

void TestAppSettings::readAroundAnOpenQuote_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("read"); // DispMmUnit, Language, PortNo, MmRoundUp as read
    QTest::addColumn<QString>("told");    // the lines the box names; empty: no box
    QTest::newRow("quote open before the language and the port")
        << QByteArray("[Settings]\nDispMmUnit=0\nNote=\"my adapter\nLanguage=1\nPortNo=3\n") << QList<int>{0, 1, 3, 1}
        << "3";
    QTest::newRow("the port's own quote open")
        << QByteArray("[Settings]\nLanguage=1\nPortNo=\"3\nMmRoundUp=0\n") << QList<int>{1, 1, 1, 0} << "3";
    QTest::newRow("CR LF") << QByteArray("[Settings]\r\nPortNo=\"3\r\nLanguage=1\r\n") << QList<int>{1, 1, 1, 1} << "2";
    QTest::newRow("CR alone") << QByteArray("[Settings]\rPortNo=\"3\rLanguage=1\r") << QList<int>{1, 1, 1, 1} << "2";
    QTest::newRow("two quotes open")
        << QByteArray("[Settings]\nPortNo=\"3\nLanguage=1\nNote=\"x\nMmRoundUp=0\n") << QList<int>{1, 1, 1, 0} << "2, 4";
    // QSettings would read lines 2 to 4 as one value; each line is read as it stands.
    QTest::newRow("quote closed lines later")
        << QByteArray("[Settings]\nNote=\"a\nPortNo=3\nb\"\nLanguage=1\n") << QList<int>{1, 1, 3, 1} << "2, 4";
    QTest::newRow("quote open in a section before")
        << QByteArray("[Other]\nx=\"1\n[Settings]\nLanguage=1\nPortNo=5\n") << QList<int>{1, 1, 5, 1} << "2";
    QByteArray many = "[Settings]\nLanguage=1\n";
    for (int n = 0; n < 12; ++n)
        many += "Note" + QByteArray::number(n) + "=\"x\n";
    many += "PortNo=7\n";
    QTest::newRow("twelve quotes open") << many << QList<int>{1, 1, 7, 1} << "3, 4, 5, 6, 7, 8, 9, 10, 11, 12, ...";
    // No quote is left open: nothing to tell.
    QTest::newRow("a quote in a comment")
        << QByteArray("[Settings]\nLanguage=1 ; the \"Japanese\n  PortNo=3\n") << QList<int>{1, 1, 3, 1} << "";
    QTest::newRow("an escaped quote") << QByteArray("[Settings]\nNote=a\\\"b\nLanguage=1\n") << QList<int>{1, 1, 1, 1} << "";
    QTest::newRow("a quote continued by a backslash")
        << QByteArray("[Settings]\nNote=\"a\\\nb\"\nLanguage=1\n") << QList<int>{1, 1, 1, 1} << "";
}

// A quote a hand edit left open costs only its own line: the start-up reads every other key
// and tells once, in the language it read, which lines were not read.
void TestAppSettings::readAroundAnOpenQuote()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, read);
    QFETCH(QString, told);
    TestEnv env;
    QVERIFY(putBytes(env.settingsFile(), file));
    if (!told.isEmpty())
        env.dialogs().answer(platform::IdOk);
    core::settings::readStartupSettings();

    QCOMPARE((QList<int>{gDispMmUnit, gLanguage, gPortNo, gMmRoundUp}), read);
    QStringList boxes;
    if (!told.isEmpty()) {
        const QString crlf = QStringLiteral("\r\n");
        boxes << LoadResText(3070) + crlf + QDir::toNativeSeparators(env.settingsFile()) + crlf
                     + LoadResText(told.contains(QLatin1Char(',')) ? 3072 : 3071).arg(told) + crlf + crlf
                     + LoadResText(3073);
    }
    QCOMPARE(env.dialogs().prompts(), boxes);
    QCOMPARE(gLangOffset, 0); // every file here says Japanese, and the box spoke it
}

void TestAppSettings::unreadableFileIsTold_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("reasonId");
    QTest::addColumn<QString>("detail"); // the system's words in it
    QTest::newRow("no read permission") << int(Unreadable::NoPermission) << 3004
                                        << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("folder") << int(Unreadable::Folder) << 3042 << QString();
}

// A settings file that is there but cannot be read gives no settings, and the start-up says
// so once, with the system's reason, before the defaults are used.
void TestAppSettings::unreadableFileIsTold()
{
    QFETCH(int, how);
    QFETCH(int, reasonId);
    QFETCH(QString, detail);
    TestEnv env;
    const QString reason = detail.isEmpty() ? LoadResText(reasonId) : LoadResText(reasonId).arg(detail);
    QFile::remove(env.settingsFile());
    UnreadablePath unreadable(Unreadable(how), env.settingsFile(), "[Settings]\nLanguage=1\nPortNo=3\n");
    QVERIFY(unreadable.ready());
    env.dialogs().answer(platform::IdOk);
    core::settings::readStartupSettings();
    QCOMPARE(gLanguage, 2);
    QCOMPARE(gPortNo, 1);
    const QString crlf = QStringLiteral("\r\n");
    QCOMPARE(env.dialogs().prompts(),
             QStringList{LoadResText(3074) + crlf + QDir::toNativeSeparators(env.settingsFile()) + crlf + reason + crlf
                         + crlf + LoadResText(3075)});
}

void TestAppSettings::fileOverTheBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("at the bound") << platform::kMaxTextFileBytes << true;
    QTest::newRow("one byte over") << platform::kMaxTextFileBytes + 1 << false;
}

// A settings file larger than any text file of the program is not read: the start-up says so
// once, every key takes its default, and a write, which would have to read it, is refused
// with the same reason; the file stays as it was.
void TestAppSettings::fileOverTheBound()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    TestEnv env;
    {
        QFile f(env.settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("[Settings]\nLanguage=1\nPortNo=3\n") > 0);
        // The rest is a comment of blanks, ended as the store ends its lines.
        const qint64 rest = size - f.pos() - 1;
        QVERIFY(f.write(";" + QByteArray(rest - 1, ' ') + "\n") == rest + 1);
    }
    if (!read) {
        env.dialogs().answer(platform::IdOk);
        env.dialogs().answer(platform::IdOk);
    }
    core::settings::readStartupSettings();
    QCOMPARE(gLanguage, read ? 1 : 2);
    QCOMPARE(gPortNo, read ? 3 : 1);
    gPortNo = 4;
    QCOMPARE(StoreSettingsAtExit(), read ? 0 : 1);
    if (read) {
        QVERIFY(env.dialogs().prompts().isEmpty());
        QCOMPARE(platform::SettingsStore::text(QStringLiteral("PortNo"), QString()), QStringLiteral("4"));
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString file = QDir::toNativeSeparators(env.settingsFile());
    const QString tooLarge = LoadResText(3032).arg(16);
    QCOMPARE(env.dialogs().prompts(),
             (QStringList{LoadResText(3074) + crlf + file + crlf + tooLarge + crlf + crlf + LoadResText(3075),
                          LoadResText(3001) + crlf + file + crlf + tooLarge + crlf + crlf + LoadResText(3075)}));
    QCOMPARE(QFileInfo(env.settingsFile()).size(), size);
}

void TestAppSettings::byteOrderMarkAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // once the port (4) and the actuator size are stored
    const QByteArray bom("\xEF\xBB\xBF");
    QTest::newRow("byte-order mark") << bom + "[Settings]\nLanguage=1\nPortNo=3\n"
                                     << bom + "[Settings]\nLanguage=1\nPortNo=4\nDevSize1=\" 28\"\n";
    QTest::newRow("byte-order mark, CR LF") << bom + "[Settings]\r\nLanguage=1\r\nPortNo=3\r\n"
                                            << bom + "[Settings]\r\nLanguage=1\r\nPortNo=4\r\nDevSize1=\" 28\"\r\n";
    QTest::newRow("CR alone") << QByteArray("[Settings]\rLanguage=1\rPortNo=3\r")
                              << QByteArray("[Settings]\rLanguage=1\rPortNo=4\rDevSize1=\" 28\"\r");
    QTest::newRow("byte-order mark, CR alone, another section first")
        << bom + "[Other]\rx=1\r\r[Settings]\rLanguage=1\rPortNo=3\r"
        << bom + "[Other]\rx=1\r\r[Settings]\rLanguage=1\rPortNo=4\rDevSize1=\" 28\"\r";
}

// A file an editor saved with a byte-order mark or with CR alone after each line is read as it
// reads, and written in place: one section, each line as it was, the file's own line ends.
void TestAppSettings::byteOrderMarkAndLineEnds()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestEnv env;
    QVERIFY(putBytes(env.settingsFile(), before));
    core::settings::readStartupSettings();
    QCOMPARE(gLanguage, 1);
    QCOMPARE(gPortNo, 3);
    gPortNo = 4;
    QCOMPARE(StoreSettingsAtExit(), 0);
    testsupport::setAxisUnused(0, false);
    gDevSize[0] = QStringLiteral(" 28");
    QCOMPARE(SaveDevSetting(), 0);
    const QByteArray written = fileBytes(env.settingsFile());
    QVERIFY2(written.startsWith(after), written.constData());
    QCOMPARE(written.count("[Settings]"), 1);
    // Every line added ends as the file's own lines do.
    if (after.contains("\r\n"))
        QCOMPARE(written.count('\r'), written.count('\n'));
    else
        QVERIFY(!written.contains(after.contains('\r') ? '\n' : '\r'));
    QVERIFY(env.dialogs().prompts().isEmpty());
}

void TestAppSettings::writeIsWhatTheProgramReads_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // A bracket line ending in a backslash names a section "Settings/" and a little more: under
    // QSettings a key of "Settings" was listed, yet not found when asked for.
    QTest::newRow("bracket line ending in a backslash, last")
        << QByteArray("[Settings]\nPortNo=3\n[Settings\\\n") << QByteArray("[Settings]\nPortNo=4\n[Settings\\\n");
    QTest::newRow("bracket line ending in a backslash, a section after")
        << QByteArray("[Settings]\nPortNo=3\n[Settings\\\n]\nx=1\n")
        << QByteArray("[Settings]\nPortNo=4\n[Settings\\\n]\nx=1\n");
    QTest::newRow("section with a backslash")
        << QByteArray("[Settings]\nPortNo=3\n[Settings\\]\nx=1\n") << QByteArray("[Settings]\nPortNo=4\n[Settings\\]\nx=1\n");
    QTest::newRow("bracket line ending in a backslash, first")
        << QByteArray("[Settings\\\n]\nPortNo=3\n") << QByteArray("[Settings\\\n]\nPortNo=3\n\n[Settings]\nPortNo=4\n");
}

// A write counts as done only when the program's own read of the new file finds each value
// written: what the store reports as stored is what the next start reads.
void TestAppSettings::writeIsWhatTheProgramReads()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestEnv env;
    QVERIFY(putBytes(env.settingsFile(), before));
    QVERIFY(platform::SettingsStore::setTexts({{QStringLiteral("PortNo"), QStringLiteral("4")}}));
    QCOMPARE(fileBytes(env.settingsFile()), after);
    // Read as the next start reads it.
    platform::SettingsStore::useFile(env.settingsFile());
    core::settings::readStartupSettings();
    QCOMPARE(gPortNo, 4);
    QVERIFY(env.dialogs().prompts().isEmpty());
}

// The file is read once, whatever number of keys is read from it, and again once it has
// changed on the disk: another copy of the program wrote it.
void TestAppSettings::fileIsReadOncePerChange()
{
    TestEnv env;
    env.storeSettings({{"Language", "1"}, {"PortNo", "3"}, {"DevSize2", " 28"}});
    const int before = platform::SettingsStore::fileReads();
    core::settings::readStartupSettings();
    LoadDevSetting(false);
    for (int n = 1; n <= 9; ++n)
        platform::SettingsStore::contains(QStringLiteral("PortDevice%1").arg(n));
    QCOMPARE(platform::SettingsStore::fileReads(), before + 1);
    // A write of this copy is read from what it wrote.
    QVERIFY(platform::SettingsStore::setText(QStringLiteral("PortNo"), QStringLiteral("5")));
    QCOMPARE(platform::SettingsStore::text(QStringLiteral("PortNo"), QString()), QStringLiteral("5"));
    QCOMPARE(platform::SettingsStore::fileReads(), before + 1);
    QVERIFY(writeFromAnotherCopy(env.settingsFile(), {"PortNo=6"}));
    QCOMPARE(platform::SettingsStore::text(QStringLiteral("PortNo"), QString()), QStringLiteral("6"));
    QCOMPARE(platform::SettingsStore::text(QStringLiteral("Language"), QString()), QStringLiteral("1"));
    QCOMPARE(platform::SettingsStore::fileReads(), before + 2);
}

void TestAppSettings::valuesKeepAsWritten_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("blank first") << "DevSize1" << " 28";
    QTest::newRow("blank last") << "Note" << "28 ";
    QTest::newRow("commas") << "Note" << "a,b, c";
    QTest::newRow("semicolon and equals") << "Note" << "x;y=z";
    QTest::newRow("quotes") << "Note" << "say \"hi\"";
    QTest::newRow("backslashes") << "Note" << "C:\\data\\";
    QTest::newRow("control characters") << "Note" << "tab\there\nnext\x01";
    QTest::newRow("at sign") << "Note" << "@Invalid()";
    QTest::newRow("Japanese") << "Note" << QStringLiteral("\u30dd\u30fc\u30c8");
    QTest::newRow("empty") << "Note" << "";
    QTest::newRow("key with a blank and a slash") << "My Note/1" << "1";
    QTest::newRow("key with percent") << "100%" << "1";
}

// Whatever text is stored is what the program reads back, and what QSettings reads from the
// file: the program's reading and QSettings' writing agree.
void TestAppSettings::valuesKeepAsWritten()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestEnv env;
    QVERIFY2(platform::SettingsStore::setText(key, value), qPrintable(platform::SettingsStore::lastWriteFailure()));
    platform::SettingsStore::useFile(env.settingsFile()); // read from the disk
    QCOMPARE(platform::SettingsStore::text(key, QStringLiteral("absent")), value);
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("Settings/") + key).toString(), value);
}

void TestAppSettings::undecodableFileIsKept_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("encoding");
    const QString text = QStringLiteral("[Settings]\r\nLanguage=1\r\nPortNo=3\r\n");
    addWideEncodingRows(text);
    // However little of the file is ASCII: its line ends name the encoding.
    for (const auto &[what, settings] : mostlyNonAsciiSettings())
        addWideEncodingRows(settings, what);
}

// A settings file in an encoding the program does not read is told at the start, naming the
// file and the encoding; every setting takes its default. The file is never written into: an
// exit with nothing changed leaves it without a word, a port the operator changed is told as
// not stored, for the same reason, and the bytes stay as they were throughout.
void TestAppSettings::undecodableFileIsKept()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, encoding);
    keptAsItIs(file, [encoding] { return LoadResText(3165).arg(encoding); });
}

void TestAppSettings::nulMarkedFileIsKept_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line"); // where its first NUL stands
    const QByteArray nul(1, '\0');
    QTest::newRow("NUL in a key") << "[Settings]\nLanguage=1\nPort" + nul + "No=3\n" << 3;
    QTest::newRow("NUL beside a line end") << "[Settings]\nLanguage=1" + nul + "\nPortNo=3\n" << 2;
    QTest::newRow("UTF-16LE on one line") << QByteArray("P\0o\0r\0t\0N\0o\0=\0003\0", 16) << 1;
}

// NUL bytes where no text of this program has them (in a name, beside a line end) mark a file
// as one in UTF-16 or UTF-32 even where they name no encoding: it is told as not read, naming
// the line, and kept as it is, never read as a file without keys.
void TestAppSettings::nulMarkedFileIsKept()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    keptAsItIs(file, [line] { return LoadResText(3235).arg(line); });
}

void TestAppSettings::keptAsItIs(const QByteArray &file, const std::function<QString()> &reasonNow)
{
    TestEnv env;
    QVERIFY(putBytes(env.settingsFile(), file));
    env.dialogs().answer(platform::IdOk);
    core::settings::readStartupSettings();
    QCOMPARE(gLanguage, 2);
    QCOMPARE(gPortNo, 1);
    const QString crlf = QStringLiteral("\r\n");
    const QString path = QDir::toNativeSeparators(env.settingsFile());
    const QString reason = reasonNow() + crlf + crlf + LoadResText(3166);
    const QStringList atStart{LoadResText(3074) + crlf + path + crlf + reason};
    QCOMPARE(env.dialogs().prompts(), atStart);

    QCOMPARE(StoreSettingsAtExit(), 0);
    QCOMPARE(env.dialogs().prompts(), atStart);
    QCOMPARE(fileBytes(env.settingsFile()), file);

    gPortNo = 4;
    env.dialogs().answer(platform::IdOk);
    QCOMPARE(StoreSettingsAtExit(), 1);
    QCOMPARE(env.dialogs().prompts(), atStart + QStringList{LoadResText(3001) + crlf + path + crlf + reason});
    QCOMPARE(env.dialogs().pendingAnswers(), 0);
    QCOMPARE(fileBytes(env.settingsFile()), file);

    // Nor does any other write change a byte of it.
    QVERIFY(!platform::SettingsStore::setTexts({{QStringLiteral("Language"), QStringLiteral("2")},
                                                {QStringLiteral("DevSize1"), QStringLiteral(" 28")}}));
    QCOMPARE(platform::SettingsStore::lastFailure(), platform::SettingsStore::Failure::Undecodable);
    QCOMPARE(fileBytes(env.settingsFile()), file);
}

void TestAppSettings::heldValuesAreNotWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    // The quote takes in the port's line: a write of it would be refused.
    QTest::newRow("behind a quote left open") << QByteArray("[Settings]\nNote=\"x\nPortNo=4\nDevSize1=\" 28\"\n");
    QTest::newRow("in the operator's own form") << QByteArray("[Settings]\nPortNo = 4 ; mine\nDevSize1=\" 28\" \n");
}

// A write of values the file already holds, as the program reads them, is done without
// touching the file: nothing is refused or told, and each line stays as the operator wrote it.
void TestAppSettings::heldValuesAreNotWritten()
{
    QFETCH(QByteArray, file);
    TestEnv env;
    QVERIFY(putBytes(env.settingsFile(), file));
    QVERIFY(platform::SettingsStore::setTexts({{QStringLiteral("PortNo"), QStringLiteral("4")},
                                               {QStringLiteral("DevSize1"), QStringLiteral(" 28")}}));
    QVERIFY(core::settings::finishSettingsWrites());
    QCOMPARE(fileBytes(env.settingsFile()), file);
    QCOMPARE(env.dialogs().prompts(), QStringList());
}

void TestAppSettings::sectionLostToAQuote_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("read");      // Language, PortNo, MmRoundUp as read
    QTest::addColumn<QList<int>>("ids");       // the sentences told, each with its arguments below
    QTest::addColumn<QStringList>("args");     // "|" between a sentence's arguments
    QTest::newRow("quote in the name")
        << QByteArray("[Set\"tings]\nLanguage=1\nPortNo=3\nMmRoundUp=0\n") << QList<int>{2, 1, 1} << QList<int>{3236}
        << QStringList{"1|Settings|Language, PortNo, MmRoundUp"};
    QTest::newRow("quote at the end, no bracket, CR LF")
        << QByteArray("[Settings\"\r\nLanguage=1\r\nPortNo=3\r\n") << QList<int>{2, 1, 1} << QList<int>{3236}
        << QStringList{"1|Settings|Language, PortNo"};
    QTest::newRow("quote before the bracket, after another section, CR alone")
        << QByteArray("[Other]\rx=1\r\"[Settings]\rLanguage=1\rPortNo=3\r") << QList<int>{2, 1, 1} << QList<int>{3236}
        << QStringList{"3|Settings|Language, PortNo"};
    // Keys the file holds in a sound section too are no defaults.
    QTest::newRow("the port held again below")
        << QByteArray("[Set\"tings]\nLanguage=1\nPortNo=3\n[Settings]\nPortNo=4\n") << QList<int>{2, 4, 1}
        << QList<int>{3236} << QStringList{"1|Settings|Language"};
    QTest::newRow("no key under it") << QByteArray("[Set\"tings]\n[Other]\nLanguage=1\n") << QList<int>{2, 1, 1}
                                     << QList<int>{3237} << QStringList{"1|Settings"};
    // A key's own quote below it costs nothing more: its key is among those named.
    QTest::newRow("a key's quote open under it")
        << QByteArray("[Set\"tings]\nNote=\"x\nPortNo=3\n[Other]\nx=\"y\n") << QList<int>{2, 1, 1}
        << QList<int>{3236, 3071} << QStringList{"1|Settings|Note, PortNo", "5"};
    // The section the keys fall in is still their own: nothing is lost but that line's.
    QTest::newRow("the same section again")
        << QByteArray("[Settings]\nLanguage=1\n\"[Settings]\nPortNo=3\n") << QList<int>{1, 3, 1} << QList<int>{3071}
        << QStringList{"3"};
    QTest::newRow("quote after the bracket")
        << QByteArray("[Settings]\"\nLanguage=1\nPortNo=3\n") << QList<int>{1, 3, 1} << QList<int>{3071} << QStringList{"1"};
}

// A quote left open on a section line loses the section: every key under it takes its default.
// The start tells that line as the section lost, naming the keys that took their defaults, in
// the language it read, apart from the lines whose quote costs only their own setting.
void TestAppSettings::sectionLostToAQuote()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, read);
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, args);
    TestEnv env;
    QVERIFY(putBytes(env.settingsFile(), file));
    env.dialogs().answer(platform::IdOk);
    core::settings::readStartupSettings();

    QCOMPARE((QList<int>{gLanguage, gPortNo, gMmRoundUp}), read);
    const QString crlf = QStringLiteral("\r\n");
    QStringList which;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        QString sentence = LoadResText(ids.at(i));
        for (const QString &arg : args.at(i).split(QLatin1Char('|')))
            sentence = sentence.arg(arg);
        which << sentence;
    }
    const bool lost = ids.contains(3236) || ids.contains(3237);
    QCOMPARE(env.dialogs().prompts(),
             QStringList{LoadResText(3070) + crlf + QDir::toNativeSeparators(env.settingsFile()) + crlf
                         + which.join(crlf) + crlf + crlf + LoadResText(lost ? 3238 : 3073)});
    QCOMPARE(env.dialogs().pendingAnswers(), 0);
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"

// The error list reader and the decoding of the controller's unsolicited lines.
#include "link/ErrorList.h"
#include "link/LinkHooks.h"
#include "link/LinkState.h"
#include "core/AppSettings.h"
#include "core/Messages.h"
#include "platform/DialogScript.h"
#include "platform/ProgramFolder.h"
#include "support/DataFolder.h"
#include "support/FileFault.h"

#include <QtTest>

namespace {
// QZ_FIXTURES_DIR must be a string literal, because QStringLiteral joins it with "/link/" at
// compile time.
QString fixture(const char *name)
{
    return QStringLiteral(QZ_FIXTURES_DIR "/link/") + QLatin1String(name);
}
} // namespace

// Tests the error-list reader and AlarmHyoji's decoding of unsolicited "0%%" lines. The list's
// loading messages are checked through a scripted dialog.
class TestErrorList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void reader_data();
    void reader();
    void failedReadKeepsTheList();
    void alarmHyoji_data();
    void alarmHyoji();
    void missingListStillDecodes();
    void damagedList_data();
    void damagedList();
    void loadErrorListTellsWhenMissing();
    void unreadableListIsNotMissing_data();
    void unreadableListIsNotMissing();
    void shippedListsLoad_data();
    void shippedListsLoad();
};

void TestErrorList::init()
{
    // Link state and hooks hold globals such as the alarm fields, the error-list flags and the
    // panel. Both are cleared so no test sees another's results.
    link::resetLinkState();
    link::resetLinkHooks();
}

void TestErrorList::reader_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");

    // The first line holds the entry count. Each entry is a code, quoted or bare, and a quoted
    // text, so the bare 205 is read as the code "205".
    QTest::newRow("four entries") << QStringLiteral("4\r\n\"103\",\"a\"\r\n\"203\",\"b\"\r\n205,\"c\"\r\n\"2A\",\"d\"\r\n")
                                  << true << 4;
    QTest::newRow("no entries") << QStringLiteral("0\r\n") << true << 0;
    // Forty entries load and forty-one are refused, so the reader accepts at most forty.
    QTest::newRow("forty entries") << QStringLiteral("40\r\n") + QStringLiteral("\"21\",\"x\"\r\n").repeated(40)
                                   << true << 40;
    QTest::newRow("41 entries") << QStringLiteral("41\r\n") + QStringLiteral("\"21\",\"x\"\r\n").repeated(41)
                                << false << 0;
    // Any count mismatch fails, in either direction, as does a count that is not a non-negative
    // number.
    QTest::newRow("fewer entries than announced") << QStringLiteral("3\r\n\"103\",\"a\"\r\n") << false << 0;
    QTest::newRow("count not a number") << QStringLiteral("\"x\"\r\n") << false << 0;
    QTest::newRow("negative count") << QStringLiteral("-1\r\n") << false << 0;
    QTest::newRow("empty file") << QString() << false << 0;
    QTest::newRow("unterminated text") << QStringLiteral("1\r\n\"103\",\"a\r\n") << false << 0;
    QTest::newRow("entry over two lines") << QStringLiteral("1\r\n\"103\"\r\n\"a\"\r\n") << false << 0;
    QTest::newRow("entries after the count") << QStringLiteral("1\r\n\"103\",\"a\"\r\n\"203\",\"b\"\r\n") << false << 0;
    // A missing line end after the last entry is still accepted.
    QTest::newRow("no line end after the last entry") << QStringLiteral("1\r\n\"103\",\"a\"") << true << 1;
}

void TestErrorList::reader()
{
    QFETCH(QString, content);
    QFETCH(bool, ok);
    QFETCH(int, count);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.lst"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content.toUtf8());
    f.close();

    // Entries are stored from index 1, so the array has one slot more than the maximum. The first
    // row's third entry is at [3] and its fourth at [4].
    ErrorListEntry entries[kErrorListMax + 1];
    // n starts at -1 so the test can show that a failed read leaves the count untouched.
    int n = -1;
    QCOMPARE(link::readErrorListFile(path, entries, n), ok);
    if (ok) {
        QCOMPARE(n, count);
        if (count == 4) {
            QCOMPARE(entries[3].code, QStringLiteral("205"));
            QCOMPARE(entries[4].text, QStringLiteral("d"));
        }
    } else {
        QCOMPARE(n, -1);
    }
}

void TestErrorList::failedReadKeepsTheList()
{
    ErrorListEntry entries[kErrorListMax + 1];
    int n = 0;
    // Three failures in a row, whether too many entries, too few or no file, must leave the count
    // and the entries from the good read in place.
    QVERIFY(link::readErrorListFile(fixture("errors_ok.lst"), entries, n));
    QCOMPARE(n, 4);
    QVERIFY(!link::readErrorListFile(fixture("errors_41.lst"), entries, n));
    QVERIFY(!link::readErrorListFile(fixture("errors_short.lst"), entries, n));
    QVERIFY(!link::readErrorListFile(fixture("no_such.lst"), entries, n));
    QCOMPARE(n, 4);
    QCOMPARE(entries[2].text, QStringLiteral("Overload"));
}

void TestErrorList::alarmHyoji_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("alarm");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("known");
    // An empty text column means the expected text is resource 32, the text used when the code is
    // not found in the list.
    QTest::addColumn<QString>("text"); // empty: message 32

    // State 0 is not an alarm and is looked up as kind 1. Any other state is an alarm and is
    // looked up as kind 2. So "0%%503" is looked up as code 203, "Overload".
    QTest::newRow("state 0, code 3: kind 1") << "0%%003\r\n" << false << "3" << true << "Servo ready";
    QTest::newRow("state 5, code 3: kind 2") << "0%%503\r\n" << true << "3" << true << "Overload";
    QTest::newRow("letter code") << "0%%10A\r\n" << true << "A" << true << "Emergency stop";
    QTest::newRow("kind 1 not listed for 5") << "0%%005\r\n" << false << "5" << false << "";
    QTest::newRow("code not listed") << "0%%509\r\n" << true << "9" << false << "";
    // Characters after the code are ignored, and so is a missing CR LF.
    QTest::newRow("longer line") << "0%%503xyz\r\n" << true << "3" << true << "Overload";
    // A line too short to hold a code leaves the code empty and falls back to resource 32, but a
    // present non-zero state still counts as an alarm.
    QTest::newRow("no code") << "0%%50\r\n" << true << "" << false << "";
    QTest::newRow("no state") << "0%%\r\n" << true << "" << false << "";
    QTest::newRow("without CR LF") << "0%%003" << false << "3" << true << "Servo ready";
}

void TestErrorList::alarmHyoji()
{
    QFETCH(QString, line);
    QFETCH(bool, alarm);
    QFETCH(QString, code);
    QFETCH(bool, known);
    QFETCH(QString, text);
    // The good fixture is loaded straight into the globals that AlarmHyoji reads.
    QVERIFY(link::readErrorListFile(fixture("errors_ok.lst"), gErrorList, gErrorListCount));
    if (text.isEmpty())
        text = LoadResText(32);

    platform::DialogScript script;
    gEventMsg = line;
    AlarmHyoji();
    QCOMPARE(gAlarmNow, alarm);
    QCOMPARE(gAlarmCode, code);
    QCOMPARE(gAlarmKnown, known);
    QCOMPARE(gAlarmText, text);
    QVERIFY(link::alarmPanel().lampShown);
    QCOMPARE(link::alarmPanel().alarmNo, code);
    QCOMPARE(link::alarmPanel().comment, text);
    // Decoding must never open a box. The panel's lamp, number and comment always follow the
    // decoded alarm.
    QVERIFY(script.boxes().isEmpty());
}

// Decoded without a box (it runs inside exchanges); the box of an alarm in place of a reply
// carries the note.
void TestErrorList::missingListStillDecodes()
{
    // With the list flagged as missing, the code is still decoded, but the text falls back to
    // resource 32 and the alarm message ends with a blank line and resources 30 and 31.
    gErrorListMissing = true;
    platform::DialogScript script;
    gEventMsg = QStringLiteral("0%%503\r\n");
    AlarmHyoji();
    QVERIFY(script.boxes().isEmpty());
    QVERIFY(link::alarmMessage().endsWith(QStringLiteral("\r\n\r\n") + ResLines({30, 31})));
    QVERIFY(gAlarmNow);
    QCOMPARE(gAlarmCode, QStringLiteral("3"));
    QVERIFY(!gAlarmKnown);
    QCOMPARE(gAlarmText, LoadResText(32));
}

void TestErrorList::damagedList_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("line"); // the line the box names; 0: the list reads whole; -1: it is empty
    // Each damaged copy gives 0 if it still reads whole, or the line the box must name. An empty
    // file gives -1.
    const QByteArray good = fileBytes(fixture("errors_ok.lst"));
    FileLayout layout;
    layout.blocks = {{1, 4}};
    for (const FileCopy &copy : editorEndingCopies(good, FileKind::ReadOnly) + listDamageCopies(good, 3, 1)
                                    + wrongCountCopies(good, 1, 0) + overwrittenLastLineCopies(good)
                                    + lineFaultCopies(good, layout) + countFaultCopies(good, 1, 0))
        QTest::newRow(qPrintable(copy.name)) << copy.bytes << (copy.verdict == FileVerdict::ReadsWhole ? 0 : copy.line);
    QTest::newRow("empty (0 bytes)") << QByteArray() << -1;
}

// The list the program only reads: an editor's ending reads whole; a damaged list is told
// once as damaged, with its line and never as missing, and so is an alarm's note after it.
void TestErrorList::damagedList()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, line);
    DataFolder folder;
    folder.write(QStringLiteral("erroreng.lst"), contents);
    platform::DialogScript script;
    // A box is answered only when one is expected. A list that reads whole must raise none.
    if (line)
        script.answer(platform::IdOk);
    LoadErrorList();
    QCOMPARE(gErrorListMissing, line != 0);
    // The expected box is the damage text for the file's path, then resource 3051 on its own line.
    // An empty file uses the text of the empty copy.
    const QString told = line ? damageText(line < 0 ? emptyCopy() : FileCopy{QString(), {}, FileVerdict::Damaged, line},
                                           folder.path(QStringLiteral("erroreng.lst")))
                                    + QStringLiteral("\r\n") + LoadResText(3051)
                              : QString();
    QCOMPARE(script.prompts(), line ? QStringList{told} : QStringList{});
    // A damaged list leaves code 203 unknown, so its text is resource 32. The alarm message
    // repeats the damage box instead of the missing-list note.
    gEventMsg = QStringLiteral("0%%503\r\n");
    AlarmHyoji();
    QCOMPARE(gAlarmText, line ? LoadResText(32) : QStringLiteral("Overload"));
    if (line)
        QVERIFY(link::alarmMessage().endsWith(QStringLiteral("\r\n\r\n") + told));
}

void TestErrorList::loadErrorListTellsWhenMissing()
{
    QTemporaryDir dir;
    // An empty program folder has no list file, so loading must report it as missing with
    // resources 30 and 31.
    platform::setProgramFolder(dir.path());
    platform::DialogScript script;
    script.answer(platform::IdOk);
    LoadErrorList();
    QVERIFY(gErrorListMissing);
    QCOMPARE(script.prompts(), QStringList{ResLines({30, 31})});
    // The path is still recorded under the program folder even though the file is absent.
    QVERIFY(gErrorListPath.startsWith(dir.path()));
    // The program folder is reset so that later tests search the usual location again.
    platform::setProgramFolder(QString());
}

void TestErrorList::unreadableListIsNotMissing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("no read permission") << int(Unreadable::NoPermission);
    QTest::newRow("link to nothing") << int(Unreadable::LinkToNothing);
    QTest::newRow("folder") << int(Unreadable::Folder);
}

// A list that is there and cannot be read is told with the system's reason, never as missing.
void TestErrorList::unreadableListIsNotMissing()
{
    QFETCH(int, how);
    DataFolder folder;
    const QString path = folder.path(QStringLiteral("erroreng.lst"));
    // The file is placed so that it exists but cannot be opened in the row's way. ready() guards
    // rows that the platform cannot set up.
    UnreadablePath unreadable(Unreadable(how), path, fileBytes(fixture("errors_ok.lst")));
    QVERIFY(unreadable.ready());
    platform::DialogScript script;
    script.answer(platform::IdOk);
    LoadErrorList();
    // The list is still flagged as missing so that decoding falls back, but the box carries the
    // system's reason and resource 3051.
    QVERIFY(gErrorListMissing);
    QCOMPARE(script.prompts(),
             QStringList{unreadableText(Unreadable(how), path) + QStringLiteral("\r\n") + LoadResText(3051)});
}

void TestErrorList::shippedListsLoad_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("first");
    // Language 2 selects erroreng.lst and language 1 selects errorjpn.lst. Entry 1's text shows
    // which file was read.
    QTest::newRow("English") << 2 << "erroreng.lst" << "Normal";
    QTest::newRow("Japanese") << 1 << "errorjpn.lst" << QStringLiteral("正常");
}

// The example lists beside the program are read in either language.
void TestErrorList::shippedListsLoad()
{
    QFETCH(int, language);
    QFETCH(QString, file);
    QFETCH(QString, first);
    gLanguage = language;
    // The language offset is derived from the language, as the settings would derive it, because
    // LoadErrorList picks the file through them.
    gLangOffset = core::settings::languageOffsetFor(language);
    platform::DialogScript script;
    LoadErrorList();
    QVERIFY(!gErrorListMissing);
    QVERIFY(gErrorListPath.endsWith(QLatin1Char('/') + file));
    QVERIFY(gErrorListCount > 0);
    QCOMPARE(gErrorList[1].text, first);
    QVERIFY(script.boxes().isEmpty());
    // Settings go back to their defaults so the language chosen here does not carry into later
    // rows.
    core::settings::resetAppSettings();
}

QTEST_MAIN(TestErrorList)
#include "tst_errorlist.moc"

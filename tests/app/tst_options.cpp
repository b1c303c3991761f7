/*
 * Drives the options dialog and the about box, each test under a fresh TestEnv. It checks which
 * keys the port and jog velocity boxes accept, and the checks cmdOK_Click makes before it applies
 * anything. It then compares what OK writes to the globals and to SettingsStore. Globals such as
 * gPortNo and stored settings are set before the dialog is built, because its constructor reads
 * them. env.dialogs() queues answers to message boxes and records their texts for comparison. The
 * serial device named for each port number and the about box's version line are covered too.
 */
#include "link/OnlineMode.h"
#include "support/AxisUseSet.h"
#include "tables/DevSetting.h"
#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "app/Options.h"
#include "app/frmAbout.h"
#include "app/frmOptions2.h"
#include "link/LinkState.h"
#include "platform/SettingsStore.h"
#include "support/MemoryGrid.h"
#include "tables/PosiDataCheck.h"
#include "tables/PosiTable.h"
#include "support/TestEnv.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using platform::SettingsStore;

class TestOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portKeys_data();
    void portKeys();
    void velKeysTyped();
    void velocityRefused_data();
    void velocityRefused();
    void leavingTeachingTabChecksVelocity();
    void okStoresEverything();
    void pulseFeedFromStore_data();
    void pulseFeedFromStore();
    void portChangeGoesOffline();
    void unitChange_data();
    void unitChange();
    void language_data();
    void language();
    void portDevice();
    void about();
};

void TestOptions::portKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");

    // The box holds one character, a digit from 0 to 3: "12" keeps only the 1, and a backspace
    // empties the box so that the next digit is taken.
    QTest::newRow("0 to 3 pass") << "2" << "2";
    QTest::newRow("4 refused") << "4" << "";
    QTest::newRow("9 refused") << "9" << "";
    QTest::newRow("letter refused") << "a" << "";
    QTest::newRow("second character refused") << "12" << "1";
    QTest::newRow("after backspace a new one") << "1\b3" << "3";
}

void TestOptions::portKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, box);
    TestEnv env;
    frmOptions2 w;
    w.txtPortNo->clear();
    w.txtPortNo->setFocus();
    // A '\b' in the data stands for the Backspace key, sent as a key event; every other character
    // is typed as text.
    for (QChar ch : typed) {
        if (ch == QLatin1Char('\b'))
            QTest::keyClick(w.txtPortNo, Qt::Key_Backspace);
        else
            QTest::keyClicks(w.txtPortNo, QString(ch));
    }
    QCOMPARE(w.txtPortNo->text(), box);
}

void TestOptions::velKeysTyped()
{
    TestEnv env;
    frmOptions2 w;
    w.txtJogVel->clear();
    // Only digits pass, so "4x5.6" drops the letter and the point and leaves "45".
    QTest::keyClicks(w.txtJogVel, QStringLiteral("4x5.6"));
    QCOMPARE(w.txtJogVel->text(), QStringLiteral("45"));
    // Typing over a selection replaces it, so the one digit "7" stands alone.
    w.txtJogVel->selectAll();
    QTest::keyClicks(w.txtJogVel, QStringLiteral("7"));
    QCOMPARE(w.txtJogVel->text(), QStringLiteral("7"));
    // Character 13, a carriage return, is judged as EnterMoves.
    QCOMPARE(app::options::jogVelKey(QChar(13), 1, false), app::options::KeyVerdict::EnterMoves);
}

void TestOptions::velocityRefused_data()
{
    QTest::addColumn<QString>("vel");
    // 0 and 61 lie outside what OK accepts (60 passes in the tab test below); empty text, trailing
    // letters and decimals are refused as well.
    QTest::newRow("0") << "0";
    QTest::newRow("61") << "61";
    QTest::newRow("empty") << "";
    // Never the number the text begins with.
    QTest::newRow("1a") << "1a";
    QTest::newRow("2.5") << "2.5";
}

void TestOptions::velocityRefused()
{
    QFETCH(QString, vel);
    TestEnv env;
    // The port is set to 2 and the box to 3, so an OK that applied anything would show up in
    // gPortNo.
    gPortNo = 2;
    frmOptions2 w;
    w.SSTabOption->setCurrentIndex(0);
    w.txtPortNo->setText(QStringLiteral("3"));
    w.txtJogVel->setText(vel);
    // Answers the one refusal box in advance; its text is compared afterwards.
    env.dialogs().answer(platform::IdOk);
    w.cmdOK_Click();
    QCOMPARE(env.dialogs().prompts(), QStringList{QStringLiteral("The value at the VEL is invalid.")});
    // The refusal leaves the dialog unaccepted and moves it to the teaching tab, where the
    // velocity is entered.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(w.SSTabOption->currentIndex(), int(frmOptions2::kTeachingTab));
    QCOMPARE(gPortNo, 2); // nothing applied
    QVERIFY(!SettingsStore::contains(QStringLiteral("VelOf100Pls")));
}

void TestOptions::leavingTeachingTabChecksVelocity()
{
    TestEnv env;
    frmOptions2 w;
    w.SSTabOption->setCurrentIndex(frmOptions2::kTeachingTab);
    w.txtJogVel->setText(QStringLiteral("61"));
    env.dialogs().answer(platform::IdOk);
    // Leaving the teaching tab runs the velocity check; 61 is refused and the tab stays.
    w.SSTabOption->setCurrentIndex(1);
    QCOMPARE(w.SSTabOption->currentIndex(), int(frmOptions2::kTeachingTab));
    QCOMPARE(env.dialogs().prompts(), QStringList{QStringLiteral("The value at the VEL is invalid.")});
    // With 60 the check passes and the tab change goes through.
    w.txtJogVel->setText(QStringLiteral("60"));
    w.SSTabOption->setCurrentIndex(1);
    QCOMPARE(w.SSTabOption->currentIndex(), 1);
}

void TestOptions::okStoresEverything()
{
    TestEnv env;
    gVelOf100Pls[0] = 99; // out of range: the stored value is shown
    env.storeSettings({{"VelOf100Pls", "12"}});
    frmOptions2 w;
    QCOMPARE(w.txtJogVel->text(), QStringLiteral("12"));
    // Nothing is stored for AccOf100Pls here, so the default value 3 checks button index 2; each
    // button i stands for the value i + 1.
    QVERIFY(w.optJogAcc[2]->isChecked());
    QVERIFY(w.optJogAcc2[1]->isChecked()); // the window's own default for the QZ-57H value
    // The second round-up option stores MmRoundUp as "0" and clears gMmRoundUp.
    w.optSutiSyori[1]->setChecked(true);
    w.optJogAcc2[0]->setChecked(true);
    w.cmdOK_Click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(SettingsStore::text(QStringLiteral("MmRoundUp"), {}), QStringLiteral("0"));
    QCOMPARE(SettingsStore::text(QStringLiteral("PortOccupy"), {}), QStringLiteral("1"));
    QCOMPARE(SettingsStore::text(QStringLiteral("VelOf100Pls"), {}), QStringLiteral("12"));
    // The untouched button index 2 stores "3", and the checked optJogAcc2[0] stores "1".
    QCOMPARE(SettingsStore::text(QStringLiteral("AccOf100Pls"), {}), QStringLiteral("3"));
    QCOMPARE(SettingsStore::text(QStringLiteral("AccOf100Pls2"), {}), QStringLiteral("1"));
    QCOMPARE(gVelOf100Pls[2], 12);
    QCOMPARE(gAccOf100Pls2[1], 1);
    QCOMPARE(gMmRoundUp, false);
    QVERIFY(!SettingsStore::contains(QStringLiteral("PortNo"))); // stored at exit
    QCOMPARE(gLangChanged, false);
}

void TestOptions::pulseFeedFromStore_data()
{
    QTest::addColumn<QStringList>("stored"); // VelOf100Pls, AccOf100Pls, AccOf100Pls2; empty: none
    QTest::addColumn<QString>("vel");
    QTest::addColumn<int>("acc");
    QTest::addColumn<int>("acc2");

    // With nothing stored the dialog shows its own defaults: velocity 20, acc 3, acc2 2.
    QTest::newRow("nothing stored") << QStringList() << "20" << 3 << 2;
    QTest::newRow("stored values") << QStringList{"45", "1", "3"} << "45" << 1 << 3;
    // Stored values 7 and 0 are out of range and give 0, which checks no button in the loop below.
    QTest::newRow("stored out of range") << QStringList{"45", "7", "0"} << "45" << 0 << 0;
}

// The first opening in a run shows what an earlier run stored, not values of its own.
void TestOptions::pulseFeedFromStore()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, vel);
    QFETCH(int, acc);
    QFETCH(int, acc2);
    TestEnv env;
    if (!stored.isEmpty())
        env.storeSettings({{"VelOf100Pls", stored[0]}, {"AccOf100Pls", stored[1]}, {"AccOf100Pls2", stored[2]}});
    frmOptions2 w;
    QCOMPARE(w.txtJogVel->text(), vel);
    for (int i = 0; i < 3; ++i) {
        // Button i is checked exactly when the value is i + 1.
        QCOMPARE(w.optJogAcc[i]->isChecked(), acc == i + 1);
        QCOMPARE(w.optJogAcc2[i]->isChecked(), acc2 == i + 1);
    }

    // Round trip: what OK stores is what the next run's window shows.
    w.txtJogVel->setText(QStringLiteral("33"));
    w.optJogAcc[1]->setChecked(true);
    w.optJogAcc2[0]->setChecked(true);
    w.cmdOK_Click();
    // Clears what this run holds, so the next window shows only what OK stored, as a new run
    // would.
    core::settings::resetAppSettings();
    frmOptions2 next;
    QCOMPARE(next.txtJogVel->text(), QStringLiteral("33"));
    QVERIFY(next.optJogAcc[1]->isChecked());
    QVERIFY(next.optJogAcc2[0]->isChecked());
}

void TestOptions::portChangeGoesOffline()
{
    TestEnv env;
    // Starting online shows that a new port number sets gOfflineMode.
    SetOnlineMode();
    gPortNo = 1;
    frmOptions2 w;
    w.txtPortNo->setText(QStringLiteral("3"));
    w.cmdOK_Click();
    QCOMPARE(gPortNo, 3);
    QCOMPARE(gOfflineMode, true);

    // 0 keeps the stored port number; the port is left as it is.
    env.storeSettings({{"PortNo", "2"}});
    frmOptions2 w2;
    w2.txtPortNo->setText(QStringLiteral("0"));
    w2.cmdOK_Click();
    // The 0 typed is not applied; gPortNo takes the stored 2.
    QCOMPARE(gPortNo, 2);
}

void TestOptions::unitChange_data()
{
    QTest::addColumn<int>("grid");     // 0 empty, 1 passing, 2 failing
    QTest::addColumn<int>("lead");     // of axis 1, in use; 0 makes the table unconvertible
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("message");

    const QString refused =
        QStringLiteral("A setting of a Unit of position was not changed by error.\r\nPlease try to change again.");
    // A failing check or a failing conversion refuses the unit change with one box; an empty grid
    // has nothing to check and the change goes through.
    QTest::newRow("check passes") << 1 << 10 << true << "";
    QTest::newRow("check fails") << 2 << 10 << false << refused;
    QTest::newRow("empty grid") << 0 << 10 << true << "";
    QTest::newRow("conversion fails") << 1 << 0 << false << refused;
}

void TestOptions::unitChange()
{
    QFETCH(int, grid);
    QFETCH(int, lead);
    QFETCH(bool, changed);
    QFETCH(QString, message);
    TestEnv env;
    gDispMmUnit = false;
    // Axis 1 gets lead 10 and 2000 pulses per turn, so a lead of 0 cannot convert the table.
    gDevLead[0] = lead;
    gDevPPR[0] = 2000;
    testsupport::setAxisUse(1);

    // Rows 0 and 1 lead the grid: 2 rows is an empty table, and 4 rows holds positions 1 and 2 in
    // rows 2 and 3.
    MemoryGrid g(grid == 0 ? 2 : 4);
    if (grid != 0) {
        gPosiNoDefFrom = 1;
        gPosiNoDefTo = 2;
        gPosiNoFrom = gPosiNoTo = 1; // a stale working range: the whole display is taken
        for (int r = 2; r < 4; ++r) {
            // 21 cells per row: column 0 is the position number r - 1, column 1 is 30 and column 4
            // is 2500 pulses.
            const QStringList cells = {QString::number(r - 1), "30", "3", "0", "2500", "", "", "", "", "",
                                       "", "", "", "", "", "", "", "0", "0", "0", ""};
            for (int c = 0; c < 21; ++c)
                g.setText(r, c, cells[c]);
        }
        // A 0 in row 3, column 1 makes the check fail, which opens the result window once.
        if (grid == 2)
            g.setText(3, 1, QStringLiteral("0"));
    }
    tables::setCheckGrid(&g);
    int results = 0;
    // Counts the result window's openings instead of showing it.
    tables::setCheckResultWindow([&] { ++results; });

    frmOptions2 w;
    QVERIFY(w.optHyojiKirikae[0]->isChecked());
    // Choosing the second display option asks for mm units, so gDispMmUnit and the stored
    // DispMmUnit become true and "1" on success.
    w.optHyojiKirikae[1]->setChecked(true);
    // The refusal box needs an answer; a passing row must show no box at all.
    if (!message.isEmpty())
        env.dialogs().answer(platform::IdOk);
    w.cmdOK_Click();

    QCOMPARE(env.dialogs().prompts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(gDispMmUnit, changed);
    QCOMPARE(SettingsStore::contains(QStringLiteral("DispMmUnit")), changed);
    if (changed)
        QCOMPARE(SettingsStore::text(QStringLiteral("DispMmUnit"), {}), QStringLiteral("1"));
    QCOMPARE(results, grid == 2 ? 1 : 0);
    if (grid == 1 && changed) {
        // The working range is replaced by the defined range 1 to 2.
        QCOMPARE(gPosiNoFrom, 1);
        QCOMPARE(gPosiNoTo, 2);
        QCOMPARE(gPosiTable[2][0], 2500.0); // the second row reached the table too
        // 12.5 is 2500 pulses × lead 10 / 2000 pulses per turn.
        QCOMPARE(gPosiTable[2][4], 12.5);
    }
}

void TestOptions::language_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("chooseOther");
    QTest::addColumn<bool>("japaneseEnabled");
    QTest::addColumn<bool>("langChanged");

    // Language 1 is Japanese and 2 is English; a stored 3 behaves like 2.
    QTest::newRow("Japanese, unchanged") << 1 << false << true << false;
    QTest::newRow("Japanese, English chosen") << 1 << true << true << true;
    QTest::newRow("English, unchanged") << 2 << false << false << false;
    QTest::newRow("stored 3 counts as English") << 3 << false << false << false;
}

void TestOptions::language()
{
    QFETCH(int, language);
    QFETCH(bool, chooseOther);
    QFETCH(bool, japaneseEnabled);
    QFETCH(bool, langChanged);
    TestEnv env;
    gLanguage = language;
    // gLangOffset follows gLanguage through languageOffsetFor, just as the start-up sets them.
    gLangOffset = core::settings::languageOffsetFor(language);
    frmOptions2 w;
    // 2526 has no Japanese text: in Japanese the frame keeps a Japanese layout text.
    QCOMPARE(w.framLanguege->title(),
             language == 1 ? QStringLiteral("言語選択") : QStringLiteral("Select Language"));
    // The Japanese option is enabled and checked only under language 1.
    QCOMPARE(w.optLanguege[0]->isEnabled(), japaneseEnabled);
    QCOMPARE(w.optLanguege[0]->isChecked(), language == 1);
    if (chooseOther)
        w.optLanguege[1]->setChecked(true);
    w.cmdOK_Click();
    // OK flags a new choice in gLangChanged but leaves gLanguage as it was.
    QCOMPARE(gLangChanged, langChanged);
    QCOMPARE(gLanguage, language);
}

void TestOptions::portDevice()
{
    TestEnv env;
    // Without the environment variable, port 1 maps to /dev/ttyS0; the variable overrides that,
    // and a stored PortDevice2 names port 2's device.
    qunsetenv("QZW4_PORT_DEVICE");
    QCOMPARE(app::options::portDevice(1), QStringLiteral("/dev/ttyS0"));
    qputenv("QZW4_PORT_DEVICE", "/dev/pts/9");
    QCOMPARE(app::options::portDevice(1), QStringLiteral("/dev/pts/9"));
    qunsetenv("QZW4_PORT_DEVICE");
    env.storeSettings({{"PortDevice2", "/dev/ttyUSB0"}});
    QCOMPARE(app::options::portDevice(2), QStringLiteral("/dev/ttyUSB0"));
    gPortNo = 2;
    frmOptions2 w;
    QCOMPARE(w.lblPortDevice->text(), QStringLiteral("(/dev/ttyUSB0)"));
    w.txtPortNo->setText(QStringLiteral("3"));
    // Port 3 has nothing stored, so it falls back to /dev/ttyS2; the label follows the box as it
    // is typed.
    QCOMPARE(w.lblPortDevice->text(), QStringLiteral("(/dev/ttyS2)"));
    // The down button steps the port from 3 to 2.
    w.UpDown2Down->click();
    QCOMPARE(w.txtPortNo->text(), QStringLiteral("2"));
}

void TestOptions::about()
{
    TestEnv env;
    // The line joins the first number, a point, the second and third numbers written together, and
    // "E": 1, 5, 0 gives 1.50E and 2, 3, 11 gives 2.311E.
    QCOMPARE(frmAbout::versionLine(1, 5, 0), QStringLiteral("Version 1.50E"));
    QCOMPARE(frmAbout::versionLine(2, 3, 11), QStringLiteral("Version 2.311E"));
    gLangOffset = 10000;
    frmAbout w;
    QCOMPARE(w.windowTitle(), QStringLiteral("QZ-W4 Version Information..."));
    QCOMPARE(w.lblTitle2->text(), QStringLiteral("(QZ 4AXES PC-Software)"));
    QVERIFY(w.lblVersion->text().startsWith(QStringLiteral("Version ")));
    QVERIFY(w.lblVersion->text().endsWith(QLatin1Char('E')));
    w.cmdOK->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"

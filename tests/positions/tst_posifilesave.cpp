/*
 * Tests Save and Save As of the position table through SavePosiFileCheck and mnuFileSaveAs_Click.
 * Each test builds a TestEnv and a FakeMainForm and, in most cases, loads the golden fixture into
 * the globals and grid with loadGoldenTable. It then queues answers for the range window, message
 * boxes and file dialog before making the call, because the command consumes those answers in
 * order while it runs. Afterwards it checks the return code, the bytes on disk, the recorded
 * prompts and dialog requests, and the globals: gPosiFileName, gPosiFilePath, gDataChanged and
 * SaveCancelFlag.
 */
#include "positions/PosiFileCommands.h"
#include "support/AxisUseSet.h"

#include "actuators/DevDesignation.h"
#include "tables/DevSetting.h"
#include "core/AppSettings.h"
#include "core/Messages.h"
#include "tables/PosiDataCheck.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"
#include "tables/AxisUseText.h"
#include "support/FakeMainForm.h"
#include "support/FileFault.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

namespace {

// Expected text on the line after message 422 when FileSizeLimit stops a write part way through.
const QString kDiskFull = QStringLiteral("only part of the file reached the disk (the disk may be full)");

QString fixture(const QString &name)
{
    // QZ_FIXTURES_DIR is a string literal, so it joins "/positions/" at compile time before the
    // file name is appended.
    return QStringLiteral(QZ_FIXTURES_DIR "/positions/") + name;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing output file fails the byte
    // comparison instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table and actuators the golden file was written for, shown in the grid.
void loadGoldenTable(FakeMainForm &form)
{
    PosiFileImage img;
    // The fixture must read cleanly, because every later comparison against its bytes depends on
    // this table.
    QCOMPARE(positions::readPosiFile(fixture(QStringLiteral("golden.qzd")), img).status,
             positions::PosiFileStatus::Read);
    for (int a = 0; a < kAxisCount; ++a) {
        // Each axis's unused flag comes from its designation in the file, and its type from the
        // NEW/OLD column; lead 10 and PPR 1000 are set the same on every axis.
        testsupport::setAxisUnused(a, positions::isUnusedDesignation(img.dev[a]));
        gAxisNewType[a] = img.newOld[a] == QLatin1String("NEW");
        gDevTypeLabel[a] = img.dev[a];
        gDevLead[a] = 10;
        gDevPPR[a] = 1000;
    }
    // The grid shows pulses, which is the unit the table is loaded in below.
    gDispMmUnit = false;
    positions::takePosiFileImage(img);
    // The displayed range and the default range are both set to positions 1 to 3, so Save and Save
    // As both start from the whole fixture.
    gPosiNoFrom = gPosiNoDefFrom = 1;
    gPosiNoTo = gPosiNoDefTo = 3;
    // The grid is copied into the position data and then redisplayed, so the table, the grid and
    // the file image all agree before any save.
    CopyGridToPosiData();
    form.QzDataHyoji_3();
    // Confirms that the fixture's values reached gPosiTable through the display round trip.
    QCOMPARE(gPosiTable[2][1], 262143.0);
    // The table is marked changed and given name 213, which are the state and name that a save
    // which stops or fails must leave untouched.
    gDataChanged = true;
    gPosiFileName = LoadResText(213);
}

// Answers the range window with the given numbers (or Cancel when from is 0).
ModalDriver::Action range(int from, int to)
{
    return [from, to](QWidget *w) {
        if (from == 0) {
            clickChild(w, QStringLiteral("cmdSelectPosiCancel"));
            return;
        }
        w->findChild<QLineEdit *>(QStringLiteral("txtStartPosiNo"))->setText(QString::number(from));
        w->findChild<QLineEdit *>(QStringLiteral("txtEndPosiNo"))->setText(QString::number(to));
        clickChild(w, QStringLiteral("cmdSelectPosiOk"));
    };
}

} // namespace

class TestPosiFileSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveWritesGoldenThenSameFile();
    void saveAsRangeAndOrder();
    void saveAsStops_data();
    void saveAsStops();
    void saveDialogCancelled();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void emptyGridSave();
    void otherExtensionKeepsItsFile();
    void axisWithoutActuatorIsNotSaved_data();
    void axisWithoutActuatorIsNotSaved();
};

// An unnamed table asks for a file once (title 423, default name qzw4posi.qzd, overwrite prompt)
// and writes bytes identical to the fixture. Both names then become the chosen base name, and the
// table is no longer marked changed.
void TestPosiFileSave::saveWritesGoldenThenSameFile()
{
    TestEnv env;
    FakeMainForm form;
    loadGoldenTable(form);
    const QString path = env.tempPath(QStringLiteral("table.qzd"));
    env.dialogs().chooseFile(path);

    QCOMPARE(SavePosiFileCheck(), kPosiSaved);
    QCOMPARE(env.dialogs().fileRequests().size(), 1);
    const platform::FileDialogRequest &req = env.dialogs().fileRequests().first();
    QCOMPARE(req.title, LoadResText(423));
    QCOMPARE(req.defaultName, QStringLiteral("qzw4posi.qzd"));
    QVERIFY(req.overwritePrompt);
    QCOMPARE(bytesOf(path), bytesOf(fixture(QStringLiteral("golden.qzd"))));
    QCOMPARE(gPosiFileName, QStringLiteral("table"));
    QCOMPARE(form.fileName, QStringLiteral("table"));
    QVERIFY(!gDataChanged);
    QVERIFY(form.gridActive);

    // The second Save goes to the same file without a dialog, wherever the current folder is,
    // and writes the displayed range whatever the last operation worked on.
    QFile::remove(path);
    // Narrowing the range to position 2 still writes positions 1 to 3, because the output below
    // matches the fixture byte for byte.
    gPosiNoFrom = gPosiNoTo = 2;
    gDataChanged = true;
    const QString before = QDir::currentPath();
    // Running from the temp folder shows that the stored path does not depend on the current
    // directory.
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(SavePosiFileCheck(), kPosiSaved);
    // The directory is restored before the checks, so a failure cannot leave later tests in the
    // temp folder.
    QDir::setCurrent(before);
    // The count stays at one, which shows the second Save opened no dialog.
    QCOMPARE(env.dialogs().fileRequests().size(), 1);
    QCOMPARE(bytesOf(path), bytesOf(fixture(QStringLiteral("golden.qzd"))));
    QVERIFY(env.dialogs().boxes().isEmpty());
}

void TestPosiFileSave::saveAsRangeAndOrder()
{
    TestEnv env;
    FakeMainForm form;
    loadGoldenTable(form);
    ModalDriver driver;
    // Answers are queued in the order Save As meets them: the range window (2 to 3), question 405,
    // then the file dialog.
    driver.then(range(2, 3));
    env.dialogs().answer(platform::IdOk);
    const QString path = env.tempPath(QStringLiteral("part.qzd"));
    env.dialogs().chooseFile(path);

    QCOMPARE(mnuFileSaveAs_Click(), kPosiSaved);
    QCOMPARE(driver.shown(), QStringList{QStringLiteral("frmSelectPosiNo3")});
    QCOMPARE(env.dialogs().prompts(), QStringList{LoadResText(405)});
    QCOMPARE(env.dialogs().boxes().first().style, platform::MbOkCancel | platform::MbQuestion);
    QCOMPARE(env.dialogs().fileRequests().first().title, LoadResText(406));
    QVERIFY(env.dialogs().fileRequests().first().overwritePrompt);

    // Worked example: the fixture splits into 3 header lines, positions 1 to 3, and a trailing
    // empty entry. Skipping position 1 leaves 6 entries, and these must match fixture entries 0 to
    // 2 and then 4 onward.
    const QList<QByteArray> lines = bytesOf(path).split('\n');
    const QList<QByteArray> golden = bytesOf(fixture(QStringLiteral("golden.qzd"))).split('\n');
    QCOMPARE(lines.size(), 6); // three header lines, positions 2 and 3, the empty rest
    QCOMPARE(lines.mid(0, 3), golden.mid(0, 3));
    QCOMPARE(lines.mid(3), golden.mid(4));
    QCOMPARE(gPosiFileName, QStringLiteral("part"));
    QVERIFY(!gDataChanged);
    QVERIFY(!SaveCancelFlag);
}

void TestPosiFileSave::saveAsStops_data()
{
    // step picks the point where Save As stops. cancelFlag is the expected SaveCancelFlag, which
    // only the cancelled file dialog sets.
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("cancelFlag");
    QTest::newRow("range window cancelled") << 0 << false;
    QTest::newRow("range refused, then cancelled") << 1 << false;
    QTest::newRow("check finds a fault") << 2 << false;
    QTest::newRow("question 405 cancelled") << 3 << false;
    QTest::newRow("dialog cancelled") << 4 << true;
}

void TestPosiFileSave::saveAsStops()
{
    QFETCH(int, step);
    QFETCH(bool, cancelFlag);
    TestEnv env;
    FakeMainForm form;
    loadGoldenTable(form);
    ModalDriver driver;
    switch (step) {
    case 0:
        driver.then(range(0, 0));
        break;
    case 1:
        driver.then([](QWidget *w) {
            // The displayed range is 1 to 3, so asking for 1 to 5 brings up message 1610 and keeps
            // the range window open until Cancel is clicked.
            range(1, 5)(w); // beyond the displayed range: refused, the window stays
            QVERIFY(w->isVisible());
            clickChild(w, QStringLiteral("cmdSelectPosiCancel"));
        });
        env.dialogs().answer(platform::IdOk); // message 1610
        break;
    case 2:
        // Row 2, column 1 is VEL of axis 1 for the first displayed position.
        form.grid.setText(2, 1, QStringLiteral("61")); // VEL of position 1 out of range
        driver.then(range(1, 3));
        // A no-op result window keeps the check from blocking on its report; it is reset to
        // nullptr right after the call.
        tables::setCheckResultWindow([] {});
        break;
    case 3:
        driver.then(range(1, 3));
        env.dialogs().answer(platform::IdCancel);
        break;
    case 4:
        driver.then(range(1, 3));
        env.dialogs().answer(platform::IdOk);
        env.dialogs().chooseFile(QString());
        break;
    }
    // The flag is cleared first, so the comparison below reflects only this call.
    SaveCancelFlag = false;
    QCOMPARE(mnuFileSaveAs_Click(), kPosiSaveStopped);
    tables::setCheckResultWindow(nullptr);
    QCOMPARE(SaveCancelFlag, cancelFlag);
    // Every stop leaves the table as it was: still changed, still named 213, with no path and no
    // .qzd written. Every queued answer must also have been used.
    QVERIFY(gDataChanged);
    QCOMPARE(gPosiFileName, LoadResText(213));
    QVERIFY(gPosiFilePath.isEmpty());
    QVERIFY(!gSelectCancel);
    QVERIFY(form.gridActive);
    QCOMPARE(QDir(env.tempPath(QString())).entryList({QStringLiteral("*.qzd")}).size(), 0);
    QCOMPARE(env.dialogs().pendingAnswers(), 0);
}

void TestPosiFileSave::saveDialogCancelled()
{
    TestEnv env;
    FakeMainForm form;
    loadGoldenTable(form);
    // An empty file choice stands for a cancelled dialog. It stops Save without any message box,
    // and only SaveCancelFlag records it.
    env.dialogs().chooseFile(QString());
    SaveCancelFlag = false;
    QCOMPARE(SavePosiFileCheck(), kPosiSaveStopped);
    QVERIFY(SaveCancelFlag);
    QVERIFY(env.dialogs().boxes().isEmpty());
    QVERIFY(gDataChanged);
}

void TestPosiFileSave::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Save") << false;
    QTest::newRow("Save As") << true;
}

void TestPosiFileSave::failedWriteKeepsOldFile()
{
    QFETCH(bool, saveAs);
    TestEnv env;
    FakeMainForm form;
    loadGoldenTable(form);
    const QString path = env.tempPath(QStringLiteral("keep.qzd"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    ModalDriver driver;
    if (saveAs) {
        driver.then(range(1, 3));
        env.dialogs().answer(platform::IdOk);
    }
    env.dialogs().chooseFile(path);
    // Message 422 is the failure report, shown after the write fails.
    env.dialogs().answer(platform::IdOk); // 422
    {
        // The disk takes no more than a few bytes: every attempt fails.
        FileSizeLimit limit(16);
        // The limit lasts only as long as the call, so reading the file back afterwards is
        // unaffected.
        QCOMPARE(saveAs ? mnuFileSaveAs_Click() : SavePosiFileCheck(), kPosiSaveFailed);
    }
    // The failure box shows message 422 followed by the disk-full reason. Save As shows question
    // 405 before it.
    const QStringList failed{LoadResText(422) + QStringLiteral("\r\n") + kDiskFull};
    QCOMPARE(env.dialogs().prompts(), saveAs ? QStringList{LoadResText(405)} + failed : failed);
    QCOMPARE(bytesOf(path), QByteArray("old contents"));
    QVERIFY(gDataChanged);
    QCOMPARE(gPosiFileName, LoadResText(213));
    QVERIFY(gPosiFilePath.isEmpty());
}

// The form is not loaded with the fixture, so the grid has no position rows.
void TestPosiFileSave::emptyGridSave()
{
    TestEnv env;
    FakeMainForm form;
    env.dialogs().answer(platform::IdOk); // 433 and 434
    env.dialogs().answer(platform::IdOk); // 422
    // Save reports the empty grid with messages 433 and 434, then reports failure with 422, and
    // returns kPosiSaveFailed.
    QCOMPARE(SavePosiFileCheck(), kPosiSaveFailed);
    QCOMPARE(env.dialogs().prompts(),
             (QStringList{ResLines({433, 434}), LoadResText(422)}));

    // Save As shows the grid's message only.
    env.dialogs().clear();
    env.dialogs().answer(platform::IdOk);
    // Save As stops after the grid message instead of failing, so 422 is never shown.
    QCOMPARE(mnuFileSaveAs_Click(), kPosiSaveStopped);
    QCOMPARE(env.dialogs().prompts(), QStringList{ResLines({433, 434})});
}

void TestPosiFileSave::otherExtensionKeepsItsFile()
{
    TestEnv env;
    FakeMainForm form;
    loadGoldenTable(form);
    // A chosen name that does not end in .qzd is kept as it is.
    const QString path = env.tempPath(QStringLiteral("table.txt"));
    env.dialogs().chooseFile(path);
    QCOMPARE(SavePosiFileCheck(), kPosiSaved);
    // The displayed name drops the extension even though it is not .qzd.
    QCOMPARE(gPosiFileName, QStringLiteral("table"));
    // The next Save writes the file the table came from, not the name with ".qzd" appended.
    QFile::remove(path);
    QCOMPARE(SavePosiFileCheck(), kPosiSaved);
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(env.tempPath(QStringLiteral("table.qzd"))));
}

// An axis in use whose actuator was never chosen (taken into use by Check of AXIS Setting) has
// no designation a file could open again: Save and Save As name it and what to do before they ask
// for a file, and write nothing; the table stays as it was, unsaved.
void TestPosiFileSave::axisWithoutActuatorIsNotSaved_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<int>("language");
    // language becomes gLangOffset. The value 10000 is restored at the end of the test, and 0
    // exercises the other message set.
    QTest::newRow("Save") << false << 10000;
    QTest::newRow("Save As") << true << 10000;
    QTest::newRow("Save, Japanese") << false << 0;
}

void TestPosiFileSave::axisWithoutActuatorIsNotSaved()
{
    QFETCH(bool, saveAs);
    QFETCH(int, language);
    TestEnv env;
    FakeMainForm form;
    loadGoldenTable(form);
    gLangOffset = language;
    // Axis 3, unused in the file, taken into use with no actuator known.
    testsupport::setAxisUnused(2, false);
    // Clearing the size and speed codes and labelling the axis with DevDesignationText(2) produces
    // a designation that designationNamesNoActuator accepts, as the next check confirms.
    gDevSize[2].clear();
    gDevSpeed[2].clear();
    gDevTypeLabel[2] = DevDesignationText(2);
    QVERIFY(positions::designationNamesNoActuator(gDevTypeLabel[2]));
    const QString path = env.tempPath(QStringLiteral("table.qzd"));
    env.dialogs().chooseFile(path);
    // This answers the one box that names the axis. No file dialog follows it.
    env.dialogs().answer(platform::IdOk);

    QCOMPARE(saveAs ? mnuFileSaveAs_Click() : SavePosiFileCheck(), kPosiSaveStopped);
    // Message 3194 is filled in with the three menu texts and then placed inside message 3206
    // together with menu text 214.
    const QString online = LoadResText(3194).arg(tables::menuText(279), tables::menuText(280), tables::menuText(281));
    QCOMPARE(env.dialogs().prompts(),
             QStringList{ResLines({3205}) + QStringLiteral("\r\n") + LoadResText(222) + QLatin1Char(':') + LoadResText(3108)
                         + QStringLiteral("\r\n") + LoadResText(3206).arg(online, tables::menuText(214))});
    QVERIFY(env.dialogs().fileRequests().isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(gDataChanged);
    // The writer itself writes nothing the open would refuse either.
    QCOMPARE(SaveFileAs2(path), 1);
    QVERIFY(!QFile::exists(path));
    // The language offset is put back to the value the other rows use, and the recorded dialogs
    // are cleared.
    gLangOffset = 10000;
    env.dialogs().clear();
}

QTEST_MAIN(TestPosiFileSave)
#include "tst_posifilesave.moc"

/*
 * Checks that the main window, as the program wires it, routes its toolbar, menu and button
 * controls, its close, its New command and the named command registry to the position file
 * commands. Each test creates a Window holding a changed three-position table shown in pulses. It
 * queues answers for the range window, boxes and file dialog, triggers a control or command, and
 * checks the file requests, the prompts, whether the window closed, and the globals those commands
 * set.
 */
#include "positions/PosiFileCommands.h"

#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "app/frmMain.h"
#include "platform/FixedGrid.h"
#include "tables/PosiTable.h"
#include "support/FileFault.h"
#include "platform/RegularFile.h"
#include "support/ModalDriver.h"
#include "support/PosiMainWindow.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using platform::IdCancel;
using platform::IdNo;
using platform::IdOk;
using platform::IdYes;

namespace {

// The main window as the program wires it, holding a new table of positions 1 to 3 on one
// axis shown in pulses, changed since it was made.
struct Window : PosiMainWindow
{
    // The setup step given to PosiMainWindow switches the display to pulses.
    Window()
        : PosiMainWindow([] { gDispMmUnit = false; })
    {
        // The table is marked changed, so close and New ask whether to save.
        gDataChanged = true;
    }
};

ModalDriver::Action rangeCancel()
{
    return [](QWidget *w) { clickChild(w, QStringLiteral("cmdSelectPosiCancel")); };
}

ModalDriver::Action rangeAll()
{
    // Clicks OK on the range window as it is filled in, without typing a range.
    return [](QWidget *w) { clickChild(w, QStringLiteral("cmdSelectPosiOk")); };
}

} // namespace

class TestPosiFileWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryPoints_data();
    void entryPoints();
    void closingQuestion_data();
    void closingQuestion();
    void newAsksToSave_data();
    void newAsksToSave();
    void saveAfterNewAsksForAName();
    void namedPipeIsRefused_data();
    void namedPipeIsRefused();
};

void TestPosiFileWiring::entryPoints_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("dialogTitle");
    // The dialog title identifies the command that ran: 364 for Open, 423 for Save and 406 for
    // Save As. The Save button leads to Save As.
    QTest::newRow("toolbar Open") << "tbOpen" << LoadResText(364);
    QTest::newRow("button Open") << "cmdPosiFileOpen" << LoadResText(364);
    QTest::newRow("menu Open") << "mnuFileOpen" << LoadResText(364);
    QTest::newRow("toolbar Save") << "tbSave" << LoadResText(423);
    QTest::newRow("menu Save") << "mnuFileSave" << LoadResText(423);
    QTest::newRow("button Save") << "cmdPosiSaveFile" << LoadResText(406);
    QTest::newRow("menu Save As") << "mnuFileSaveAs" << LoadResText(406);
}

void TestPosiFileWiring::entryPoints()
{
    QFETCH(QString, control);
    QFETCH(QString, dialogTitle);
    TestEnv env;
    Window win;
    ModalDriver driver;
    // Only Save As shows the range window and question 405, so only then are answers for them
    // queued.
    const bool saveAs = dialogTitle == LoadResText(406);
    if (saveAs) {
        driver.then(rangeAll());
        env.dialogs().answer(IdOk); // 405
    }
    env.dialogs().chooseFile(QString()); // every file dialog is cancelled
    // An Open whose file dialog is cancelled goes on to show message 367, which is answered here.
    if (dialogTitle == LoadResText(364))
        env.dialogs().answer(IdOk); // 367

    QObject *o = win.w->control(control);
    QVERIFY2(o, qPrintable(control));
    // Controls are either actions or push buttons, and each kind is fired the way a user would
    // fire it.
    if (auto *a = qobject_cast<QAction *>(o))
        a->trigger();
    else
        qobject_cast<QPushButton *>(o)->click();

    QCOMPARE(env.dialogs().fileRequests().size(), 1);
    QCOMPARE(env.dialogs().fileRequests().first().title, dialogTitle);
    QCOMPARE(env.dialogs().pendingAnswers(), 0);
    // The grid is enabled again after the cancelled command.
    QVERIFY(win.w->flgdData()->isEnabled());
}

void TestPosiFileWiring::closingQuestion_data()
{
    QTest::addColumn<int>("how"); // 0 saved, 1 range cancelled, 2 write failed
    QTest::addColumn<bool>("closes");
    QTest::newRow("Yes, saved") << 0 << true;
    QTest::newRow("Yes, range window cancelled") << 1 << false;
    QTest::newRow("Yes, write failed") << 2 << false;
}

void TestPosiFileWiring::closingQuestion()
{
    QFETCH(int, how);
    QFETCH(bool, closes);
    TestEnv env;
    Window win;
    ModalDriver driver;
    const QString path = env.tempPath(QStringLiteral("exit.qzd"));
    // Closing asks question 391, and Yes leads into Save As.
    env.dialogs().answer(IdYes); // 391
    if (how == 1) {
        driver.then(rangeCancel());
    } else {
        driver.then(rangeAll());
        env.dialogs().answer(IdOk); // 405
        env.dialogs().chooseFile(path);
    }
    if (how == 2)
        env.dialogs().answer(IdOk); // 422
    bool closed = false;
    {
        // A 16-byte limit makes the write fail, while 1 << 30 bytes leaves the other cases
        // unaffected.
        FileSizeLimit limit(how == 2 ? 16 : 1 << 30);
        // close() returns false whenever the save did not complete, and ExitCancelled records the
        // refusal.
        closed = win.w->close();
    }
    QCOMPARE(closed, closes);
    QCOMPARE(win.w->ExitCancelled, !closes);
    // Only a completed save writes the file and clears gDataChanged.
    QCOMPARE(QFile::exists(path), how == 0);
    QCOMPARE(gDataChanged, how != 0);
    QCOMPARE(env.dialogs().pendingAnswers(), 0);
}

void TestPosiFileWiring::newAsksToSave_data()
{
    QTest::addColumn<int>("how"); // 0 saved, 1 dialog cancelled, 2 write failed
    QTest::addColumn<QStringList>("after");
    QTest::newRow("Yes, saved") << 0 << QStringList();
    QTest::newRow("Yes, dialog cancelled") << 1 << QStringList();
    // A failed write shows 422 with the disk-full reason and then 395. Each of these boxes takes
    // one of the OK answers queued below.
    QTest::newRow("Yes, write failed")
        << 2
        << QStringList{LoadResText(422)
                           + QStringLiteral("\r\nonly part of the file reached the disk (the disk may be full)"),
                       LoadResText(395)};
}

void TestPosiFileWiring::newAsksToSave()
{
    QFETCH(int, how);
    QFETCH(QStringList, after);
    TestEnv env;
    Window win;
    ModalDriver driver;
    // Yes to question 394 runs Save before New continues.
    env.dialogs().answer(IdYes); // 394
    env.dialogs().chooseFile(how == 1 ? QString() : env.tempPath(QStringLiteral("new.qzd")));
    for (int i = 0; i < after.size(); ++i)
        env.dialogs().answer(IdOk);
    // Only after a successful save does New go on to its range window, which is cancelled here.
    // driver.shown() checks this below.
    if (how == 0)
        driver.then(rangeCancel()); // New goes on to its range window
    {
        FileSizeLimit limit(how == 2 ? 16 : 1 << 30);
        win.w->action(QStringLiteral("mnuFileNew"))->trigger();
    }
    QCOMPARE(env.dialogs().prompts(), QStringList{LoadResText(394)} + after);
    QCOMPARE(driver.shown().size(), how == 0 ? 1 : 0);
    QCOMPARE(gDataChanged, how != 0);
    // SaveCancelFlag is set only when the file dialog is cancelled.
    QCOMPARE(SaveCancelFlag, how == 1);
}

void TestPosiFileWiring::saveAfterNewAsksForAName()
{
    TestEnv env;
    Window win;
    ModalDriver driver;
    const QString path = env.tempPath(QStringLiteral("first.qzd"));
    env.dialogs().chooseFile(path);
    // Running the command by its registered name follows the same path as the Save control.
    QCOMPARE(core::mainform::runCommand(QStringLiteral("SavePosiFileCheck")), kPosiSaved);
    QCOMPARE(gPosiFileName, QStringLiteral("first"));

    driver.then(rangeAll()); // New over positions 1 to 15
    win.w->action(QStringLiteral("mnuFileNew"))->trigger();
    // New resets the name to 213.
    QCOMPARE(gPosiFileName, LoadResText(213));
    QFile::remove(path);
    env.dialogs().chooseFile(QString());
    // After New, Save asks for a file again, which makes 2 requests in total, and does not
    // recreate the earlier file.
    QCOMPARE(core::mainform::runCommand(QStringLiteral("SavePosiFileCheck")), kPosiSaveStopped);
    QCOMPARE(env.dialogs().fileRequests().size(), 2);
    QVERIFY(!QFile::exists(path));

    // A table named by another origin without clearing the path is not written over the file.
    gPosiFilePath = path;
    // The table carries name 374 while the old path is still set.
    gPosiFileName = LoadResText(374);
    env.dialogs().chooseFile(QString());
    QCOMPARE(core::mainform::runCommand(QStringLiteral("SavePosiFileCheck")), kPosiSaveStopped);
    // Save still asks for a file, making 3 requests in total, instead of writing to the old path.
    QCOMPARE(env.dialogs().fileRequests().size(), 3);
    QVERIFY(!QFile::exists(path));
}

void TestPosiFileWiring::namedPipeIsRefused_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("socket"); // a socket's node instead of a named pipe
    QTest::addColumn<QStringList>("prompts");
    // "<path>": the file's path, which the box names.
    const QString refused = ResLines({484}) + QStringLiteral("\r\n") + LoadResText(3052).arg(QStringLiteral("<path>"))
                            + QStringLiteral("\r\n") + ResLines({3042, 3095});
    QTest::newRow("menu Open") << "mnuFileOpen" << false << QStringList{refused};
    QTest::newRow("menu Open, socket") << "mnuFileOpen" << true << QStringList{refused};
    QTest::newRow("menu Save As") << "mnuFileSaveAs" << false
                                  << QStringList{LoadResText(405),
                                                 LoadResText(422) + QStringLiteral("\r\n") + LoadResText(3043)};
}

// A named pipe chosen in the file dialog is refused at once with its reason: the program
// does not wait for another program at its other end, and the table stays as it was. A socket,
// which cannot be opened at all, is refused the same way, not tried again as a failed read.
void TestPosiFileWiring::namedPipeIsRefused()
{
    QFETCH(QString, control);
    QFETCH(bool, socket);
    QFETCH(QStringList, prompts);
    TestEnv env;
    Window win;
    const QString pipe = env.tempPath(QStringLiteral("pipe.qzd"));
    QVERIFY(socket ? makeSocketFile(pipe) : makeNamedPipe(pipe));
    // The placeholder is replaced with the real temp path, which is known only once the test runs.
    for (QString &p : prompts)
        p.replace(QStringLiteral("<path>"), pipe);
    // Takes a snapshot of every grid cell so that the grid can be compared before and after the
    // refused command.
    const auto shown = [&win] {
        QStringList cells;
        for (int r = 0; r < win.w->flgdData()->rows(); ++r)
            for (int c = 0; c < win.w->flgdData()->cols(); ++c)
                cells << win.w->flgdData()->text(r, c);
        return cells;
    };
    const QStringList before = shown();
    ModalDriver driver;
    if (control == QLatin1String("mnuFileSaveAs"))
        driver.then(rangeAll());
    for (int i = 0; i < prompts.size(); ++i)
        env.dialogs().answer(IdOk);
    env.dialogs().chooseFile(pipe);

    qobject_cast<QAction *>(win.w->control(control))->trigger();

    QCOMPARE(env.dialogs().prompts(), prompts);
    // nonRegularKind names the kind of special file that was found at the path.
    QCOMPARE(platform::nonRegularKind(pipe), socket ? QStringLiteral("a socket") : QStringLiteral("a named pipe"));
    QCOMPARE(shown(), before);
    QVERIFY(gDataChanged);
}

QTEST_MAIN(TestPosiFileWiring)
#include "tst_posifilewiring.moc"

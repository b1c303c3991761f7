/*
 * Opens the main window in each language from the data rows and starts a New table through the
 * range dialog, answered with positions 1 to 40. It then saves a grab of the window as a PNG in a
 * screenshots folder beside the test binary. Each row pairs a language code with the file name it
 * writes.
 */
#include "core/MainForm.h"
#include "app/frmMain.h"
#include "platform/FixedGrid.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"
#include "positions/frmSelectPosiNo3.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"
#include "support/StartedMainWindow.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Renders the main window with a New table to PNG files beside the tests, so that its layout
// can be looked at in both languages.
class TestMainWindowShots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void render_data();
    void render();
};

void TestMainWindowShots::render_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << 2 << "frmMain_en.png";
    QTest::newRow("Japanese") << 1 << "frmMain_ja.png";
}

void TestMainWindowShots::render()
{
    QFETCH(int, language);
    QFETCH(QString, file);
    TestEnv env;
    tables::resetPosiImage();
    // The example catalogue's default actuators, offline.
    const std::unique_ptr<frmMain> main = startedMainWindow(language, 1280);
    QVERIFY(main);
    frmMain &w = *main;
    // The handler is registered before the action fires, because the range dialog is modal and
    // opens while trigger() runs.
    whenModalOpens([](QWidget *modal) {
        auto *range = qobject_cast<frmSelectPosiNo3 *>(modal);
        QVERIFY(range);
        range->txtStartPosiNo()->setText(QStringLiteral("1"));
        range->txtEndPosiNo()->setText(QStringLiteral("40"));
        range->cmdSelectPosiOk()->click();
    });
    w.action(QStringLiteral("tbNew"))->trigger();
    // 42 rows are the 40 positions chosen plus the grid's two leading rows.
    QCOMPARE(w.flgdData()->rows(), 42);
    // Lets pending layout and paint events run, so the grab shows the filled table.
    QCoreApplication::processEvents();

    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QLatin1Char('/') + file;
    const QImage shot = w.grab().toImage();
    QCOMPARE(shot.size(), w.size());
    QVERIFY(shot.save(path));
    QVERIFY(QFileInfo(path).size() > 0);
}

QTEST_MAIN(TestMainWindowShots)
#include "tst_mainwindowshots.moc"

// The window manager's roads out of a window, on a real X server with openbox: the title bar's
// close box clicked and Alt+F4 pressed, through the X server's test extension, after a value the
// field takes, one it refuses, or nothing typed by the keyboard into the main window's grid and
// the parameter window. The window asks what its own close asks, or tells the refusal and stays.
#include "app/AxesAtStart.h"
#include "app/MainCommands.h"
#include "app/frmMain.h"
#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "editors/frmParameta2.h"
#include "platform/Beep.h"
#include "platform/FixedGrid.h"
#include "positions/PosiEditor.h"
#include "positions/PosiGridText.h"
#include "tables/ParaWindowKeep.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"
#include "support/DesktopHand.h"
#include "support/RealDesktop.h"
#include "support/StoredActuators.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QtTest>
#include <memory>

class TestDesktopCloseRoads : public QObject
{
    Q_OBJECT

public:
    explicit TestDesktopCloseRoads(RealDesktop &desktop) : m_desktop(desktop) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void windowManagersRoads_data();
    void windowManagersRoads();

private:
    // Asks the window manager to close `window` by the road named: its close box or Alt+F4.
    bool closeBy(const QString &road, QWidget &window);

    RealDesktop &m_desktop;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<DesktopHand> m_hand;
    int m_clicks = 0;
};

namespace {
constexpr quint32 kF4 = 0xffc1;
constexpr quint32 kAltL = 0xffe9;

// The editor a grid has open, if any (closed ones wait for their deletion).
QLineEdit *openEditor(QWidget *grid)
{
    for (QLineEdit *editor : grid->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

} // namespace

void TestDesktopCloseRoads::initTestCase()
{
    m_env = std::make_unique<TestEnv>();
    gLanguage = 2;
    gLangOffset = core::settings::languageOffsetFor(2);
    app::startup::resetAxesForStart();
    tables::resetPosiImage();
    gDispMmUnit = false;
    m_main = std::make_unique<frmMain>();
    QCOMPARE(useStoredActuatorsOffline(), 0);
    positions::attachPosiEditing(*m_main);
    wireMainCommands(*m_main);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_hand = std::make_unique<DesktopHand>(m_desktop);
}

void TestDesktopCloseRoads::cleanupTestCase()
{
    m_hand.reset();
    m_main.reset();
    core::mainform::clearCommands();
    m_env.reset();
}

bool TestDesktopCloseRoads::closeBy(const QString &road, QWidget &window)
{
    if (road == QLatin1String("Alt+F4"))
        return m_desktop.tapKey(kF4, {kAltL});
    // The title bar's last button (openbox's layout ends with the close box), at its middle.
    const RealDesktop::Frame frame = m_desktop.frameOf(quint32(window.winId()));
    if (!frame.managed)
        return false;
    const QPoint box(frame.client.right() - 8, frame.outer.top() + frame.extents.top() / 2);
    m_desktop.movePointer(box);
    m_desktop.pressButton(1);
    m_desktop.releaseButton(1);
    return true;
}

void TestDesktopCloseRoads::windowManagersRoads_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("typed"); // empty: nothing typed
    QTest::addColumn<QString>("asked"); // "save" (391), "finish" (390), "refused cell" (3060), empty: none
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("kept");

    for (const char *road : {"close box", "Alt+F4"}) {
        const QString r = QLatin1String(road);
        QTest::addRow("main, %s, VEL 45 taken", road) << "main" << r << "45" << "save" << 0 << true << "45";
        QTest::addRow("main, %s, VEL 0 refused", road) << "main" << r << "0" << "refused cell" << 0 << true << "30";
        QTest::addRow("main, %s, nothing typed", road) << "main" << r << "" << "finish" << 0 << true << "30";
        QTest::addRow("parameter, %s, VEL 30 taken", road) << "parameter" << r << "30" << "" << 0 << false << "30";
        QTest::addRow("parameter, %s, VEL 61 refused", road) << "parameter" << r << "61" << "" << 1 << true << "";
        QTest::addRow("parameter, %s, nothing typed", road) << "parameter" << r << "" << "" << 0 << false << "10";
    }
}

void TestDesktopCloseRoads::windowManagersRoads()
{
    QFETCH(QString, window);
    QFETCH(QString, road);
    QFETCH(QString, typed);
    QFETCH(QString, asked);
    QFETCH(int, beeps);
    QFETCH(bool, stays);
    QFETCH(QString, kept);

    // A new table of positions 1 to 4, unchanged.
    InitPosiData();
    gPosiNoDefFrom = gPosiNoFrom = 1;
    gPosiNoDefTo = gPosiNoTo = 4;
    QzDataHyoji_3();
    AllCMD_Yuko();
    SetEditCmdState();
    gDataChanged = false;
    platform::FixedGrid &g = *m_main->flgdData();
    QCOMPARE(g.text(2, 1), QStringLiteral("30"));

    QPointer<QWidget> target = m_main.get();
    std::function<QString()> shown = [&g] { return g.text(2, 1); };
    QPointer<frmParameta2> parameters;
    if (window == QLatin1String("parameter")) {
        parameters = new frmParameta2(m_main.get());
        parameters->show();
        QVERIFY(QTest::qWaitForWindowExposed(parameters));
        // As a set read before shows it.
        parameters->findChild<QLineEdit *>(QStringLiteral("txtHomeVel_0"))->setText(QStringLiteral("10"));
        target = parameters.data();
        shown = [&parameters] {
            if (parameters)
                return parameters->findChild<QLineEdit *>(QStringLiteral("txtHomeVel_0"))->text();
            return tables::keptParaWindow().fields.value(QStringLiteral("txtHomeVel_0")).toString();
        };
    }
    QVERIFY(m_desktop.settle());
    QVERIFY(m_desktop.activate(*target));

    // The operator clicks the field (VEL of position 1, or the parameter window's first VEL)
    // and types on the keyboard.
    if (window == QLatin1String("main")) {
        QTableWidget *body = g.body();
        const QRect cell = body->visualRect(body->model()->index(2 - tables::kGridHeadingRows, 1));
        // Each row's click stands apart from the last one's, which is no double click then.
        const QPoint aside(++m_clicks % 2 ? cell.width() / 4 : -cell.width() / 4, 0);
        QVERIFY(m_hand->click(body->viewport()->mapToGlobal(cell.center() + aside)));
        QTRY_VERIFY(body->hasFocus());
    } else {
        auto *field = parameters->findChild<QLineEdit *>(QStringLiteral("txtHomeVel_0"));
        QVERIFY(m_hand->click(field->mapToGlobal(field->rect().center())));
        QTRY_VERIFY(field->hasFocus());
        if (!typed.isEmpty())
            field->selectAll();
    }
    for (QChar c : typed)
        QVERIFY(m_hand->tap(c.unicode()));
    if (window == QLatin1String("main") && !typed.isEmpty())
        QTRY_VERIFY(openEditor(g.body()));

    const int beepsBefore = platform::beepCount();
    if (!asked.isEmpty())
        m_env->dialogs().answer(asked == QLatin1String("refused cell") ? platform::IdOk : platform::IdCancel);
    QVERIFY(closeBy(road, *target));
    // What the window does with the request: a box asked, or the window gone, or a beep alone.
    if (!asked.isEmpty())
        QTRY_COMPARE(m_env->dialogs().boxes().size(), 1);
    else if (!stays)
        QTRY_VERIFY(!target);
    else
        QTRY_COMPARE(platform::beepCount() - beepsBefore, beeps);
    QVERIFY(m_desktop.settle());
    QCoreApplication::processEvents();

    QStringList expected;
    if (asked == QLatin1String("save"))
        expected << LoadResText(391);
    else if (asked == QLatin1String("finish"))
        expected << LoadResText(390);
    else if (asked == QLatin1String("refused cell"))
        expected << LoadResText(3060) + QStringLiteral("\r\nNo.1  VEL1  \"") + typed
                        + QStringLiteral("\"\r\nVEL1 takes a whole number from 1 to 60.");
    const QStringList seen = m_env->dialogs().prompts();
    m_env->dialogs().clear();
    QCOMPARE(seen, expected);
    QCOMPARE(platform::beepCount() - beepsBefore, beeps);
    QCOMPARE(bool(target) && target->isVisible(), stays);
    QCOMPARE(shown(), kept);
    QCOMPARE(gDataChanged, asked == QLatin1String("save"));
    QCOMPARE(openEditor(g.body()), nullptr);
    QCOMPARE(m_env->dialogs().unexpected(), QStringList());
    delete parameters;
}

int main(int argc, char *argv[])
{
    return RealDesktop::runTests(argc, argv, [](RealDesktop &desktop) { return std::make_unique<TestDesktopCloseRoads>(desktop); });
}

#include "tst_desktopcloseroads.moc"

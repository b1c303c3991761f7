// Every window of the program on a real X server with a window manager and a panel: its
// frame, title bar, close box and borders included, lies inside the work area the window
// manager reports, where the program meant it. Frames are read from the X server (the window
// manager's frame window below the root, and _NET_FRAME_EXTENTS), never from the program's
// own sums.
//
// The program starts its desktop itself (support/RealDesktop: Xvfb and openbox) before the
// application connects to it, one screen size a process (QZ_TEST_SCREEN, "1024x768" unless
// told; CTest runs 1024x768, 800x600 and 1024x600), and ends it on every way out.
#include "app/AxesAtStart.h"
#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "core/AppSettings.h"
#include "editors/frmParameta2.h"
#include "core/MessageTable.h"
#include "core/Messages.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "support/AllWindows.h"
#include "support/RealDesktop.h"
#include "support/StoredActuators.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <functional>
#include <memory>

// A panel as thick as a desktop's task bar.
constexpr int kPanel = 30;

class TestDesktopFrames : public QObject
{
    Q_OBJECT

public:
    explicit TestDesktopFrames(RealDesktop &desktop) : m_desktop(desktop) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowFrame_data();
    void mainWindowFrame();
    void framesInWorkArea_data();
    void framesInWorkArea();
    void ownerNotFramedYet_data();
    void ownerNotFramedYet();
    void parameterPaneScrollsOnlyDown_data();
    void parameterPaneScrollsOnlyDown();
    void controlsWhole_data();
    void controlsWhole();

private:
    bool usePanel(RealDesktop::Panel panel, int thickness = kPanel, int language = 2);
    bool settled(const QWidget *w, RealDesktop::Frame *frame);
    QString misplaced(const char *name, const RealDesktop::Frame &frame, const QRect &owner, QPoint offsetTwips);

    RealDesktop &m_desktop;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<frmMain> m_main;
    RealDesktop::Frame m_mainFrame;
    RealDesktop::Panel m_panel = RealDesktop::Panel::None;
    int m_thickness = 0;
    int m_language = 2;
};

Q_DECLARE_METATYPE(RealDesktop::Panel)

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void addPanelRows(const std::function<void(RealDesktop::Panel, const char *)> &add)
{
    add(RealDesktop::Panel::Bottom, "panel below");
    add(RealDesktop::Panel::Top, "panel above");
}

// Where the windows' callers place them: 500 twips right of and below the owner's corner, the
// test-move window 100 twips left of it.
QPoint offsetTwips(const char *name)
{
    return qstrcmp(name, "frmMove") == 0 ? QPoint(-100, 500) : QPoint(500, 500);
}

// What of a window's controls does not show whole on the desktop: a control smaller than its
// text needs (a button, box or label below its size hint; a list's field narrower than its
// widest entry or the value it shows), a control a scrolled pane cannot bring whole into view,
// a pane that scrolls sideways, and a command button out of view as the window opens (no
// button may need scrolling).
QStringList cutControls(QWidget *w)
{
    QStringList cut;
    const auto where = [](QWidget *c) {
        return QStringLiteral("%1 \"%2\"").arg(c->objectName(), c->accessibleName());
    };
    const QRect window = w->rect();
    // A pane scrolls down only: a control is never half hidden at the side.
    for (QScrollArea *pane : w->findChildren<QScrollArea *>()) {
        if (pane->horizontalScrollBar()->isVisible())
            cut << QStringLiteral("%1 scrolls sideways").arg(pane->objectName());
    }
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(w) || qobject_cast<QComboBox *>(c->parentWidget())
            || qobject_cast<QAbstractSpinBox *>(c->parentWidget()))
            continue;
        const QSize hint = c->sizeHint();
        if (auto *list = qobject_cast<QComboBox *>(c)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = list->isEditable();
            option.rect = list->rect();
            const int room = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
            QStringList texts{list->currentText()};
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
            for (const QString &t : std::as_const(texts)) {
                if (list->fontMetrics().horizontalAdvance(t) > room)
                    cut << QStringLiteral("%1: \"%2\" in %3 pixels").arg(where(list), t).arg(room);
            }
            if (list->height() < hint.height())
                cut << QStringLiteral("%1: %2 high, needs %3").arg(where(list)).arg(list->height()).arg(hint.height());
        } else if (auto *label = qobject_cast<QLabel *>(c)) {
            if (label->text().isEmpty() && !label->pixmap().isNull())
                continue;
            const int needs = label->wordWrap() ? label->heightForWidth(label->width()) : hint.height();
            if ((!label->wordWrap() && label->width() < hint.width()) || label->height() < needs)
                cut << QStringLiteral("%1: %2 x %3, needs %4 x %5").arg(where(label)).arg(label->width()).arg(label->height())
                           .arg(label->wordWrap() ? label->width() : hint.width()).arg(needs);
        } else if (auto *button = qobject_cast<QAbstractButton *>(c)) {
            if (button->text().isEmpty() && button->icon().isNull())
                continue; // a lamp, drawn by its colour
            QSize needs = hint;
            if (qobject_cast<QPushButton *>(c)) {
                // What its text needs in the style's frame, not the least width some styles give
                // a dialog's buttons (80 pixels for a "?").
                const int frame = 2 * c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c)
                                  + c->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, c);
                const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
                needs.setWidth(c->fontMetrics().horizontalAdvance(button->text()) + icon + frame);
            }
            if (c->width() < needs.width() || c->height() < needs.height())
                cut << QStringLiteral("%1: %2 x %3, needs %4 x %5").arg(where(c)).arg(c->width()).arg(c->height())
                           .arg(needs.width()).arg(needs.height());
        } else if (qobject_cast<QLineEdit *>(c) || qobject_cast<QAbstractSpinBox *>(c)) {
            if (c->height() < c->minimumSizeHint().height())
                cut << QStringLiteral("%1: %2 high").arg(where(c)).arg(c->height());
        } else {
            continue;
        }
        // Whole in the window; in a scrolled pane, no larger than its view, which scrolls to it.
        const QRect at(c->mapTo(w, QPoint(0, 0)), c->size());
        auto *pane = w->findChild<QScrollArea *>();
        if (pane && pane->widget() && pane->widget()->isAncestorOf(c)) {
            const QSize view = pane->viewport()->size();
            if (c->width() > view.width() || c->height() > view.height())
                cut << QStringLiteral("%1: larger than its pane's view").arg(where(c));
            // A command shows as the window opens, the pane at its start.
            const QRect inView(c->mapTo(pane->viewport(), QPoint(0, 0)), c->size());
            if (qobject_cast<QPushButton *>(c) && !pane->viewport()->rect().contains(inView))
                cut << QStringLiteral("%1: out of view at %2,%3").arg(where(c)).arg(inView.x()).arg(inView.y());
        } else if (!window.contains(at)) {
            cut << QStringLiteral("%1: out of the window at %2").arg(where(c), rectText(at));
        }
    }
    return cut;
}

// The longest text of the message table in the language, for a box as long as any.
QString longestMessage(int language)
{
    const MessageTable &table = MessageTable::instance();
    QString longest;
    for (int id : table.ids()) {
        if ((id >= 10000) != (language == 2))
            continue;
        const QString t = table.text(id).value_or(QString());
        if (t.size() > longest.size())
            longest = t;
    }
    return longest;
}

} // namespace

// Waits until the window manager has framed and shown the window and nothing moves any more:
// the application's requests and the window manager's answers have gone round until the frame
// stays where it is (bounded waits on what the X server says, no sleep).
bool TestDesktopFrames::settled(const QWidget *w, RealDesktop::Frame *frame)
{
    const quint32 id = quint32(w->winId());
    if (!QTest::qWaitFor([&] { return m_desktop.frameOf(id).managed; }, 10000))
        return false;
    RealDesktop::Frame last = m_desktop.frameOf(id);
    for (int round = 0; round < 10; ++round) {
        if (!m_desktop.settle())
            return false;
        const RealDesktop::Frame now = m_desktop.frameOf(id);
        if (round > 0 && now.outer == last.outer && now.client == last.client && now.extents == last.extents) {
            *frame = now;
            return true;
        }
        last = now;
    }
    return false;
}

// A fresh main window shown on the desktop with the panel, as the start-up shows it.
bool TestDesktopFrames::usePanel(RealDesktop::Panel panel, int thickness, int language)
{
    if (panel == m_panel && thickness == m_thickness && language == m_language && m_main)
        return true;
    m_main.reset();
    m_language = language;
    gLanguage = language;
    gLangOffset = core::settings::languageOffsetFor(language);
    if (!m_desktop.reservePanel(panel, thickness))
        return false;
    m_panel = panel;
    m_thickness = thickness;
    // The application takes the new work area in as the window manager reports it.
    const QRect area = m_desktop.workArea();
    if (!QTest::qWaitFor([&] { return QGuiApplication::primaryScreen()->availableGeometry() == area; }, 10000))
        return false;
    app::startup::resetAxesForStart();
    // A screen 800 pixels wide gets the maximized window and its warning.
    const bool narrow = m_desktop.screenSize().width() <= 800;
    const qsizetype boxes = m_env->dialogs().boxes().size();
    if (narrow)
        m_env->dialogs().answer(platform::IdOk);
    m_main = std::make_unique<frmMain>();
    if (m_env->dialogs().boxes().size() != boxes + (narrow ? 1 : 0) || m_main->isMaximized() != narrow)
        return false;
    m_main->show();
    return settled(m_main.get(), &m_mainFrame) && useStoredActuatorsOffline() == 0;
}

// What is wrong with the frame of the window `name` placed beside the owner's frame: outside
// the work area, without the window manager's title bar, or not where the program meant it
// (the owner's frame corner and the offset, moved back inside the area).
QString TestDesktopFrames::misplaced(const char *name, const RealDesktop::Frame &frame, const QRect &owner, QPoint offsetTwips)
{
    const QRect area = m_desktop.workArea();
    if (frame.outer != frame.client.marginsAdded(frame.extents))
        return QStringLiteral("frame %1 is not the client %2 with its extents").arg(rectText(frame.outer), rectText(frame.client));
    if (!area.contains(frame.outer))
        return QStringLiteral("frame %1 outside the work area %2").arg(rectText(frame.outer), rectText(area));
    if (qstrcmp(name, "frmSplash") == 0) {
        QRect centred(QPoint(), frame.outer.size());
        centred.moveCenter(area.center());
        return frame.outer == centred ? QString() : QStringLiteral("frame %1, not centred").arg(rectText(frame.outer));
    }
    if (frame.extents.top() < 10)
        return QStringLiteral("no title bar: extents %1 %2").arg(frame.extents.top()).arg(frame.extents.left());
    const QPoint offset(platform::twipsToPixels(m_main.get(), offsetTwips.x()), platform::twipsToPixels(m_main.get(), offsetTwips.y()));
    const QPoint meant = platform::placedBeside(owner, frame.outer.size(), area, offset);
    if (frame.outer.topLeft() != meant)
        return QStringLiteral("frame %1, meant at %2,%3").arg(rectText(frame.outer)).arg(meant.x()).arg(meant.y());
    return {};
}

void TestDesktopFrames::initTestCase()
{
    m_env = std::make_unique<TestEnv>();
    gLanguage = 2;
    gLangOffset = core::settings::languageOffsetFor(2);
}

void TestDesktopFrames::cleanupTestCase()
{
    m_main.reset();
    m_env.reset();
}

void TestDesktopFrames::mainWindowFrame_data()
{
    QTest::addColumn<RealDesktop::Panel>("panel");
    addPanelRows([](RealDesktop::Panel panel, const char *where) { QTest::newRow(where) << panel; });
}

// The main window as the start-up shows it: placed by the window manager, at its load size
// unless its frame would not fit the work area.
void TestDesktopFrames::mainWindowFrame()
{
    QFETCH(RealDesktop::Panel, panel);
    m_main.reset();
    QVERIFY2(usePanel(panel), qPrintable(m_desktop.failure()));
    const QRect area = m_desktop.workArea();
    QCOMPARE(area, m_desktop.expectedWorkArea());
    QVERIFY2(area.contains(m_mainFrame.outer),
             qPrintable(QStringLiteral("frame %1, work area %2").arg(rectText(m_mainFrame.outer), rectText(area))));
    QVERIFY(m_mainFrame.extents.top() >= 10);
    QCOMPARE(m_mainFrame.outer, m_mainFrame.client.marginsAdded(m_mainFrame.extents));
    // Only as much smaller as the frame needs: the whole width or height of the area is used.
    QVERIFY(m_mainFrame.outer.width() == area.width() || m_main->width() == platform::twipsToPixels(m_main.get(), 15360));
    QVERIFY(m_mainFrame.outer.height() == area.height() || m_main->height() == platform::twipsToPixels(m_main.get(), 10755));
}

void TestDesktopFrames::framesInWorkArea_data()
{
    QTest::addColumn<RealDesktop::Panel>("panel");
    QTest::addColumn<bool>("mainLow");
    QTest::addColumn<int>("window");
    const QList<ProgramWindow> all = programWindows();
    // A maximized main window (a screen 800 pixels wide) stays where it is.
    const QList<bool> lows = m_desktop.screenSize().width() > 800 ? QList<bool>{false, true} : QList<bool>{false};
    addPanelRows([&](RealDesktop::Panel panel, const char *where) {
        for (const bool low : lows) {
            for (int i = 1; i < all.size(); ++i)
                QTest::addRow("%s, main window %s: %s", where, low ? "low right" : "at the corner", all[i].name) << panel << low << i;
        }
    });
}

// Every window placed beside the main window, the main window at the work area's corner (the
// window then lies at the area's top or fills it) or low at its right (moved back inside).
void TestDesktopFrames::framesInWorkArea()
{
    QFETCH(RealDesktop::Panel, panel);
    QFETCH(bool, mainLow);
    QFETCH(int, window);
    QVERIFY2(usePanel(panel), qPrintable(m_desktop.failure()));
    const QRect area = m_desktop.workArea();
    QCOMPARE(area, m_desktop.expectedWorkArea());

    const QPoint corner = mainLow ? area.bottomRight() - QPoint(350, 250) : area.topLeft();
    if (!m_main->isMaximized())
        m_main->move(corner);
    RealDesktop::Frame owner;
    QVERIFY(settled(m_main.get(), &owner));
    // The main window went where it was asked, or fills the area maximized.
    QCOMPARE(owner.outer.topLeft(), corner);

    const ProgramWindow made = programWindows()[window];
    QWidget *w = made.make(m_main.get());
    QPointer<QWidget> guard(w);
    w->show();
    RealDesktop::Frame frame;
    const bool framed = settled(w, &frame);
    if (guard && guard != m_main.get()) {
        guard->hide();
        delete guard.data();
    }
    QVERIFY(framed);
    const QString wrong = misplaced(made.name, frame, owner.outer, offsetTwips(made.name));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestDesktopFrames::ownerNotFramedYet_data()
{
    QTest::addColumn<RealDesktop::Panel>("panel");
    QTest::addColumn<bool>("ownerFrameless");
    QTest::addColumn<bool>("parameters");
    addPanelRows([](RealDesktop::Panel panel, const char *where) {
        for (const bool parameters : {false, true}) {
            const char *name = parameters ? "frmParameta2" : "frmAbout";
            QTest::addRow("%s, %s beside a window shown just before", where, name) << panel << false << parameters;
            QTest::addRow("%s, %s beside a window without a frame", where, name) << panel << true << parameters;
        }
    });
}

// A window opened beside an owner whose frame the window manager has not reported (the
// start-up opens its first window right after showing the main window; an owner without a
// frame reports none): it is placed once the window manager has framed it.
void TestDesktopFrames::ownerNotFramedYet()
{
    QFETCH(RealDesktop::Panel, panel);
    QFETCH(bool, ownerFrameless);
    QFETCH(bool, parameters);
    QVERIFY2(usePanel(panel), qPrintable(m_desktop.failure()));
    const QRect area = m_desktop.workArea();

    QWidget owner(nullptr, ownerFrameless ? Qt::FramelessWindowHint : Qt::WindowFlags());
    owner.setGeometry(QRect(area.topLeft() + QPoint(40, 40), QSize(500, 300)));
    owner.show();
    // No wait: the window follows at once.
    QWidget *w = parameters ? static_cast<QWidget *>(new frmParameta2(&owner)) : new frmAbout(&owner);
    w->show();
    RealDesktop::Frame frame;
    RealDesktop::Frame ownerFrame;
    const bool framed = settled(w, &frame) && settled(&owner, &ownerFrame);
    w->hide();
    delete w;
    QVERIFY(framed);
    QCOMPARE(ownerFrame.extents.isNull(), ownerFrameless);
    const QString wrong = misplaced(parameters ? "frmParameta2" : "frmAbout", frame, ownerFrame.outer, QPoint(500, 500));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestDesktopFrames::parameterPaneScrollsOnlyDown_data()
{
    QTest::addColumn<RealDesktop::Panel>("panel");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("down"); // the work area is too low for the whole window
    for (const auto &[language, name] : {std::pair{2, "English"}, std::pair{1, "Japanese"}}) {
        QTest::addRow("panel below, %s", name) << RealDesktop::Panel::Bottom << kPanel << language << false;
        QTest::addRow("panel above, %s", name) << RealDesktop::Panel::Top << kPanel << language << false;
        QTest::addRow("a panel 120 pixels high below, %s", name) << RealDesktop::Panel::Bottom << 120 << language << true;
    }
}

// The parameter window beside the main window at the work area's corner, on a screen 1024 pixels
// wide, in either language: its pane never scrolls sideways (a bar there hid half the last row
// for a few pixels of width), and scrolls down only where the area is too low for it.
void TestDesktopFrames::parameterPaneScrollsOnlyDown()
{
    QFETCH(RealDesktop::Panel, panel);
    QFETCH(int, thickness);
    QFETCH(int, language);
    QFETCH(bool, down);
    if (m_desktop.screenSize() != QSize(1024, 768))
        QSKIP("On a screen smaller than 1024 x 768 the window scrolls (controlsWhole).");
    QVERIFY2(usePanel(panel, thickness), qPrintable(m_desktop.failure()));
    m_main->move(m_desktop.workArea().topLeft());
    RealDesktop::Frame owner;
    QVERIFY(settled(m_main.get(), &owner));
    gLanguage = language;
    gLangOffset = core::settings::languageOffsetFor(language);
    const auto english = qScopeGuard([] {
        gLanguage = 2;
        gLangOffset = core::settings::languageOffsetFor(2);
    });

    auto *w = new frmParameta2(m_main.get());
    w->show();
    RealDesktop::Frame frame;
    const bool framed = settled(w, &frame);
    auto *pane = w->findChild<QScrollArea *>();
    const bool sideways = pane->horizontalScrollBar()->isVisible() || pane->widget()->width() > pane->viewport()->width();
    const bool scrollsDown = pane->verticalScrollBar()->isVisible();
    const QString sizes = QStringLiteral("content %1 x %2 in %3 x %4")
                              .arg(pane->widget()->width()).arg(pane->widget()->height())
                              .arg(pane->viewport()->width()).arg(pane->viewport()->height());
    w->hide();
    delete w;
    QVERIFY(framed);
    const QString wrong = misplaced("frmParameta2", frame, owner.outer, QPoint(500, 500));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY2(!sideways, qPrintable(sizes));
    QVERIFY2(scrollsDown == down, qPrintable(sizes));
}

void TestDesktopFrames::controlsWhole_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("window"); // the program's window, or -1, -2: a box
    const QList<ProgramWindow> all = programWindows();
    for (const auto &[language, name] : {std::pair{2, "English"}, std::pair{1, "Japanese"}}) {
        for (int i = 0; i < all.size(); ++i)
            QTest::addRow("%s: %s", name, all[i].name) << language << i;
        QTest::addRow("%s: the longest box", name) << language << -1;
        QTest::addRow("%s: a box of four axes", name) << language << -2;
    }
}

// Every window and box of the program, in either language, on this screen with a panel below,
// filled as the operator sees it (the stored actuators in the setup windows, the factory
// parameters in the parameter window): inside the work area, every control whole, none below
// what its text needs, and the commands in view as it opens; where the content is taller than
// the area a pane scrolls, and only down.
void TestDesktopFrames::controlsWhole()
{
    QFETCH(int, language);
    QFETCH(int, window);
    QVERIFY2(usePanel(RealDesktop::Panel::Bottom, kPanel, language), qPrintable(m_desktop.failure()));
    const QRect area = m_desktop.workArea();
    if (!m_main->isMaximized())
        m_main->move(area.topLeft());
    RealDesktop::Frame owner;
    QVERIFY(settled(m_main.get(), &owner));

    QWidget *w = nullptr;
    std::unique_ptr<QMessageBox> box;
    if (window >= 0) {
        w = programWindows()[window].make(m_main.get());
        if (auto *parameters = qobject_cast<frmParameta2 *>(w))
            parameters->ParametaHyoji();
    } else {
        QString text = longestMessage(language);
        if (window == -2) {
            QStringList lines;
            for (int id = 3080; id <= 3083; ++id)
                lines << LoadResText(id);
            text = lines.join(QLatin1Char('\n'));
        }
        box = platform::makeMessageBox(text, platform::MbYesNo | platform::MbQuestion);
        w = box.get();
    }
    QVERIFY(!w->windowTitle().isEmpty() || w->windowFlags().testFlag(Qt::FramelessWindowHint));
    QPointer<QWidget> guard(w);
    w->show();
    RealDesktop::Frame frame;
    const bool framed = settled(w, &frame);
    const QStringList cut = guard ? cutControls(w) : QStringList();
    const QString sizes = guard ? QStringLiteral("%1 x %2, needs %3 x %4: ").arg(w->width()).arg(w->height())
                                      .arg(w->minimumSizeHint().width()).arg(w->minimumSizeHint().height())
                                : QString();
    if (guard && guard != m_main.get()) {
        guard->hide();
        if (!box)
            delete guard.data();
    }
    QVERIFY(framed);
    QVERIFY2(area.contains(frame.outer),
             qPrintable(QStringLiteral("frame %1, work area %2").arg(rectText(frame.outer), rectText(area))));
    QVERIFY2(cut.isEmpty(), qPrintable(sizes + cut.join(QStringLiteral(" | "))));
}

int main(int argc, char *argv[])
{
    return RealDesktop::runTests(argc, argv, [](RealDesktop &desktop) { return std::make_unique<TestDesktopFrames>(desktop); });
}

#include "tst_desktopframes.moc"

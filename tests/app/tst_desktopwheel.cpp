// The mouse wheel over the parameter window on a real X server with a window manager and a
// panel, at 1024 x 768: the pointer, its buttons, the wheel and Escape come from the X server's
// test extension as from a hand (support/RealDesktop), and Qt reads them as it reads a mouse's.
// A list focused by a click and closed by Escape, the pointer resting just above it: a run of
// turns scrolls the pane, also once the scroll has brought the list under the pointer, and no
// value changes, however the hand jitters, pauses or touches Shift or Ctrl; a run begun over the
// focused list (after a long pause, or the pointer out of the pane and back) turns it.
//
// The notches' times are the test's own (support/NotchTimes, in place of the X server's): the
// turns' spacing is what the test says (a 1.2 s pause is 1200 ms on that clock, however long
// the machine takes between the events), so no row depends on how fast the machine runs it.
#include "app/frmMain.h"
#include "editors/frmParameta2.h"
#include "platform/WheelGuard.h"
#include "support/RealDesktop.h"
#include "support/DesktopHand.h"
#include "support/NotchTimes.h"
#include "support/TestEnv.h"
#include "support/StartedMainWindow.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QtTest>
#include <memory>

class TestDesktopWheel : public QObject
{
    Q_OBJECT

public:
    explicit TestDesktopWheel(RealDesktop &desktop) : m_desktop(desktop) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void runOverAFocusedList_data();
    void runOverAFocusedList();
    void runFromANotchThatMovesNothing();

private:
    // One notch, `afterMs` after the one before on the runs' clock, once the application has
    // taken it in.
    bool turn(int notches, quint64 afterMs);

    RealDesktop &m_desktop;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<DesktopHand> m_hand;
    std::unique_ptr<NotchTimes> m_times;
    quint64 m_clock = 1000000;
};

namespace {

constexpr int kPanel = 30;
constexpr quint32 kEscape = 0xff1b;
constexpr quint32 kShift = 0xffe1;
constexpr quint32 kControl = 0xffe3;

// Every value the wheel could change in the window, by control.
QStringList values(const QWidget *window)
{
    QStringList all;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window)
            continue;
        QString v;
        if (auto *c = qobject_cast<const QComboBox *>(w))
            v = QString::number(c->currentIndex()) + QLatin1Char(' ') + c->currentText();
        else if (auto *s = qobject_cast<const QAbstractSpinBox *>(w))
            v = s->text();
        else if (auto *s = qobject_cast<const QAbstractSlider *>(w); s && !qobject_cast<const QScrollBar *>(w))
            v = QString::number(s->value());
        else if (auto *t = qobject_cast<const QTabBar *>(w))
            v = QString::number(t->currentIndex());
        else
            continue;
        all << w->objectName() + QLatin1Char('=') + v;
    }
    return all;
}

} // namespace

bool TestDesktopWheel::turn(int notches, quint64 afterMs)
{
    m_clock += afterMs;
    return m_hand->turnWheel(notches);
}

void TestDesktopWheel::initTestCase()
{
    m_env = std::make_unique<TestEnv>();
    QVERIFY2(m_desktop.reservePanel(RealDesktop::Panel::Bottom, kPanel), qPrintable(m_desktop.failure()));
    const QRect area = m_desktop.workArea();
    QVERIFY(QTest::qWaitFor([&] { return QGuiApplication::primaryScreen()->availableGeometry() == area; }, 10000));
    m_main = startedMainWindow(2, 0);
    QVERIFY(m_main);
    m_hand = std::make_unique<DesktopHand>(m_desktop);
    QVERIFY(platform::WheelGuard::installed());
    m_times = std::make_unique<NotchTimes>([this] { return m_clock; });
}

void TestDesktopWheel::cleanupTestCase()
{
    m_times.reset();
    m_hand.reset();
    m_main.reset();
    m_env.reset();
}

void TestDesktopWheel::runOverAFocusedList_data()
{
    QTest::addColumn<QString>("last");   // what the hand does before the last turn
    QTest::addColumn<qint64>("afterMs"); // the last turn's distance from the one before
    QTest::addColumn<bool>("listTurns"); // the last turn changes the list, and the pane stays

    QTest::newRow("0.3 s later, the pointer at rest: the same run") << "" << qint64(300) << false;
    QTest::newRow("1.2 s later, the pointer at rest: the same run") << "" << qint64(1200) << false;
    QTest::newRow("the pointer a pixel on: the same run") << "move 1" << qint64(300) << false;
    QTest::newRow("the pointer 5 pixels on: the same run") << "move 5" << qint64(300) << false;
    QTest::newRow("Shift pressed and let go: the same run") << "Shift" << qint64(300) << false;
    QTest::newRow("Ctrl pressed and let go: the same run") << "Ctrl" << qint64(300) << false;
    QTest::newRow("2 s later, the pointer at rest: a new run") << "" << qint64(2000) << true;
    QTest::newRow("2 s later, the pointer a pixel on: a new run") << "move 1" << qint64(2000) << true;
    QTest::newRow("the pointer out of the pane and back: a new run") << "left" << qint64(300) << true;
}

// "6. TYPE" of axis 1 clicked (its list opens) and closed by Escape; the pointer rests above it
// and the wheel turns down four times 0.3 s apart: the pane scrolls as far as it goes and brings
// the list under the pointer, and the turns that come over the list go on scrolling the pane
// (or nothing, at its end); no value of the window changes. Then the hand does what the row says
// and turns once more: in the same run that turn scrolls too (or nothing, at the pane's end) and
// no value changes; in a new run it turns the focused list under the pointer, and the pane stays.
void TestDesktopWheel::runOverAFocusedList()
{
    QFETCH(QString, last);
    QFETCH(qint64, afterMs);
    QFETCH(bool, listTurns);

    std::unique_ptr<frmParameta2> window;
    QComboBox *list = nullptr;
    QScrollArea *pane = nullptr;
    QScrollBar *bar = nullptr;
    // A notch scrolls the pane by this much, as far as it goes.
    const int notch = 20 * QApplication::wheelScrollLines();
    int panel = kPanel;
    for (int attempt = 0; attempt < 3; ++attempt) {
        window = std::make_unique<frmParameta2>(m_main.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(m_desktop.settle());
        QVERIFY(m_desktop.activate(*window));
        list = window->findChild<QComboBox *>(QStringLiteral("comboEtcJhOrQz_0"));
        pane = window->findChild<QScrollArea *>();
        QVERIFY(list && pane && list->isEnabled());
        bar = pane->verticalScrollBar();
        QCOMPARE(bar->singleStep() * QApplication::wheelScrollLines(), notch);
        if (bar->maximum() >= notch)
            break;
        // The pane must scroll at least a notch, which a thicker panel leaves it: the window
        // is as high as the work area lets it be, its frame included.
        const QMargins frame = m_desktop.frameOf(quint32(window->winId())).extents;
        const int room = m_desktop.workArea().height() - frame.top() - frame.bottom();
        panel += notch - (pane->widget()->minimumSizeHint().height() - room);
        window.reset();
        QVERIFY2(m_desktop.reservePanel(RealDesktop::Panel::Bottom, panel), qPrintable(m_desktop.failure()));
        const QRect area = m_desktop.workArea();
        QVERIFY(QTest::qWaitFor([&] { return QGuiApplication::primaryScreen()->availableGeometry() == area; }, 10000));
    }
    bar->setValue(0);
    QCoreApplication::processEvents();
    // The run's four notches take the pane this far, and bring the list under the pointer.
    const int total = qMin(4 * notch, bar->maximum());
    const QRect shown = pane->viewport()->rect();
    const QRect at(list->mapTo(pane->viewport(), QPoint(0, 0)), list->size());
    QVERIFY2(total >= notch && at.top() + at.height() / 2 - total >= shown.top() && at.bottom() < shown.bottom(),
             qPrintable(QStringLiteral("list at %1..%2, pane %3 high, range %4, notch %5")
                            .arg(at.top()).arg(at.bottom()).arg(shown.height()).arg(bar->maximum()).arg(notch)));

    // The click opens the list, Escape closes it: it keeps its value and the focus.
    const QString type = list->currentText();
    QVERIFY(m_hand->click(list->mapToGlobal(list->rect().center())));
    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    QVERIFY(m_hand->tap(kEscape));
    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    QVERIFY(list->hasFocus());
    QCOMPARE(list->currentText(), type);

    // The pointer rests above the list, where the run brings the list.
    const QPoint rest = list->mapToGlobal(QPoint(list->width() / 2, list->height() / 2 - total));
    QVERIFY(!list->rect().contains(list->mapFromGlobal(rest)));
    QVERIFY(m_hand->pointTo(rest));
    const QStringList before = values(window.get());
    m_clock += 10000;
    bool listCame = false;
    for (int i = 0; i < 4; ++i) {
        const int from = bar->value();
        // Once the list has come under the pointer, the turns go on over it.
        QWidget *under = QApplication::widgetAt(rest);
        listCame = listCame || under == list || list->isAncestorOf(under);
        QVERIFY(turn(-1, 300));
        // The pane scrolls as far as it goes.
        QCOMPARE(bar->value(), qMin(from + notch, bar->maximum()));
        QCOMPARE(values(window.get()), before);
        QVERIFY(list->hasFocus());
    }
    QVERIFY(listCame);

    // The pane has gone as far as the run took it; what lies under the pointer now.
    QWidget *under = QApplication::widgetAt(rest);
    const bool listUnder = under == list || list->isAncestorOf(under);
    QPoint pointer = rest;
    if (last.startsWith(QLatin1String("move "))) {
        pointer += QPoint(last.mid(5).toInt(), 0);
        QVERIFY(m_hand->pointTo(pointer));
    } else if (last == QLatin1String("Shift") || last == QLatin1String("Ctrl")) {
        QVERIFY(m_hand->tap(last == QLatin1String("Shift") ? kShift : kControl));
    } else if (last == QLatin1String("left")) {
        // Onto the panel below the window, and back: the application sees the pointer leave.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        m_desktop.movePointer(QPoint(rest.x(), screen.bottom() - 2));
        QVERIFY(QTest::qWaitFor([&] { return !pane->viewport()->underMouse(); }, 5000));
        QVERIFY(m_hand->pointTo(pointer));
    }
    const int from = bar->value();
    const int index = list->currentIndex();
    QVERIFY(turn(-1, afterMs));
    if (listTurns) {
        // A new run begun over the focused list turns it (it is under the pointer as long as
        // the run left it there).
        QVERIFY(listUnder);
        QCOMPARE(list->currentIndex(), index + 1);
        QCOMPARE(bar->value(), from);
    } else {
        QCOMPARE(values(window.get()), before);
        QCOMPARE(bar->value(), qMin(from + notch, bar->maximum()));
    }
    QVERIFY(list->hasFocus());
    window->hide();
    // The next row's pointer comes from elsewhere.
    m_clock += 10000;
}

// The parameter window as it opens (at 1024 x 600 its pane scrolls), "6. TYPE" of axis 1
// clicked and closed by Escape, the pointer resting above it: one notch up, which finds the pane
// at its top and moves nothing, then three down 0.3 s apart. The run began over the pane: it
// scrolls the pane, also once the scroll has brought the list under the pointer, and TYPE and
// every other value stay as they were.
void TestDesktopWheel::runFromANotchThatMovesNothing()
{
    auto window = std::make_unique<frmParameta2>(m_main.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(m_desktop.settle());
    QVERIFY(m_desktop.activate(*window));
    auto *list = window->findChild<QComboBox *>(QStringLiteral("comboEtcJhOrQz_0"));
    auto *pane = window->findChild<QScrollArea *>();
    QVERIFY(list && pane && list->isEnabled());
    QScrollBar *bar = pane->verticalScrollBar();
    const int notch = bar->singleStep() * QApplication::wheelScrollLines();
    QVERIFY2(bar->maximum() >= notch, qPrintable(QStringLiteral("the pane scrolls %1").arg(bar->maximum())));
    QCOMPARE(bar->value(), 0);

    const QString type = list->currentText();
    QVERIFY(m_hand->click(list->mapToGlobal(list->rect().center())));
    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    QVERIFY(m_hand->tap(kEscape));
    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    QVERIFY(list->hasFocus());

    // The pointer rests over something that the scroll takes away (not the list, nor what
    // holds it), where one or two notches down bring the list: the third notch, or the fourth,
    // comes over the list.
    const int total = qMin(3 * notch, bar->maximum());
    QPoint rest;
    for (int above = notch; above <= qMin(2 * notch, total) && rest.isNull(); above += 2) {
        const QPoint at = list->mapToGlobal(QPoint(list->width() / 2, list->height() / 2 - above));
        QWidget *there = QApplication::widgetAt(at);
        if (pane->viewport()->rect().contains(pane->viewport()->mapFromGlobal(at)) && there && there != list
            && !there->isAncestorOf(list))
            rest = at;
    }
    QVERIFY(!rest.isNull());
    QVERIFY(m_hand->pointTo(rest));
    const QStringList before = values(window.get());
    m_clock += 10000;

    QVERIFY(turn(1, 300));
    QCOMPARE(bar->value(), 0);
    bool listCame = false;
    for (int i = 0; i < 3; ++i) {
        QWidget *under = QApplication::widgetAt(rest);
        listCame = listCame || under == list || list->isAncestorOf(under);
        QVERIFY(turn(-1, 300));
    }
    QVERIFY(listCame);
    QCOMPARE(bar->value(), total);
    QCOMPARE(values(window.get()), before);
    QCOMPARE(list->currentText(), type);
    QVERIFY(list->hasFocus());
    window->hide();
    m_clock += 10000;
}

int main(int argc, char *argv[])
{
    return RealDesktop::runTests(argc, argv, [](RealDesktop &desktop) { return std::make_unique<TestDesktopWheel>(desktop); });
}

#include "tst_desktopwheel.moc"

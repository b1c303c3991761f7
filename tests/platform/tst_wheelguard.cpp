// The wheel guard's ways (platform/WheelGuard.h), on a small window of plain controls: which
// ways to the focus are the operator's aim, a list's long popup, scroll bars, and the runs of
// turns (on the test's own clock).
#include "platform/WheelGuard.h"
#include "support/MouseWheel.h"
#include "support/X11Keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>

class TestWheelGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberBoxAfter_data();
    void numberBoxAfter();
    void longListPopupScrolls();
    void scrollBars();
    void runKeepsWhatItBegan_data();
    void runKeepsWhatItBegan();
    void runOverTheFocusedControl();
};

namespace {

// A field, a number box with its label's shortcut, and a button.
struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&w);
        field = new QLineEdit;
        auto *label = new QLabel(QStringLiteral("&Number"));
        box = new QSpinBox;
        box->setRange(0, 100);
        box->setValue(50);
        label->setBuddy(box);
        button = new QPushButton(QStringLiteral("Other"));
        for (QWidget *c : std::initializer_list<QWidget *>{field, label, box, button})
            layout->addWidget(c);
        show(&w);
    }

    static void show(QWidget *window)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }

    QWidget w;
    QLineEdit *field;
    QSpinBox *box;
    QPushButton *button;
};

} // namespace

void TestWheelGuard::numberBoxAfter_data()
{
    QTest::addColumn<std::function<void(Window &)>>("focus");
    QTest::addColumn<bool>("takes"); // the number box takes the wheel

    const auto click = [](Window &x) { QTest::mouseClick(x.box->findChild<QLineEdit *>(), Qt::LeftButton); };
    const auto tab = [](Window &x) {
        x.field->setFocus(Qt::OtherFocusReason);
        sendX11Key(x.field, Qt::Key_Tab);
    };
    QTest::newRow("the program's focus") << std::function<void(Window &)>([](Window &x) { x.box->setFocus(); }) << false;
    QTest::newRow("a click") << std::function<void(Window &)>(click) << true;
    QTest::newRow("Tab") << std::function<void(Window &)>(tab) << true;
    QTest::newRow("its label's shortcut")
        << std::function<void(Window &)>([](Window &x) { QTest::keyClick(&x.w, Qt::Key_N, Qt::AltModifier); }) << true;
    // Qt passes the focus on with Tab's reason.
    QTest::newRow("the field before it disabled") << std::function<void(Window &)>([](Window &x) {
        x.field->setFocus();
        x.field->setEnabled(false);
    }) << false;
    QTest::newRow("a click, the window left and back") << std::function<void(Window &)>([click](Window &x) {
        click(x);
        QWidget other;
        Window::show(&other);
        QApplication::setActiveWindow(&x.w);
        QCoreApplication::processEvents();
    }) << true;
    QTest::newRow("Tab, then the program's focus elsewhere and back")
        << std::function<void(Window &)>([tab](Window &x) {
               tab(x);
               x.button->setFocus();
               x.box->setFocus();
           })
        << false;
}

// The number box takes the wheel when the operator gave it the focus, and only then; the
// focus stays where it is.
void TestWheelGuard::numberBoxAfter()
{
    QFETCH(std::function<void(Window &)>, focus);
    QFETCH(bool, takes);

    Window x;
    focus(x);
    QCoreApplication::processEvents();
    QVERIFY(x.box->hasFocus());

    turnWheel(x.box, 1);

    QCOMPARE(x.box->value(), takes ? 51 : 50);
    QVERIFY(x.box->hasFocus());
}

// A list longer than its popup shows scrolls in the popup as the wheel turns; its choice stays.
void TestWheelGuard::longListPopupScrolls()
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *list = new QComboBox;
    for (int i = 0; i < 60; ++i)
        list->addItem(QString::number(i));
    layout->addWidget(list);
    Window::show(&w);
    QTest::mouseClick(list, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(QApplication::activePopupWidget());
    QScrollBar *bar = list->view()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(0);

    turnWheel(list->view()->viewport(), -1);

    QVERIFY(bar->value() > 0);
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(QApplication::activePopupWidget());
    sendX11Key(QApplication::activePopupWidget(), Qt::Key_Escape);
}

// A pane's own scroll bar scrolls it under the pointer; a scroll bar that stands for a value
// is one the operator aims at, like a slider.
void TestWheelGuard::scrollBars()
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *pane = new QScrollArea;
    auto *content = new QWidget;
    content->setMinimumSize(100, 2000);
    pane->setWidget(content);
    pane->setFixedHeight(200);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *value = new QScrollBar(Qt::Horizontal);
    value->setRange(0, 100);
    value->setValue(50);
    layout->addWidget(pane);
    layout->addWidget(value);
    Window::show(&w);

    turnWheel(pane->verticalScrollBar(), -1);
    turnWheel(value, -1);

    QVERIFY(pane->verticalScrollBar()->value() > 0);
    QCOMPARE(value->value(), 50);
}

namespace {

// A pane that scrolls, holding a number box and a list of its own side by side, and a clock for
// the runs that the test sets.
struct Pane
{
    // A notch scrolls the pane by 3 lines of 20 pixels.
    static constexpr int kNotch = 60;
    // Where the pointer rests in the pane's viewport; the box and the list lie a notch below.
    static constexpr int kRest = 50;

    Pane()
    {
        guard = platform::WheelGuard::installed();
        QVERIFY(guard);
        guard->setClock([this] { return now; });
        auto *layout = new QVBoxLayout(&w);
        pane = new QScrollArea;
        auto *content = new QWidget;
        content->setFixedSize(400, 2000);
        box = new QSpinBox(content);
        box->setRange(0, 100);
        box->setValue(50);
        box->setGeometry(10, kRest + kNotch - 5, 120, 24);
        list = new QListWidget(content);
        for (int i = 0; i < 100; ++i)
            list->addItem(QString::number(i));
        list->setGeometry(200, kRest + kNotch - 5, 150, 300);
        pane->setWidget(content);
        pane->setFixedSize(420, 300);
        pane->verticalScrollBar()->setSingleStep(20);
        layout->addWidget(pane);
        Window::show(&w);
        QApplication::setWheelScrollLines(3);
    }
    ~Pane() { guard->setClock({}); }

    // What lies under a point of the pane's viewport.
    QWidget *under(QPoint at) { return w.childAt(pane->viewport()->mapTo(&w, at)); }
    int paneAt() const { return pane->verticalScrollBar()->value(); }
    int listAt() const { return list->verticalScrollBar()->value(); }
    // One notch down at the pointer, `afterMs` after the one before.
    void turn(QPoint at, qint64 afterMs)
    {
        now += afterMs;
        turnWheel(pane->viewport(), -1, at);
    }

    QWidget w;
    QScrollArea *pane;
    QSpinBox *box;
    QListWidget *list;
    platform::WheelGuard *guard = nullptr;
    qint64 now = 100000;
};

} // namespace

void TestWheelGuard::runKeepsWhatItBegan_data()
{
    QTest::addColumn<bool>("overList"); // the list, not the focused box, comes under the pointer
    QTest::addColumn<int>("afterMs");  // the next turn's distance from the first
    // What the hand does between: "" nothing, "move N" the pointer N pixels right within the
    // pane, "Shift" or "Ctrl" pressed and let go, "Escape" typed, "click" a click where the
    // pointer rests, "left" the pointer out of the pane and back, "Leave" the pane told the
    // pointer left it (as when it leaves onto another program's window) and a move back.
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("sameRun");

    QTest::newRow("box, 0.3 s, at rest") << false << 300 << "" << true;
    QTest::newRow("box, 1 s, at rest") << false << 1000 << "" << true;
    QTest::newRow("box, 1.2 s, at rest") << false << 1200 << "" << true;
    QTest::newRow("box, 1.5 s, at rest") << false << 1500 << "" << true;
    QTest::newRow("box, 1.501 s, at rest") << false << 1501 << "" << false;
    QTest::newRow("box, 2 s, at rest") << false << 2000 << "" << false;
    QTest::newRow("box, 0.3 s, the pointer a pixel on") << false << 300 << "move 1" << true;
    QTest::newRow("box, 0.3 s, the pointer 5 pixels on") << false << 300 << "move 5" << true;
    QTest::newRow("box, 1.2 s, the pointer a pixel on") << false << 1200 << "move 1" << true;
    QTest::newRow("box, 2 s, the pointer a pixel on") << false << 2000 << "move 1" << false;
    QTest::newRow("box, 0.3 s, Shift") << false << 300 << "Shift" << true;
    QTest::newRow("box, 0.3 s, Ctrl") << false << 300 << "Ctrl" << true;
    QTest::newRow("box, 0.3 s, a typed key") << false << 300 << "Escape" << false;
    QTest::newRow("box, 0.3 s, a click") << false << 300 << "click" << false;
    QTest::newRow("box, 0.3 s, the pointer out of the pane and back") << false << 300 << "left" << false;
    QTest::newRow("box, 0.3 s, the pane told the pointer left it") << false << 300 << "Leave" << false;
    QTest::newRow("list, 0.3 s, at rest") << true << 300 << "" << true;
    QTest::newRow("list, 1.2 s, the pointer a pixel on") << true << 1200 << "move 1" << true;
    QTest::newRow("list, 0.3 s, Shift") << true << 300 << "Shift" << true;
    QTest::newRow("list, 2 s, at rest") << true << 2000 << "" << false;
    QTest::newRow("list, 0.3 s, the pointer out of the pane and back") << true << 300 << "left" << false;
}

// The box clicked (the operator's aim), the pointer resting a notch above it (or above the list
// beside it) over the pane: the first turn scrolls the pane and brings the box (the list) under
// the pointer. A turn in the same run scrolls the pane on, and neither the box's value nor the
// list's rows move; a turn that begins a new run goes to what lies under the pointer: the
// focused box takes it, the list scrolls itself, and the pane stays.
void TestWheelGuard::runKeepsWhatItBegan()
{
    QFETCH(bool, overList);
    QFETCH(int, afterMs);
    QFETCH(QString, between);
    QFETCH(bool, sameRun);

    Pane x;
    QTest::mouseClick(x.box->findChild<QLineEdit *>(), Qt::LeftButton);
    QVERIFY(x.box->hasFocus());
    QWidget *target = overList ? static_cast<QWidget *>(x.list) : x.box;
    const QPoint rest(target->geometry().center().x(), Pane::kRest);
    QCOMPARE(x.under(rest), x.pane->widget()); // the pane's own content, no control

    x.turn(rest, 0);
    QCOMPARE(x.paneAt(), Pane::kNotch);
    QWidget *under = x.under(rest);
    QVERIFY(under == target || target->isAncestorOf(under));
    QCOMPARE(x.box->value(), 50);

    // The pointer to a point of the window, as the window system reports it to what lies there.
    const auto pointTo = [&x](QPoint inWindow) {
        QWidget *there = x.w.childAt(inWindow);
        QWidget *to = there ? there : &x.w;
        QMouseEvent move(QEvent::MouseMove, QPointF(to->mapFrom(&x.w, inWindow)), QPointF(x.w.mapToGlobal(inWindow)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(to, &move);
    };
    QPoint at = rest;
    if (between.startsWith(QLatin1String("move "))) {
        at += QPoint(between.mid(5).toInt(), 0);
        pointTo(x.pane->viewport()->mapTo(&x.w, at));
    } else if (between == QLatin1String("Shift") || between == QLatin1String("Ctrl")) {
        const Qt::Key key = between == QLatin1String("Shift") ? Qt::Key_Shift : Qt::Key_Control;
        sendX11Key(x.box->findChild<QLineEdit *>(), key);
    } else if (between == QLatin1String("Escape")) {
        sendX11Key(x.box->findChild<QLineEdit *>(), Qt::Key_Escape);
    } else if (between == QLatin1String("click")) {
        // On the box the scroll brought there, which keeps the focus.
        QWidget *on = x.under(rest);
        QTest::mouseClick(on, Qt::LeftButton, {}, on->mapFrom(x.pane->viewport(), rest));
    } else if (between == QLatin1String("left")) {
        // The window's margin beside the pane.
        const QPoint outside = x.pane->geometry().topLeft() - QPoint(2, 0);
        QVERIFY(!x.pane->geometry().contains(outside) && x.w.rect().contains(outside));
        pointTo(outside);
        pointTo(x.pane->viewport()->mapTo(&x.w, rest));
    } else if (between == QLatin1String("Leave")) {
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(x.pane->viewport(), &left);
        pointTo(x.pane->viewport()->mapTo(&x.w, rest));
    }
    QVERIFY(x.box->hasFocus());
    x.turn(at, afterMs);

    if (sameRun) {
        QCOMPARE(x.paneAt(), 2 * Pane::kNotch);
        QCOMPARE(x.box->value(), 50);
        QCOMPARE(x.listAt(), 0);
    } else {
        QCOMPARE(x.paneAt(), Pane::kNotch);
        QCOMPARE(x.box->value(), overList ? 50 : 49);
        QCOMPARE(x.listAt() > 0, overList);
    }
    QVERIFY(x.box->hasFocus());
}

// A run begun over the focused box turns it, turn after turn, and never the pane.
void TestWheelGuard::runOverTheFocusedControl()
{
    Pane x;
    QTest::mouseClick(x.box->findChild<QLineEdit *>(), Qt::LeftButton);
    const QPoint over = x.box->geometry().center();
    for (int i = 1; i <= 3; ++i) {
        x.turn(over, 300);
        QCOMPARE(x.box->value(), 50 - i);
        QCOMPARE(x.paneAt(), 0);
    }
}

QTEST_MAIN(TestWheelGuard)
#include "tst_wheelguard.moc"

// The wheel guard's ways (platform/WheelGuard.h), on a small window of plain controls: which
// ways to the focus are the operator's aim, a list's long popup, scroll bars, and the runs of
// turns (each notch with the time the test gives it, as a device stamps it).
#include "platform/WheelGuard.h"
#include "support/MouseWheel.h"
#include "support/X11Keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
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
    void runFromANotchThatMovesNothing_data();
    void runFromANotchThatMovesNothing();
    void notchesHandledTogether_data();
    void notchesHandledTogether();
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

// A pane that scrolls, holding a number box and a list of its own side by side, a list to choose
// from, a check box and a label, and the device's clock for the notches.
struct Pane
{
    // A notch scrolls the pane by 3 lines of 20 pixels.
    static constexpr int kNotch = 60;
    // Where the pointer rests in the pane's viewport; the box and the list lie a notch below.
    static constexpr int kRest = 50;

    Pane()
    {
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
        choice = new QComboBox(content);
        for (int i = 0; i < 5; ++i)
            choice->addItem(QStringLiteral("choice %1").arg(i));
        choice->setCurrentIndex(2);
        choice->setGeometry(10, 1000, 120, 24);
        check = new QCheckBox(QStringLiteral("Check"), content);
        check->setGeometry(10, 1100, 120, 24);
        spot = new QLabel(QStringLiteral("Note"), content);
        spot->setGeometry(10, 1200, 120, 20);
        pane->setWidget(content);
        pane->setFixedSize(420, 300);
        pane->verticalScrollBar()->setSingleStep(20);
        layout->addWidget(pane);
        Window::show(&w);
        QApplication::setWheelScrollLines(3);
    }

    // What lies under a point of the pane's viewport.
    QWidget *under(QPoint at) { return w.childAt(pane->viewport()->mapTo(&w, at)); }
    int paneAt() const { return pane->verticalScrollBar()->value(); }
    int listAt() const { return list->verticalScrollBar()->value(); }
    // One notch down at the pointer, `afterMs` after the one before by the device's clock, and
    // handled at once.
    void turn(QPoint at, qint64 afterMs, QPoint angle = QPoint(0, -120), Qt::KeyboardModifiers held = {})
    {
        queue(at, afterMs, angle, held);
        QCoreApplication::processEvents();
    }
    // The same, left for the application to take in with whatever comes after it.
    void queue(QPoint at, qint64 afterMs, QPoint angle = QPoint(0, -120), Qt::KeyboardModifiers held = {})
    {
        now += quint64(afterMs);
        queueNotch(pane->viewport(), at, Notch{angle, now, held});
    }
    // Every value the wheel or a click could change, and where the pane and the list stand.
    QStringList values() const
    {
        return {QString::number(paneAt()), QString::number(listAt()), QString::number(list->currentRow()),
                QString::number(box->value()), choice->currentText(), QString::number(check->checkState())};
    }

    QWidget w;
    QScrollArea *pane;
    QSpinBox *box;
    QListWidget *list;
    QComboBox *choice;
    QCheckBox *check;
    QLabel *spot;
    quint64 now = 100000;
};

// A modifier key as the window system delivers it to the focused control: pressed, or let go.
void sendModifier(QEvent::Type type, Qt::Key key)
{
    QWidget *to = QApplication::focusWidget();
    QVERIFY(to);
    QKeyEvent event(type, key, type == QEvent::KeyPress ? Qt::NoModifier : Qt::KeyboardModifiers());
    QApplication::sendEvent(to, &event);
}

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
    QTest::newRow("box, 0.3 s, Alt") << false << 300 << "Alt" << true;
    QTest::newRow("box, 0.3 s, AltGr") << false << 300 << "AltGr" << true;
    QTest::newRow("box, 0.3 s, Super") << false << 300 << "Super" << true;
    QTest::newRow("box, 0.3 s, Meta") << false << 300 << "Meta" << true;
    QTest::newRow("box, 0.3 s, Alt held") << false << 300 << "Alt held" << true;
    QTest::newRow("box, 0.3 s, Super held") << false << 300 << "Super held" << true;
    QTest::newRow("box, 2 s, Alt held") << false << 2000 << "Alt held" << false;
    QTest::newRow("box, 0.3 s, a typed key") << false << 300 << "Escape" << false;
    QTest::newRow("box, 0.3 s, a click") << false << 300 << "click" << false;
    QTest::newRow("box, 0.3 s, the pointer out of the pane and back") << false << 300 << "left" << false;
    QTest::newRow("box, 0.3 s, the pane told the pointer left it") << false << 300 << "Leave" << false;
    QTest::newRow("list, 0.3 s, at rest") << true << 300 << "" << true;
    QTest::newRow("list, 1.2 s, the pointer a pixel on") << true << 1200 << "move 1" << true;
    QTest::newRow("list, 0.3 s, Shift") << true << 300 << "Shift" << true;
    QTest::newRow("list, 0.3 s, Alt held") << true << 300 << "Alt held" << true;
    QTest::newRow("list, 0.3 s, Super") << true << 300 << "Super" << true;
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
    const QHash<QString, Qt::Key> modifiers{{QStringLiteral("Alt"), Qt::Key_Alt},
                                            {QStringLiteral("AltGr"), Qt::Key_AltGr},
                                            {QStringLiteral("Super"), Qt::Key_Super_L},
                                            {QStringLiteral("Meta"), Qt::Key_Meta}};
    Qt::KeyboardModifiers held;
    const QString key = QString(between).remove(QStringLiteral(" held"));
    if (modifiers.contains(key) && between.endsWith(QLatin1String(" held"))) {
        // Pressed before the turn, held through it, let go after it.
        sendModifier(QEvent::KeyPress, modifiers.value(key));
        held = key == QLatin1String("Alt") ? Qt::AltModifier : Qt::MetaModifier;
    } else if (modifiers.contains(key)) {
        sendX11Key(x.box->findChild<QLineEdit *>(), modifiers.value(key));
    } else if (between.startsWith(QLatin1String("move "))) {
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
    x.turn(at, afterMs, QPoint(0, -120), held);
    if (held)
        sendModifier(QEvent::KeyRelease, modifiers.value(key));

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

void TestWheelGuard::runFromANotchThatMovesNothing_data()
{
    QTest::addColumn<QString>("target"); // the focused control the run brings under the pointer
    QTest::addColumn<QString>("first");  // "up at the top", "down at the bottom", "across"
    QTest::addColumn<QString>("hand");   // "", "Alt held", "Super pressed and let go", "late"
    for (const char *target : {"number box", "list", "check box"}) {
        for (const char *first : {"up at the top", "down at the bottom", "across"}) {
            for (const char *hand : {"", "Alt held", "Super pressed and let go", "late"}) {
                QTest::addRow("%s, a notch %s%s%s", target, first, *hand ? ", " : "", hand)
                    << QString::fromLatin1(target) << QString::fromLatin1(first) << QString::fromLatin1(hand);
            }
        }
    }
}

// The pointer rests on a label in the pane, a notch from the focused control the operator
// clicked. The run's first notch moves nothing: the pane is at its end that way, or the notch
// goes across a pane that scrolls only down. Three notches the other way follow, 0.3 s apart by
// the device (a modifier pressed meanwhile; or all three handled together, late, as a busy
// program takes them in). The run began over the pane: it scrolls the pane three notches,
// bringing the control under the pointer and past it, and no value changes.
void TestWheelGuard::runFromANotchThatMovesNothing()
{
    QFETCH(QString, target);
    QFETCH(QString, first);
    QFETCH(QString, hand);

    Pane x;
    QWidget *control = target == QLatin1String("number box") ? static_cast<QWidget *>(x.box)
                       : target == QLatin1String("list")     ? static_cast<QWidget *>(x.choice)
                                                               : static_cast<QWidget *>(x.check);
    QScrollBar *bar = x.pane->verticalScrollBar();
    const bool fromBottom = first == QLatin1String("down at the bottom");
    const int start = fromBottom ? bar->maximum() : 0;
    // The notches after the first scroll the other way: down the content from the top.
    const int way = fromBottom ? -1 : 1;
    bar->setValue(start);
    // The label under the pointer; the control where the second notch brings it, clear of the
    // box and the list.
    const QPoint rest(60, Pane::kRest);
    x.spot->move(10, start + Pane::kRest - 10);
    control->move(10, start + Pane::kRest + way * Pane::kNotch - 12);
    x.box->move(10, control == x.box ? x.box->y() : start + Pane::kRest + way * 4 * Pane::kNotch);
    x.list->move(200, start + (fromBottom ? -600 : 600));
    QCoreApplication::processEvents();
    QCOMPARE(x.under(rest), x.spot);

    // The operator's click: a list's popup closed again with Escape.
    QWidget *clicked = control == x.box ? x.box->findChild<QLineEdit *>() : control;
    QTest::mouseClick(clicked, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (QWidget *popup = QApplication::activePopupWidget())
        sendX11Key(popup, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY2(control->hasFocus(), QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    QStringList expected = x.values();

    const QPoint firstAngle = first == QLatin1String("across") ? QPoint(-120, 0) : QPoint(0, -120 * -way);
    x.turn(rest, 10000, firstAngle);
    QCOMPARE(x.values(), expected); // nothing moved

    Qt::KeyboardModifiers held;
    if (hand == QLatin1String("Alt held")) {
        sendModifier(QEvent::KeyPress, Qt::Key_Alt);
        held = Qt::AltModifier;
    }
    bool came = false;
    for (int n = 0; n < 3; ++n) {
        if (hand == QLatin1String("Super pressed and let go") && n == 1)
            sendX11Key(QApplication::focusWidget(), Qt::Key_Super_L);
        if (hand == QLatin1String("late")) {
            x.queue(rest, 300, QPoint(0, 120 * -way), held);
            continue;
        }
        x.turn(rest, 300, QPoint(0, 120 * -way), held);
        QWidget *under = x.under(rest);
        came = came || under == control || control->isAncestorOf(under);
    }
    if (hand == QLatin1String("late")) {
        QCoreApplication::processEvents();
        came = true; // each notch is handled over what the one before brought there
    }
    if (held)
        sendModifier(QEvent::KeyRelease, Qt::Key_Alt);
    QVERIFY(came);

    expected[0] = QString::number(start + way * 3 * Pane::kNotch);
    QCOMPARE(x.values(), expected);
    QVERIFY(control->hasFocus());
}

void TestWheelGuard::notchesHandledTogether_data()
{
    QTest::addColumn<quint64>("firstAt"); // the device's time of the first notch
    QTest::addColumn<quint64>("nextAt");  // of the second
    QTest::addColumn<bool>("sameRun");
    QTest::newRow("0.3 s apart") << quint64(100000) << quint64(100300) << true;
    QTest::newRow("1.5 s apart") << quint64(100000) << quint64(101500) << true;
    QTest::newRow("1.501 s apart") << quint64(100000) << quint64(101501) << false;
    QTest::newRow("2 s apart") << quint64(100000) << quint64(102000) << false;
    // X counts milliseconds in 32 bits.
    QTest::newRow("0.3 s apart, across the X clock's wrap") << quint64(0xFFFFFF00) << quint64(0x2C) << true;
    QTest::newRow("2 s apart, across the X clock's wrap") << quint64(0xFFFFFF00) << quint64(0x6D0) << false;
    QTest::newRow("the time going back") << quint64(100000) << quint64(99990) << false;
}

// The box clicked, the pointer a notch above it: two notches the program takes in together,
// late (it was busy while the hand turned them). Whether they are one run goes by the times
// the device gave them, not by when they were handled: in one run the second scrolls the pane
// on over the box the first brought there; in two it turns the box.
void TestWheelGuard::notchesHandledTogether()
{
    QFETCH(quint64, firstAt);
    QFETCH(quint64, nextAt);
    QFETCH(bool, sameRun);

    Pane x;
    QTest::mouseClick(x.box->findChild<QLineEdit *>(), Qt::LeftButton);
    const QPoint rest(x.box->geometry().center().x(), Pane::kRest);
    x.now = firstAt;
    x.queue(rest, 0);
    x.now = nextAt;
    x.queue(rest, 0);
    QCoreApplication::processEvents();

    QCOMPARE(x.paneAt(), sameRun ? 2 * Pane::kNotch : Pane::kNotch);
    QCOMPARE(x.box->value(), sameRun ? 50 : 49);
    QVERIFY(x.box->hasFocus());
}

QTEST_MAIN(TestWheelGuard)
#include "tst_wheelguard.moc"

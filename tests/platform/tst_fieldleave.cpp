// A control's check on leaving it, by every way its focus can go: it runs when the operator
// moves on within the window, not while another window, a box or a popup holds the focus, and
// it runs when the focus then moves on from the control.
#include "platform/FieldLeave.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QtTest>

class TestFieldLeave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkRunsOnlyOnLeaving_data();
    void checkRunsOnlyOnLeaving();
};

namespace {

// A field and a list, each checked on leaving, and a second field to move on to.
struct Window : QObject
{
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);
    QComboBox *list = new QComboBox(&window);
    QLineEdit *next = new QLineEdit(&window);
    QStringList checked;
    int focusOuts = 0; // the focus the two have lost, for whatever reason

    Window()
    {
        list->addItems({QStringLiteral("a"), QStringLiteral("b")});
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(field), static_cast<QWidget *>(list), static_cast<QWidget *>(next)})
            layout->addWidget(w);
        platform::onLeaving(field, [this] { checked << QStringLiteral("field"); });
        platform::onLeaving(list, [this] { checked << QStringLiteral("list"); });
        field->installEventFilter(this);
        list->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        focusOuts += event->type() == QEvent::FocusOut;
        return false;
    }
};

bool activate(QWidget &w)
{
    w.activateWindow();
    return QTest::qWaitFor([&] { return w.isActiveWindow(); }, 5000);
}

} // namespace

void TestFieldLeave::checkRunsOnlyOnLeaving_data()
{
    QTest::addColumn<QString>("from");  // the control focused first
    QTest::addColumn<QString>("way");   // how the focus goes
    QTest::addColumn<bool>("leaves");   // the check runs then
    QTest::newRow("field: Tab") << "field" << "tab" << true;
    QTest::newRow("field: a click on another field") << "field" << "click" << true;
    QTest::newRow("field: the program's setFocus (Enter moving on)") << "field" << "program" << true;
    QTest::newRow("field: another window made active") << "field" << "other window" << false;
    QTest::newRow("field: a box over the window") << "field" << "box" << false;
    QTest::newRow("field: its context menu") << "field" << "menu" << false;
    QTest::newRow("list: Tab") << "list" << "tab" << true;
    QTest::newRow("list: its own drop-down") << "list" << "drop-down" << false;
    QTest::newRow("list: another window made active") << "list" << "other window" << false;
}

void TestFieldLeave::checkRunsOnlyOnLeaving()
{
    QFETCH(QString, from);
    QFETCH(QString, way);
    QFETCH(bool, leaves);
    Window w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(activate(w.window));
    QWidget *control = from == QLatin1String("field") ? static_cast<QWidget *>(w.field) : w.list;
    control->setFocus(Qt::MouseFocusReason);
    QVERIFY(control->hasFocus());
    w.checked.clear();
    w.focusOuts = 0;

    QWidget other;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("box"), QStringLiteral("a box"), QMessageBox::Ok, &w.window);
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    if (way == QLatin1String("tab")) {
        QTest::keyClick(control, Qt::Key_Tab);
    } else if (way == QLatin1String("click")) {
        QTest::mouseClick(w.next, Qt::LeftButton);
    } else if (way == QLatin1String("program")) {
        w.next->setFocus();
    } else if (way == QLatin1String("other window")) {
        other.show();
        QVERIFY(activate(other));
    } else if (way == QLatin1String("box")) {
        box.open();
        QVERIFY(activate(box));
    } else if (way == QLatin1String("menu")) {
        menu.popup(control->mapToGlobal(QPoint(2, 2)));
        QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
    } else if (way == QLatin1String("drop-down")) {
        w.list->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    }
    QVERIFY(w.focusOuts > 0);
    QCOMPARE(w.checked, leaves ? QStringList{from} : QStringList());
    if (leaves)
        return;

    // Back in the window the control has the focus again, unchecked; moving on checks it once.
    if (way == QLatin1String("other window")) {
        other.hide();
        QVERIFY(activate(w.window));
    } else if (way == QLatin1String("box")) {
        box.done(QMessageBox::Ok);
        QVERIFY(activate(w.window));
    } else if (way == QLatin1String("menu")) {
        menu.close();
    } else if (way == QLatin1String("drop-down")) {
        w.list->hidePopup();
    }
    QTRY_VERIFY(control->hasFocus());
    QCOMPARE(w.checked, QStringList());
    QTest::mouseClick(w.next, Qt::LeftButton);
    QCOMPARE(w.checked, QStringList{from});
}

QTEST_MAIN(TestFieldLeave)
#include "tst_fieldleave.moc"

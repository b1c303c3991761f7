// The gate every road out of a window passes: the control being edited is left as a move within
// the window leaves it, whether the window is the active one or not; a refusal that changed what
// the control shows keeps the window, a check that only says again what it showed does not.
#include "platform/Beep.h"
#include "platform/CloseGate.h"
#include "platform/FieldLeave.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

namespace {

// A window with two fields; the first takes digits on leaving and empties anything else with a
// beep, as the parameter window's range check does.
struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&w);
        layout->addWidget(field);
        layout->addWidget(other);
        platform::onLeaving(field, [this] {
            ++checks;
            bool number = false;
            field->text().toInt(&number);
            if (!number) {
                if (!field->text().isEmpty())
                    field->clear();
                platform::beep();
            }
        });
        w.show();
    }
    QWidget w;
    QLineEdit *field = new QLineEdit;
    QLineEdit *other = new QLineEdit;
    int checks = 0;
};

} // namespace

class TestCloseGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leavesTheOpenEdit_data();
    void leavesTheOpenEdit();
    void aWindowsOwnLeaverStandsIn();
};

void TestCloseGate::leavesTheOpenEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("active");  // the window active, else another one
    QTest::addColumn<bool>("left");    // the gate's answer: the window may go
    QTest::addColumn<QString>("shown"); // the field afterwards

    QTest::newRow("taken, active") << "45" << true << true << "45";
    QTest::newRow("taken, another window active") << "45" << false << true << "45";
    QTest::newRow("refused, active") << "4x" << true << false << "";
    QTest::newRow("refused, another window active") << "4x" << false << false << "";
}

void TestCloseGate::leavesTheOpenEdit()
{
    QFETCH(QString, typed);
    QFETCH(bool, active);
    QFETCH(bool, left);
    QFETCH(QString, shown);

    Window win;
    QVERIFY(QTest::qWaitForWindowExposed(&win.w));
    win.w.activateWindow();
    QTRY_VERIFY(win.w.isActiveWindow());
    win.field->setFocus(Qt::TabFocusReason);
    win.field->setText(typed);
    QWidget elsewhere;
    if (!active) {
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_VERIFY(elsewhere.isActiveWindow());
        QCOMPARE(win.checks, 0); // a window switch is no leaving
    }
    const int beeps = platform::beepCount();

    QCOMPARE(platform::openEditLeft(win.w), left);
    QCOMPARE(win.checks, 1);
    QCOMPARE(win.field->text(), shown);
    QCOMPARE(platform::beepCount() - beeps, left ? 0 : 1);
    // The field is the window's focus again, for the operator's next key or return.
    QCOMPARE(win.w.focusWidget(), win.field);
    if (active)
        QVERIFY(win.field->hasFocus());

    // A second road out finds nothing new: the emptied field is told again, and the window goes.
    QVERIFY(platform::openEditLeft(win.w));
    QCOMPARE(win.checks, 2);
}

void TestCloseGate::aWindowsOwnLeaverStandsIn()
{
    Window win;
    QVERIFY(QTest::qWaitForWindowExposed(&win.w));
    win.field->setFocus(Qt::TabFocusReason);
    win.field->setText(QStringLiteral("4x"));
    int asked = 0;
    bool answer = false;
    platform::setEditLeaver(win.w, [&] {
        ++asked;
        return answer;
    });
    QCOMPARE(platform::openEditLeft(win.w), false);
    answer = true;
    QCOMPARE(platform::openEditLeft(win.w), true);
    QCOMPARE(asked, 2);
    QCOMPARE(win.checks, 0); // the window's own leaving decides alone
}

QTEST_MAIN(TestCloseGate)
#include "tst_closegate.moc"

// A field's check on leaving it, on a real X server with a window manager: the field is clicked
// with the pointer from the X server's test extension, and then another program's window made
// active through the window manager, or a box put over the window, takes the activation away:
// the field keeps what it shows, without a beep. Back in the window, Tab pressed on the keyboard
// moves the focus on, and only then is the value out of its range emptied with a beep.
#include "app/frmMain.h"
#include "editors/frmDevice.h"
#include "editors/frmParameta2.h"
#include "platform/Beep.h"
#include "support/RealDesktop.h"
#include "support/DesktopHand.h"
#include "support/TestEnv.h"
#include "support/StartedMainWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>
#include <memory>

class TestDesktopFieldLeave : public QObject
{
    Q_OBJECT

public:
    explicit TestDesktopFieldLeave(RealDesktop &desktop) : m_desktop(desktop) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void windowSwitchClearsNothing_data();
    void windowSwitchClearsNothing();

private:
    RealDesktop &m_desktop;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<DesktopHand> m_hand;
};

namespace {
constexpr quint32 kTab = 0xff09;
} // namespace

void TestDesktopFieldLeave::initTestCase()
{
    m_env = std::make_unique<TestEnv>();
    QVERIFY2(m_desktop.reservePanel(RealDesktop::Panel::Bottom, 30), qPrintable(m_desktop.failure()));
    m_main = startedMainWindow(2, 0);
    QVERIFY(m_main);
    m_hand = std::make_unique<DesktopHand>(m_desktop);
}

void TestDesktopFieldLeave::cleanupTestCase()
{
    m_hand.reset();
    m_main.reset();
    m_env.reset();
}

void TestDesktopFieldLeave::windowSwitchClearsNothing_data()
{
    QTest::addColumn<bool>("calculator"); // the field is the stroke calculator's, else the parameter window's
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");    // a value out of the field's range
    QTest::addColumn<QString>("away");    // "program": another program's window; "box": a box over it

    QTest::newRow("OFFSET 0 as read from a controller, another program's window")
        << false << "txtHomeOffset_0" << "0" << "program";
    QTest::newRow("VEL 61, a box over the window") << false << "txtHomeVel_1" << "61" << "box";
    QTest::newRow("the stroke calculator's stroke 501, another program's window")
        << true << "txtStrokeTyo" << "501" << "program";
}

void TestDesktopFieldLeave::windowSwitchClearsNothing()
{
    QFETCH(bool, calculator);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, away);

    auto parameters = std::make_unique<frmParameta2>(m_main.get());
    parameters->show();
    QVERIFY(QTest::qWaitForWindowExposed(parameters.get()));
    std::unique_ptr<frmDevice> strokes;
    QWidget *window = parameters.get();
    if (calculator) {
        strokes = std::make_unique<frmDevice>(parameters.get());
        strokes->show();
        QVERIFY(QTest::qWaitForWindowExposed(strokes.get()));
        window = strokes.get();
    }
    QVERIFY(m_desktop.settle());
    QVERIFY(m_desktop.activate(*window));
    auto *box = window->findChild<QLineEdit *>(field);
    QVERIFY(box && box->isVisible() && box->isEnabled());
    box->setText(text);

    // The operator clicks into the field.
    QVERIFY(m_hand->click(box->mapToGlobal(box->rect().center())));
    QTRY_VERIFY(box->hasFocus());
    const int beeps = platform::beepCount();

    // The window loses its activation: the field keeps its value, without a sound.
    QMessageBox over(QMessageBox::Warning, QStringLiteral("box"), QStringLiteral("a box over the window"),
                     QMessageBox::Ok, window);
    if (away == QLatin1String("program")) {
        m_desktop.showOtherWindow();
    } else {
        over.open();
    }
    QVERIFY(QTest::qWaitFor([&] { return !window->isActiveWindow(); }, 10000));
    QCoreApplication::processEvents();
    QCOMPARE(box->text(), text);
    QCOMPARE(platform::beepCount(), beeps);

    // Back in the window the field has the focus with its value; Tab moves on and checks it.
    if (away == QLatin1String("program"))
        m_desktop.closeOtherWindow();
    else
        over.done(QMessageBox::Ok);
    QVERIFY(m_desktop.activate(*window));
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->text(), text);
    QCOMPARE(platform::beepCount(), beeps);
    QVERIFY(m_hand->tap(kTab));
    QTRY_VERIFY(!box->hasFocus());
    QCOMPARE(box->text(), QString());
    QCOMPARE(platform::beepCount(), beeps + 1);
}

int main(int argc, char *argv[])
{
    return RealDesktop::runTests(argc, argv, [](RealDesktop &desktop) { return std::make_unique<TestDesktopFieldLeave>(desktop); });
}

#include "tst_desktopfieldleave.moc"

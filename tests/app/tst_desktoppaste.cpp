// The middle button's paste of the X selection on a real X server with a window manager, at
// 1024 x 768: the keys, the pointer and its buttons come from the X server's test extension as
// from a hand (support/RealDesktop), and the selection is the test's own, set as any program
// sets it. A text pasted into a grid cell's editor or a numeric field, by the middle button or
// by any key that pastes, is kept as typing keeps it, or refused whole with a beep; an edited
// cell left for another cell with a value it cannot take says so in one box, and one left by a
// toolbar command says so before the command would start, which then does not run.
#include "app/frmMain.h"
#include "support/AxisUseSet.h"
#include "core/AppSettings.h"
#include "core/MainForm.h"
#include "core/Messages.h"
#include "editors/frmGrp.h"
#include "platform/Beep.h"
#include "platform/FixedGrid.h"
#include "positions/PosiEditor.h"
#include "positions/PosiFileCommands.h"
#include "positions/PosiGridText.h"
#include "tables/DevSetting.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"
#include "support/RealDesktop.h"
#include "support/DesktopHand.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>
#include <memory>

class TestDesktopPaste : public QObject
{
    Q_OBJECT

public:
    explicit TestDesktopPaste(RealDesktop &desktop) : m_desktop(desktop) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void middleButtonPastesAsTyping_data();
    void middleButtonPastesAsTyping();
    void everyPasteKeyPastesWhatItInserts_data();
    void everyPasteKeyPastesWhatItInserts();
    void leavingACellWithARefusedValueSaysSo_data();
    void leavingACellWithARefusedValueSaysSo();

private:
    // The VEL cell of axis 1 at position 1 edited from the keyboard: its editor, holding `typed`.
    QLineEdit *editCell(quint32 keysym, const QString &typed);
    QPoint cellOnScreen(int row, int col) const;
    // The field a paste goes into, holding 1: the VEL cell of axis 1 at position 1 after the key 1
    // ("grid"), or the start number of group 4 in `group` ("group"), given the focus first where
    // `focused` (as a key's paste needs it). `line` is null where there is none.
    void openField(const QString &field, bool focused, std::unique_ptr<frmGrp> &group, QLineEdit *&line);
    // After the paste: a grid cell is left with Escape as it was, and no box was shown.
    void leaveField(const QString &field);

    RealDesktop &m_desktop;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<DesktopHand> m_hand;
};

void TestDesktopPaste::openField(const QString &field, bool focused, std::unique_ptr<frmGrp> &group, QLineEdit *&line)
{
    line = nullptr;
    if (field == QLatin1String("grid")) {
        line = editCell(0x31, QStringLiteral("1"));
        return;
    }
    group = std::make_unique<frmGrp>(m_main.get());
    group->show();
    QVERIFY(QTest::qWaitForWindowExposed(group.get()));
    QVERIFY(m_desktop.settle());
    QVERIFY(m_desktop.activate(*group));
    line = group->findChild<QLineEdit *>(QStringLiteral("txtGrpStartNo_3"));
    if (focused)
        line->setFocus(Qt::MouseFocusReason);
    line->setText(QStringLiteral("1"));
}

void TestDesktopPaste::leaveField(const QString &field)
{
    if (field == QLatin1String("grid")) {
        QVERIFY(m_hand->tap(0xff1b)); // Escape: the cell as it was
        QCOMPARE(m_main->flgdData()->text(2, 1), QStringLiteral("30"));
    }
    QCOMPARE(m_env->dialogs().prompts(), QStringList());
}

QPoint TestDesktopPaste::cellOnScreen(int row, int col) const
{
    QTableWidget *body = m_main->flgdData()->body();
    return body->viewport()->mapToGlobal(body->visualRect(body->model()->index(row - 2, col)).center());
}

QLineEdit *TestDesktopPaste::editCell(quint32 keysym, const QString &typed)
{
    platform::FixedGrid &g = *m_main->flgdData();
    g.setCursor(2, 1);
    g.body()->setFocus(Qt::MouseFocusReason);
    if (!m_hand->tap(keysym))
        return nullptr;
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && editor->parent() == g.body()->viewport() && editor->text() == typed ? editor : nullptr;
}

void TestDesktopPaste::initTestCase()
{
    m_env = std::make_unique<TestEnv>();
    gLanguage = 2;
    gLangOffset = core::settings::languageOffsetFor(2);
    testsupport::setAxisUse(15);
    m_main = std::make_unique<frmMain>();
    positions::attachPosiEditing(*m_main);
    tables::resetPosiImage();
    InitPosiData();
    gPosiNoDefFrom = gPosiNoFrom = 1;
    gPosiNoDefTo = gPosiNoTo = 4;
    QzDataHyoji_3();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    QVERIFY(m_desktop.settle());
    m_hand = std::make_unique<DesktopHand>(m_desktop);
}

void TestDesktopPaste::cleanupTestCase()
{
    m_hand.reset();
    m_main.reset();
    m_env.reset();
}

void TestDesktopPaste::init()
{
    m_env->dialogs().clear();
    QzDataHyoji_3();
    QVERIFY(m_desktop.activate(*m_main));
}

void TestDesktopPaste::middleButtonPastesAsTyping_data()
{
    QTest::addColumn<QString>("field"); // "grid": VEL of axis 1 after the key 1; "group": a box holding 1
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("beeps");

    QTest::newRow("grid cell: x after a typed 1") << "grid" << "x" << "1" << 1;
    QTest::newRow("grid cell: 5 after a typed 1") << "grid" << "5" << "15" << 0;
    QTest::newRow("grid cell: 23 after a typed 1, too long") << "grid" << "23" << "1" << 1;
    QTest::newRow("group box: -3 after 1") << "group" << "-3" << "1" << 1;
    QTest::newRow("group box: 2 after 1") << "group" << "2" << "12" << 0;
}

void TestDesktopPaste::middleButtonPastesAsTyping()
{
    QFETCH(QString, field);
    QFETCH(QString, selection);
    QFETCH(QString, kept);
    QFETCH(int, beeps);

    std::unique_ptr<frmGrp> group;
    QLineEdit *line = nullptr;
    openField(field, false, group, line);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(line);
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    QGuiApplication::clipboard()->setText(selection, QClipboard::Selection);

    // The middle button behind the text, where X pastes the selection.
    const int before = platform::beepCount();
    QVERIFY(m_hand->click(line->mapToGlobal(QPoint(line->width() - 4, line->height() / 2)), 2));
    QCoreApplication::processEvents();
    QCOMPARE(line->text(), kept);
    QCOMPARE(platform::beepCount() - before, beeps);
    leaveField(field);
}

namespace {

constexpr quint32 kControl = 0xffe3;
constexpr quint32 kShift = 0xffe1;
constexpr quint32 kInsert = 0xff63;
constexpr quint32 kV = 0x76;
constexpr quint32 kF18 = 0xffcf; // the Paste key of a Sun keyboard

} // namespace

void TestDesktopPaste::everyPasteKeyPastesWhatItInserts_data()
{
    QTest::addColumn<QString>("field"); // as above
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("kept"); // what typing the text the key pastes keeps, or as it was
    QTest::addColumn<int>("beeps");

    // Each key pastes one of the two (the X selection only for Ctrl+Shift+Insert), and that text
    // is judged: the other, which the field would refuse or take, plays no part.
    for (const QString &field : {QStringLiteral("grid"), QStringLiteral("group")}) {
        const QString x = field == QLatin1String("grid") ? QStringLiteral("x") : QStringLiteral("-3");
        const QString digit = field == QLatin1String("grid") ? QStringLiteral("5") : QStringLiteral("2");
        const QString taken = QStringLiteral("1") + digit;
        for (const QString &key : {QStringLiteral("Ctrl+V"), QStringLiteral("Shift+Insert"), QStringLiteral("F18")}) {
            QTest::addRow("%s, %s: the clipboard's digit", qPrintable(field), qPrintable(key))
                << field << key << digit << x << taken << 0;
            QTest::addRow("%s, %s: the clipboard's refused text", qPrintable(field), qPrintable(key))
                << field << key << x << digit << "1" << 1;
        }
        QTest::addRow("%s, Ctrl+Shift+Insert: the selection's digit", qPrintable(field))
            << field << "Ctrl+Shift+Insert" << x << digit << taken << 0;
        QTest::addRow("%s, Ctrl+Shift+Insert: the selection's refused text", qPrintable(field))
            << field << "Ctrl+Shift+Insert" << digit << x << "1" << 1;
    }
}

// Every key that pastes on this desktop, with the clipboard and the X selection holding
// different texts: the field keeps what typing the text that key pastes keeps, or refuses it
// whole with one beep, and the other text plays no part.
void TestDesktopPaste::everyPasteKeyPastesWhatItInserts()
{
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, clipboard);
    QFETCH(QString, selection);
    QFETCH(QString, kept);
    QFETCH(int, beeps);

    std::unique_ptr<frmGrp> group;
    QLineEdit *line = nullptr;
    openField(field, true, group, line);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(line && line->hasFocus());
    QGuiApplication::clipboard()->setText(clipboard, QClipboard::Clipboard);
    QGuiApplication::clipboard()->setText(selection, QClipboard::Selection);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), clipboard);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), selection);

    const int before = platform::beepCount();
    bool tapped = false;
    if (key == QLatin1String("Ctrl+V"))
        tapped = m_hand->tap(kV, {kControl});
    else if (key == QLatin1String("Shift+Insert"))
        tapped = m_hand->tap(kInsert, {kShift});
    else if (key == QLatin1String("Ctrl+Shift+Insert"))
        tapped = m_hand->tap(kInsert, {kControl, kShift});
    else
        tapped = m_hand->tap(kF18);
    QVERIFY(tapped);
    QCoreApplication::processEvents();
    QCOMPARE(line->text(), kept);
    QCOMPARE(platform::beepCount() - before, beeps);
    leaveField(field);
}

void TestDesktopPaste::leavingACellWithARefusedValueSaysSo_data()
{
    QTest::addColumn<QString>("leave"); // what the hand clicks
    QTest::addRow("another cell") << "cell";
    QTest::addRow("the toolbar's Save") << "tbSave";
    QTest::addRow("the toolbar's Open") << "tbOpen";
    QTest::addRow("the button Save As, which takes the focus") << "cmdPosiSaveFile";
}

// VEL 0 typed into a cell, and the hand clicks elsewhere: the cell keeps its value and one box
// names the cell, the text and what the column takes, before anything the click would start (a
// command does not run: no file dialog).
void TestDesktopPaste::leavingACellWithARefusedValueSaysSo()
{
    QFETCH(QString, leave);
    positions::registerPosiFileCommands();
    AllCMD_Yuko();
    SetEditCmdState();
    QVERIFY(editCell(0x30, QStringLiteral("0")));
    m_env->dialogs().answer(platform::IdOk);
    QPoint at = cellOnScreen(3, 1);
    if (leave.startsWith(QLatin1String("tb"))) {
        QWidget *button = m_main->tbToolBar()->widgetForAction(m_main->action(leave));
        at = button->mapToGlobal(button->rect().center());
    } else if (leave.startsWith(QLatin1String("cmd"))) {
        auto *button = m_main->findChild<QPushButton *>(leave);
        at = button->mapToGlobal(button->rect().center());
    }
    ModalDriver windows; // a window the command would open (Save As asks the range first)
    QVERIFY(m_hand->click(at, 1));
    QVERIFY(QTest::qWaitFor([&] { return !m_env->dialogs().prompts().isEmpty(); }, 5000));
    QCoreApplication::processEvents();
    QCOMPARE(m_env->dialogs().prompts(),
             QStringList{LoadResText(3060) + QStringLiteral("\r\nNo.1  VEL1  \"0\"\r\n")
                         + QStringLiteral("VEL1 takes a whole number from 1 to 60.")});
    QCOMPARE(m_env->dialogs().fileRequests().size(), 0);
    QCOMPARE(windows.shown(), QStringList());
    QCOMPARE(m_main->flgdData()->text(2, 1), QStringLiteral("30"));
    if (leave == QLatin1String("cell"))
        QCOMPARE(m_main->flgdData()->row(), 3);
    QCOMPARE(m_env->dialogs().unexpected(), QStringList());
}

int main(int argc, char *argv[])
{
    return RealDesktop::runTests(argc, argv, [](RealDesktop &desktop) { return std::make_unique<TestDesktopPaste>(desktop); });
}

#include "tst_desktoppaste.moc"

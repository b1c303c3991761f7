// The middle button's paste of the X selection on a real X server with a window manager, at
// 1024 x 768: the keys, the pointer and its buttons come from the X server's test extension as
// from a hand (support/RealDesktop), and the selection is the test's own, set as any program
// sets it. A text pasted into a grid cell's editor or a numeric field is kept as typing keeps
// it, or refused whole with a beep; an edited cell left for another cell with a value it cannot
// take says so in one box.
#include "app/frmMain.h"
#include "core/AppSettings.h"
#include "core/Messages.h"
#include "editors/frmGrp.h"
#include "platform/Beep.h"
#include "platform/FixedGrid.h"
#include "positions/PosiEditor.h"
#include "positions/PosiGridText.h"
#include "tables/DevSetting.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"
#include "support/RealDesktop.h"
#include "support/DesktopHand.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableWidget>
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
    void leavingACellWithARefusedValueSaysSo();

private:
    // The VEL cell of axis 1 at position 1 edited from the keyboard: its editor, holding `typed`.
    QLineEdit *editCell(quint32 keysym, const QString &typed);
    QPoint cellOnScreen(int row, int col) const;

    RealDesktop &m_desktop;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<DesktopHand> m_hand;
};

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
    for (bool &unused : gAxisUnused)
        unused = false;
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
    if (field == QLatin1String("grid")) {
        line = editCell(0x31, QStringLiteral("1"));
    } else {
        group = std::make_unique<frmGrp>(m_main.get());
        group->show();
        QVERIFY(QTest::qWaitForWindowExposed(group.get()));
        QVERIFY(m_desktop.settle());
        QVERIFY(m_desktop.activate(*group));
        line = group->findChild<QLineEdit *>(QStringLiteral("txtGrpStartNo_3"));
        line->setText(QStringLiteral("1"));
    }
    QVERIFY(line);
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    QGuiApplication::clipboard()->setText(selection, QClipboard::Selection);

    // The middle button behind the text, where X pastes the selection.
    const int before = platform::beepCount();
    QVERIFY(m_hand->click(line->mapToGlobal(QPoint(line->width() - 4, line->height() / 2)), 2));
    QCoreApplication::processEvents();
    QCOMPARE(line->text(), kept);
    QCOMPARE(platform::beepCount() - before, beeps);
    if (field == QLatin1String("grid")) {
        QVERIFY(m_hand->tap(0xff1b)); // Escape: the cell as it was
        QCOMPARE(m_main->flgdData()->text(2, 1), QStringLiteral("30"));
    }
    QCOMPARE(m_env->dialogs().prompts(), QStringList());
}

// VEL 0 typed into a cell, another cell clicked: the cell keeps its value and one box names the
// cell, the text and what the column takes.
void TestDesktopPaste::leavingACellWithARefusedValueSaysSo()
{
    QVERIFY(editCell(0x30, QStringLiteral("0")));
    m_env->dialogs().answer(platform::IdOk);
    QVERIFY(m_hand->click(cellOnScreen(3, 1), 1));
    QVERIFY(QTest::qWaitFor([&] { return !m_env->dialogs().prompts().isEmpty(); }, 5000));
    QCOMPARE(m_env->dialogs().prompts(),
             QStringList{LoadResText(3060) + QStringLiteral("\r\nNo.1  VEL1  \"0\"\r\n")
                         + QStringLiteral("VEL1 takes a whole number from 1 to 60.")});
    QCOMPARE(m_main->flgdData()->text(2, 1), QStringLiteral("30"));
    QCOMPARE(m_main->flgdData()->row(), 3);
    QCOMPARE(m_env->dialogs().unexpected(), QStringList());
}

int main(int argc, char *argv[])
{
    return RealDesktop::runTests(argc, argv, [](RealDesktop &desktop) { return std::make_unique<TestDesktopPaste>(desktop); });
}

#include "tst_desktoppaste.moc"

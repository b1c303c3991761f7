// The parameter window: opening, actuator lists, display, lock and input checks.
#include "tables/DevSetting.h"
#include "support/AxisUseSet.h"
#include "actuators/DevWinFlags.h"
#include "core/MainForm.h"
#include "tables/ParaInput.h"
#include "tables/ParaSet.h"
#include "editors/frmParameta2.h"
#include "link/LinkHooks.h"
#include "platform/Dialogs.h"
#include "support/DataFolder.h"
#include "support/FakeMainForm.h"
#include "support/FieldTexts.h"
#include "support/TestEnv.h"
#include "support/ValidParameters.h"
#include "support/X11Keys.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using K = frmParameta2::Kind;
using tables::ParaField;

namespace {

// Returns null when the widget is not a combo box, so every caller that dereferences the result
// relies on the field being a list.
QComboBox *combo(QWidget *f)
{
    return qobject_cast<QComboBox *>(f);
}

// Returns null for any widget that is not a line edit; intakeAndCheck and intakeAllOrNothing use
// that null to tell a box from a list before choosing setText or setEditText.
QLineEdit *edit(QWidget *f)
{
    return qobject_cast<QLineEdit *>(f);
}

// Collects the list's item texts in order and keeps duplicates, so a stroke list holding "50"
// twice compares as three entries, not two.
QStringList entries(QWidget *f)
{
    QStringList out;
    for (int i = 0; i < combo(f)->count(); ++i)
        out << combo(f)->itemText(i);
    return out;
}

// Sends a synthetic FocusOut straight to the widget without moving real focus, so the window's
// leave handling (field check, wipe, list refill) runs even when the window is not active.
void leave(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
}

// A valid parameter set for every axis.
void validSet()
{
    // Axis a gets home offset 100 + a and home order a + 1, e.g. the fourth axis (index 3) gets
    // offset 103, which displayOfTheSet and intakeAndCheck expect back; every other field keeps
    // the AxisParameters default.
    for (int a = 0; a < kAxisCount; ++a) {
        AxisParameters p;
        p.homeOffset = 100 + a;
        p.homeOrder = a + 1;
        writeAxisParameters(a, p);
    }
    // Shared parameters keep their defaults except stopPause, which is set to 0 before the set is
    // written.
    SharedParameters shared;
    shared.stopPause = 0;
    writeSharedParameters(shared);
}

} // namespace

// Drives the parameter window through its registered commands, widgets and free check functions,
// with dialogs answered from a queue in TestEnv; each slot starts from a freshly opened window
// built by init and ends with cleanup's check that no unexpected dialog appeared.
class TestFrmParameta2 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Order matters: the environment and global reset come first, then the data folder whose
    // catalogue feeds the actuator lists, then the fake main form, axis use and device values, and
    // only then the opener command, so the window is built from this state.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        TestEnv::resetAll();
        m_folder = std::make_unique<DataFolder>();
        QVERIFY(m_folder->installCatalogue());
        m_main = std::make_unique<FakeMainForm>();
        // Index 2 is the third axis; throughout the tests that axis is expected to be greyed and
        // its lists disabled.
        testsupport::setAxisUnused(2, true); // axis 3 not in use
        // Axis index 0 gets size E35, speed L, stroke 100; index 1 gets size " 28" with no speed
        // and stroke 0; index 3 gets " 28", L and stroke 70, which the catalogue does not list for
        // that size and speed.
        gDevSize[0] = QStringLiteral("E35");
        gDevSpeed[0] = QStringLiteral("L");
        gDevStroke[0] = 100;
        gDevSize[1] = QStringLiteral(" 28");
        gDevStroke[1] = 0;
        gDevSize[3] = QStringLiteral(" 28");
        gDevSpeed[3] = QStringLiteral("L");
        gDevStroke[3] = 70; // not in the catalogue
        // The command table is cleared before registering, so the command names run below reach
        // only this window's handlers; runCommand returns 0 when the command went ahead.
        core::mainform::clearCommands();
        editors::registerParameterWindowCommands();
        QCOMPARE(core::mainform::runCommand(QStringLiteral("cmdParaHyoji_Click")), 0);
        m_w = frmParameta2::instance();
        QVERIFY(m_w);
    }
    // Closes the window and polls until instance() is null, because the window may be deleted
    // later than close(); unexpected dialogs are checked before the link hooks and helpers are
    // torn down in reverse order of creation.
    void cleanup()
    {
        if (m_w)
            m_w->close();
        QTRY_VERIFY(!frmParameta2::instance());
        QVERIFY(m_env->dialogs().unexpected().isEmpty());
        link::resetLinkHooks();
        m_main.reset();
        m_folder.reset();
        m_env.reset();
    }

    // Every opener shows the one window; the online window's request opens it once.
    void openersShowOneWindow()
    {
        // A typed value that survives the later openers shows they reuse the window without
        // refilling it.
        m_w->findChild<QLineEdit *>(QStringLiteral("txtHomePush_0"))->setText(QStringLiteral("9"));
        // Only one Yes is queued because, of the three openers, only the Settings menu asks a
        // question.
        m_env->dialogs().answer(platform::IdYes); // the Settings menu's caution
        for (const char *name : {"cmdParaHyoji_Click", "mnuSettingsParameter_Click", "mnuShowParameta_Click"}) {
            QCOMPARE(core::mainform::runCommand(QLatin1String(name)), 0);
            QCOMPARE(frmParameta2::instance(), m_w.data());
        }
        QCOMPARE(m_env->dialogs().prompts(), QStringList{ResLinesFor({410, 411})});
        QCOMPARE(m_w->findChild<QLineEdit *>(QStringLiteral("txtHomePush_0"))->text(), QStringLiteral("9"));
        // The request is false until gDevSyosaiReq is set; taking it then returns true and clears
        // the flag, so a second take would be false again.
        QVERIFY(!link::takeParameterWindowRequest());
        gDevSyosaiReq = true;
        QVERIFY(link::takeParameterWindowRequest());
        QVERIFY(!gDevSyosaiReq);
        // Every push button, and every visible line edit not owned by a combo box (an editable
        // list's own inner edit has the combo as parent), must carry an accessible name; the
        // object name is printed on failure.
        for (QPushButton *b : m_w->findChildren<QPushButton *>())
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
        for (QWidget *f : m_w->findChildren<QLineEdit *>()) {
            if (f->isVisibleTo(m_w) && !qobject_cast<QComboBox *>(f->parentWidget()))
                QVERIFY2(!f->accessibleName().isEmpty(), qPrintable(f->objectName()));
        }
    }

    // The Settings menu's detail edit asks first: No opens nothing, Yes opens the window.
    void settingsMenuCautions_data()
    {
        // The answer given to the caution, and whether a window should exist afterwards.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("yes") << int(platform::IdYes) << true;
        QTest::newRow("no") << int(platform::IdNo) << false;
    }
    void settingsMenuCautions()
    {
        // The window from init is closed first, so any window seen afterwards was opened by this
        // command.
        QFETCH(int, answer);
        QFETCH(bool, opened);
        m_w->close();
        QTRY_VERIFY(!frmParameta2::instance());
        m_env->dialogs().answer(answer);
        // The command returns 1 when the answer is No and 0 when the window opens.
        QCOMPARE(core::mainform::runCommand(QStringLiteral("mnuSettingsParameter_Click")), opened ? 0 : 1);
        QCOMPARE(m_env->dialogs().prompts(), QStringList{ResLinesFor({410, 411})});
        // The first recorded box must be a Yes/No question with the exclamation style.
        QCOMPARE(m_env->dialogs().boxes().first().style, int(platform::MbYesNo | platform::MbExclamation));
        QCOMPARE(frmParameta2::instance() != nullptr, opened);
        if (opened)
            QVERIFY(frmParameta2::instance()->isVisible());
        // m_w is reassigned, so cleanup closes the newly opened window or sees null when No was
        // answered.
        m_w = frmParameta2::instance();
    }

    // Opening fills the lists, locks the special fields, shows no values and the controller tab.
    void openingState()
    {
        // The controller tab, index 1, is the one shown on opening.
        QCOMPARE(m_w->findChild<QTabWidget *>(QStringLiteral("SSTabPrm"))->currentIndex(), 1);
        // Entry v shows resource text 643 + v and carries v as its data, so a stored value maps to
        // the item with the same index; e.g. value 3 shows text 646.
        QCOMPARE(entries(m_w->field(K::EtcJhOrQz, 0)).size(), 6);
        for (int v = 0; v < 6; ++v) {
            QCOMPARE(combo(m_w->field(K::EtcJhOrQz, 0))->itemText(v), LoadResTextFor(643 + v));
            QCOMPARE(combo(m_w->field(K::EtcJhOrQz, 0))->itemData(v).toInt(), v);
        }
        QCOMPARE(entries(m_w->findChild<QComboBox *>(QStringLiteral("comboHomeOut"))).size(), 4);
        QCOMPARE(m_w->findChild<QComboBox *>(QStringLiteral("comboAccDcc"))->count(), 0);
        for (int a = 0; a < kAxisCount; ++a) {
            // Greyed is a separate state from disabled: the locked special fields are checked for
            // both.
            for (int k : {K::PgCheckTimer, K::LsSerchTimer, K::SoftLimit, K::M0Disable}) {
                QVERIFY(!m_w->field(k, a)->isEnabled());
                QVERIFY(frmParameta2::isGreyed(m_w->field(k, a)));
            }
            for (int k : {K::ActSize, K::ActSpeed, K::ActStroke})
                QVERIFY(combo(m_w->field(k, a))->currentText().isEmpty());
            QVERIFY(edit(m_w->field(K::HomeOffset, a))->text().isEmpty());
            // The home offset box of the unused axis is greyed but, as displayOfTheSet shows,
            // stays enabled; only its lists are disabled.
            QCOMPARE(frmParameta2::isGreyed(m_w->field(K::HomeOffset, a)), a == 2);
            // The lists of an axis not in use are drawn as its fields are, and offer no choice.
            for (int k : {K::AxisAutoDrv, K::EtcJhOrQz, K::PgFunc}) {
                QCOMPARE(frmParameta2::isGreyed(m_w->field(k, a)), a == 2);
                QCOMPARE(m_w->field(k, a)->isEnabled(), a != 2);
            }
        }
        QVERIFY(!m_w->findChild<QLineEdit *>(QStringLiteral("txtOneAxis"))->isEnabled());
        QVERIFY(!m_w->findChild<QComboBox *>(QStringLiteral("comboAutoHome"))->isEnabled());
        // Actuator lists: the current size's speeds; the stroke list follows size and speed.
        const QStringList sizes = {QStringLiteral(" 28"), QStringLiteral(" 35"), QStringLiteral("E35"),
                                   QStringLiteral(" 42"), QStringLiteral(" 99")};
        QCOMPARE(entries(m_w->field(K::ActSize, 0)), sizes);
        // Axis index 0 (E35, L) gets exactly the one stroke its size and speed offer.
        QCOMPARE(entries(m_w->field(K::ActStroke, 0)), QStringList{QStringLiteral("100")});
        // Axis index 1 has size " 28" and no speed: its speed list offers " 28"'s speeds, and with
        // no current speed its stroke list stays empty.
        QCOMPARE(entries(m_w->field(K::ActSpeed, 1)), QStringList{QStringLiteral("L")});
        // Axis 2 has no current speed and " 28" is not a size that defaults to "L".
        QVERIFY(entries(m_w->field(K::ActStroke, 1)).isEmpty());
        // The unused axis gets no size entries at all.
        QVERIFY(entries(m_w->field(K::ActSize, 2)).isEmpty());
    }

    void actuatorChoice()
    {
        // A size chosen: its speeds and the strokes of size and speed; no current speed gives "L" for E35.
        auto *size = combo(m_w->field(K::ActSize, 1));
        // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the
        // signal is emitted by hand to reach the window's choice handler.
        size->setCurrentIndex(size->findText(QStringLiteral("E35")));
        Q_EMIT size->activated(size->currentIndex());
        // With no current speed, choosing E35 picks "L", then fills strokes for E35 and L and
        // selects the first, "100".
        QCOMPARE(combo(m_w->field(K::ActSpeed, 1))->currentText(), QStringLiteral("L"));
        QCOMPARE(entries(m_w->field(K::ActStroke, 1)), QStringList{QStringLiteral("100")});
        QCOMPARE(combo(m_w->field(K::ActStroke, 1))->currentText(), QStringLiteral("100"));
        // A current stroke the list does not offer: its first entry.
        auto *size4 = combo(m_w->field(K::ActSize, 3));
        // Typing in the editable size box and leaving it refills the dependent lists the same way
        // a chosen entry does.
        size4->setEditText(QStringLiteral(" 28"));
        leave(size4);
        // For " 28" and L the catalogue yields 50, 50, 100; the axis's current stroke 70 is not
        // among them, so the first entry, "50", is selected.
        QCOMPARE(entries(m_w->field(K::ActStroke, 3)), (QStringList{QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("100")}));
        QCOMPARE(combo(m_w->field(K::ActStroke, 3))->currentText(), QStringLiteral("50"));
        // A typed speed the size does not offer empties the stroke list.
        auto *speed4 = combo(m_w->field(K::ActSpeed, 3));
        // "Q" is not a speed the size offers, so leaving the box empties both the stroke list and
        // its text.
        speed4->setEditText(QStringLiteral("Q"));
        leave(speed4);
        QVERIFY(entries(m_w->field(K::ActStroke, 3)).isEmpty());
        QVERIFY(combo(m_w->field(K::ActStroke, 3))->currentText().isEmpty());
        // An axis not in use ignores choices.
        combo(m_w->field(K::ActSize, 2))->setEditText(QStringLiteral(" 28"));
        leave(m_w->field(K::ActSize, 2));
        QVERIFY(entries(m_w->field(K::ActSpeed, 2)).isEmpty());
    }

    void displayOfTheSet()
    {
        // validSet writes the base set; the two globals changed next override it before the
        // display is refreshed.
        validSet();
        gPrmJhOrQz[0] = 3;
        gPrmHomeOffset[2] = 999;
        m_w->ParametaHyoji();
        // Stored value 3 shows the text at 643 + 3.
        QCOMPARE(combo(m_w->field(K::EtcJhOrQz, 0))->currentText(), LoadResTextFor(646));
        QCOMPARE(edit(m_w->field(K::HomeOffset, 0))->text(), QStringLiteral("100"));
        QCOMPARE(edit(m_w->field(K::HomeOffset, 3))->text(), QStringLiteral("103"));
        // A value stored for the unused axis is not shown, however large.
        QVERIFY(edit(m_w->field(K::HomeOffset, 2))->text().isEmpty());
        QCOMPARE(combo(m_w->field(K::EtcJhOrQz, 1))->currentData().toInt(), 2);
        // The set's actuator, size " 28" and stroke 50, replaces the device values init gave axis
        // index 0 (E35, 100).
        QCOMPARE(combo(m_w->field(K::ActSize, 0))->currentText(), QStringLiteral(" 28"));
        QCOMPARE(combo(m_w->field(K::ActStroke, 0))->currentText(), QStringLiteral("50"));
        QCOMPARE(combo(m_w->field(K::SoftLimit, 0))->currentIndex(), 1);
        // "1. AXIS" shows the PC's axis use: axes 1, 2 and 4.
        QCOMPARE(m_w->findChild<QLineEdit *>(QStringLiteral("txtOneAxis"))->text(), QStringLiteral("11"));
        QCOMPARE(m_w->findChild<QComboBox *>(QStringLiteral("comboHomeOut"))->currentIndex(), 3);
        // The actuator text joins size, speed and the stroke padded to three digits: " 28", "L"
        // and 50 give " 28L050".
        QCOMPARE(m_w->findChild<QLineEdit *>(QStringLiteral("txtActuator_0"))->text(), QStringLiteral(" 28L050"));
        // A list value without entry shows none.
        gPrmAutoDrv[0] = 2;
        m_w->ParametaHyoji();
        QVERIFY(combo(m_w->field(K::AxisAutoDrv, 0))->currentText().isEmpty());
        QCOMPARE(edit(m_w->field(K::HomeOffset, 3))->text(), QStringLiteral("103"));
        // An axis going out of use: its fields are emptied and greyed, its lists keep their choice.
        testsupport::setAxisUnused(1, true);
        m_w->YukoJikuHyojiSettei();
        QVERIFY(edit(m_w->field(K::HomeOffset, 1))->text().isEmpty());
        QVERIFY(frmParameta2::isGreyed(m_w->field(K::HomeOffset, 1)));
        QVERIFY(m_w->field(K::HomeOffset, 1)->isEnabled());
        QCOMPARE(combo(m_w->field(K::EtcJhOrQz, 1))->currentData().toInt(), 2);
        for (int k : {K::AxisAutoDrv, K::EtcJhOrQz, K::PgFunc})
            QVERIFY(!m_w->field(k, 1)->isEnabled() && frmParameta2::isGreyed(m_w->field(k, 1)));
        QVERIFY(combo(m_w->field(K::ActSize, 1))->currentText().isEmpty());
        // The locked special field keeps its shown "7" even on the axis that just went out of use.
        QCOMPARE(edit(m_w->field(K::PgCheckTimer, 1))->text(), QStringLiteral("7")); // locked: left alone
    }

    // Every TYPE value the checks accept shows as its own name and is taken back unchanged;
    // a value beyond them shows none, which the blank test catches.
    void typeShownAsItself_data()
    {
        // Rows for values 0 to 6; the list has six entries (0 to 5), so 6 is the one value beyond
        // it.
        QTest::addColumn<int>("type");
        for (int v = 0; v <= 6; ++v)
            QTest::addRow("TYPE %d", v) << v;
    }
    void typeShownAsItself()
    {
        QFETCH(int, type);
        validSet();
        // A first display leaves the list with a selection, so the second display shows that a
        // value without an entry clears it to -1 rather than keeping the old choice.
        m_w->ParametaHyoji(); // the list shows "JH" (2) first
        gPrmJhOrQz[1] = type;
        m_w->ParametaHyoji();
        auto *list = combo(m_w->field(K::EtcJhOrQz, 1));
        if (type > 5) {
            QCOMPARE(list->currentIndex(), -1);
            // A list left without a selection counts as blank, so the blank check raises
            // gParaEmpty.
            CheckParaBlank();
            QVERIFY(gParaEmpty);
            return;
        }
        QCOMPARE(list->currentText(), LoadResTextFor(643 + type));
        // Set to -1 first, so the following compare only passes if the intake wrote the shown
        // value back.
        gPrmJhOrQz[1] = -1;
        QCOMPARE(m_w->TorikomiParametaValue(), 0);
        QCOMPARE(gPrmJhOrQz[1], type);
        QCOMPARE(m_w->ParametaValueCheck(), 0);
    }

    // SOFT LIMIT and M0 ENABLE are choices: a typed key chooses an entry, and what is shown
    // is what is taken.
    void specialListsAreChoices_data()
    {
        // The kind is stored as an int because field() is called with Kind values used as ints.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("axis");
        QTest::newRow("soft limit") << int(K::SoftLimit) << 0;
        QTest::newRow("m0 enable") << int(K::M0Disable) << 3;
    }
    void specialListsAreChoices()
    {
        QFETCH(int, kind);
        QFETCH(int, axis);
        validSet();
        // Both stored values are 1, so typing "0" must change the choice for the test to see it.
        gPrmSoftLimit[0] = 1;
        gPrmM0Disable[3] = 1;
        m_w->ParametaHyoji();
        // Yes is queued for the question the unlock checkbox asks.
        m_env->dialogs().answer(platform::IdYes);
        m_w->findChild<QCheckBox *>(QStringLiteral("chkTokuParaChange"))->click();
        auto *list = combo(m_w->field(kind, axis));
        QVERIFY(list->isEnabled());
        // The list is not editable, so the typed key is a keyboard search that selects the entry
        // whose text begins with "0".
        QVERIFY(!list->isEditable());
        QTest::keyClicks(list, QStringLiteral("0"));
        QCOMPARE(list->currentText(), LoadResTextFor(655));
        QCOMPARE(m_w->TorikomiParametaValue(), 0);
        QCOMPARE(kind == K::SoftLimit ? gPrmSoftLimit[axis] : gPrmM0Disable[axis], 0);
    }

    void specialLock_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("yes") << int(platform::IdYes) << true;
        QTest::newRow("no") << int(platform::IdNo) << false;
    }
    void specialLock()
    {
        QFETCH(int, answer);
        QFETCH(bool, unlocked);
        validSet();
        m_w->ParametaHyoji();
        auto *chk = m_w->findChild<QCheckBox *>(QStringLiteral("chkTokuParaChange"));
        m_env->dialogs().answer(answer);
        chk->click();
        // No queued answer is left over, so the click asked exactly one question.
        QCOMPARE(m_env->dialogs().pendingAnswers(), 0);
        QCOMPARE(chk->isChecked(), unlocked);
        for (int a = 0; a < kAxisCount; ++a) {
            // Unlocking opens the special fields only for axes in use; index 2 stays closed and
            // greyed.
            const bool open = unlocked && a != 2;
            QCOMPARE(m_w->field(K::PgCheckTimer, a)->isEnabled(), open);
            QCOMPARE(frmParameta2::isGreyed(m_w->field(K::M0Disable, a)), !open);
        }
        QCOMPARE(m_w->findChild<QComboBox *>(QStringLiteral("comboAccDcc"))->isEnabled(), unlocked);
        if (!unlocked)
            return;
        // Locking again disables the fields of every axis and keeps their values.
        chk->click();
        QVERIFY(!m_w->field(K::PgCheckTimer, 0)->isEnabled());
        QCOMPARE(edit(m_w->field(K::PgCheckTimer, 0))->text(), QStringLiteral("7"));
        QVERIFY(!m_w->findChild<QLineEdit *>(QStringLiteral("txtOneAxis"))->isEnabled());
    }

    void keyFilter_data()
    {
        // Each row gives the field, the text before the key, the key itself and whether
        // tables::paraKeyAccepted should let it through.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("taken");
        const auto row = [](const char *name, ParaField f, const char *before, char key, bool taken) {
            QTest::newRow(name) << int(f) << QString::fromLatin1(before) << QChar::fromLatin1(key) << taken;
        };
        // The home offset takes at most five digits; backspace is still taken in a full field.
        row("offset fifth digit", ParaField::HomeOffset, "1234", '5', true);
        row("offset sixth digit", ParaField::HomeOffset, "12345", '6', false);
        row("backspace in full field", ParaField::HomeOffset, "12345", '\b', true);
        row("letter", ParaField::HomeOffset, "1", 'a', false);
        row("minus", ParaField::AxisPulse, "", '-', false);
        // The control character for Ctrl+V is refused as a typed key; pasting is tested through
        // the box in fieldTextsThroughTheBox.
        row("paste key", ParaField::AxisPulse, "", '\x16', false);
        // The home order takes one digit from 1 to 9; zero and a second digit are refused.
        row("seq zero", ParaField::HomeOrder, "", '0', false);
        row("seq nine", ParaField::HomeOrder, "", '9', true);
        row("seq second digit", ParaField::HomeOrder, "1", '2', false);
        // The stroke box takes a sixth digit, the jog speed and the axis-use box only two.
        row("stroke sixth digit", ParaField::AxisStroke, "26214", '3', true);
        row("jog third digit", ParaField::JogHighVel, "30", '0', false);
        row("one axis third digit", ParaField::OneAxis, "15", '1', false);
        // A text already longer than the limit is not held to it: "123" plus '4' is taken.
        row("longer text not limited", ParaField::JogHighVel, "123", '4', true);
    }
    void keyFilter()
    {
        QFETCH(int, field);
        QFETCH(QString, before);
        QFETCH(QChar, key);
        QFETCH(bool, taken);
        QCOMPARE(tables::paraKeyAccepted(ParaField(field), before, key), taken);
    }

    // Typed keys pass the filter in the window; Enter moves on without typing.
    void keysInTheWindow()
    {
        // Of "56x", '5' is the fifth digit and is taken, '6' would be a sixth and 'x' is no digit,
        // so the box shows "12345"; backspace still works on the full box.
        auto *box = edit(m_w->field(K::HomeOffset, 1));
        box->setText(QStringLiteral("1234"));
        QTest::keyClicks(box, QStringLiteral("56x"));
        QCOMPARE(box->text(), QStringLiteral("12345"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("1234"));
    }

    // Keys as the X11 desktop delivers them: editing keys carry control texts and still edit a
    // full field; printable characters stay filtered.
    void editingKeysAsX11_data()
    {
        // The cursor column places the caret before the key, so Delete at 0 removes "1" and
        // Backspace at 5 removes "5".
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("after");
        QTest::newRow("delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << 0 << "2345";
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << 5 << "1234";
        QTest::newRow("select all, delete") << int(Qt::Key_A) << int(Qt::ControlModifier) << 0 << "";
        QTest::newRow("home, delete") << int(Qt::Key_Home) << int(Qt::NoModifier) << 5 << "2345";
        // A sixth digit in the full five-digit box is refused, and so is a letter.
        QTest::newRow("digit in a full field") << int(Qt::Key_6) << int(Qt::NoModifier) << 5 << "12345";
        QTest::newRow("letter") << int(Qt::Key_X) << int(Qt::NoModifier) << 0 << "12345";
    }
    void editingKeysAsX11()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, cursor);
        QFETCH(QString, after);
        auto *box = edit(m_w->field(K::HomeOffset, 1));
        box->setText(QStringLiteral("12345"));
        box->setCursorPosition(cursor);
        sendX11Key(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Select-all and Home move only the caret or selection, so a Delete follows to show the
        // full field can still be edited.
        if (key == Qt::Key_A || key == Qt::Key_Home)
            sendX11Key(box, Qt::Key_Delete);
        QCOMPARE(box->text(), after);
    }

    void enterMoves_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("unlock");
        // Enter goes to the same row's next axis, from the fourth axis to the next row's first
        // axis, and from the last axis row to the next group's first field.
        QTest::newRow("next axis") << "txtHomeOffset_0" << "txtHomeOffset_1" << false;
        // The unused axis's greyed box stays enabled and so still takes focus.
        QTest::newRow("into the unused axis") << "txtHomeOffset_1" << "txtHomeOffset_2" << false;
        QTest::newRow("axis 4 to next row") << "txtHomeOffset_3" << "txtHomePush_0" << false;
        QTest::newRow("jog vel axis 4") << "txtJogHighVel_3" << "txtAxisStroke_0" << false;
        QTest::newRow("pg alm axis 4") << "txtPgAlarm_3" << "comboHomeOut" << false;
        // With the special fields locked, Enter from the last shared field wraps to the first home
        // offset box; unlocked, it goes on to txtOneAxis.
        QTest::newRow("sm timer locked") << "txtSmTimeoutTimer" << "txtHomeOffset_0" << false;
        QTest::newRow("sm timer unlocked") << "txtSmTimeoutTimer" << "txtOneAxis" << true;
        QTest::newRow("one axis unlocked") << "txtOneAxis" << "txtPgCheckTimer_0" << true;
        // The unused axis's disabled special field is skipped, so Enter goes from index 1 to the
        // next row's index 0.
        QTest::newRow("pg timer over the unused axis") << "txtPgCheckTimer_1" << "txtLsSerchTimer_0" << true;
    }
    void enterMoves()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, unlock);
        if (unlock) {
            m_env->dialogs().answer(platform::IdYes);
            m_w->findChild<QCheckBox *>(QStringLiteral("chkTokuParaChange"))->click();
        }
        auto *box = m_w->findChild<QLineEdit *>(from);
        QVERIFY(box);
        // A known text lets the test check that Enter typed nothing into the box.
        box->setText(QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("1"));
        QVERIFY(m_w->focusWidget());
        QCOMPARE(m_w->focusWidget()->objectName(), to);
    }

    void fieldCheck_data()
    {
        // Each row gives the field, a whole text and whether tables::paraFieldAccepted keeps it.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        const auto row = [](const char *name, ParaField f, const char *text, bool kept) {
            QTest::newRow(name) << int(f) << QString::fromLatin1(text) << kept;
        };
        // Home speed accepts up to 60; the push field refuses empty while the lead accepts empty
        // and 0.
        row("vel 60", ParaField::HomeVel, "60", true);
        row("vel 61", ParaField::HomeVel, "61", false);
        row("push empty", ParaField::HomePush, "", false);
        row("lead empty", ParaField::AxisLead, "", true);
        row("lead 0", ParaField::AxisLead, "0", true);
        // Upper bounds: home offset 65535, stroke 262143; the alarm field needs at least 5.
        row("offset 65535", ParaField::HomeOffset, "65535", true);
        row("offset 65536", ParaField::HomeOffset, "65536", false);
        row("stroke 262143", ParaField::AxisStroke, "262143", true);
        row("stroke 262144", ParaField::AxisStroke, "262144", false);
        row("pg alm 4", ParaField::PgAlarm, "4", false);
        row("pg alm 5", ParaField::PgAlarm, "5", true);
        // An eleven-digit text far beyond any field's range is refused.
        row("pasted huge", ParaField::HomePush, "99999999999", false);
        // A decimal point is no key of the box: "60.5" would be taken as another number.
        row("decimal refused", ParaField::HomeVel, "60.5", false);
        // "61.5" is refused as well, so a fraction is not rounded down into range.
        row("half up out", ParaField::HomeVel, "61.5", false);
        row("sm timer 0", ParaField::SmTimeoutTimer, "0", false);
        // The axis-use box is not range-checked here; intakeAndCheck shows 16 refused by
        // ParametaValueCheck instead.
        row("one axis unchecked", ParaField::OneAxis, "99", true);
    }
    void fieldCheck()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, kept);
        QCOMPARE(tables::paraFieldAccepted(ParaField(field), text), kept);
    }

    // The table's texts through a box: pasted with Ctrl+V as X11 builds it or committed by an
    // input method, the validator takes only what the keys could have typed; shown in the box by any other road, leaving
    // it keeps only what the strict reading takes.
    void fieldTextsThroughTheBox_data()
    {
        // The rows come from the shared field-text table for the parameter box, giving the text
        // and taken columns.
        fieldtexts::addRows({fieldtexts::ParaBox});
    }
    void fieldTextsThroughTheBox()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        auto *box = edit(m_w->field(K::HomeOffset, 0));
        // The box is cleared before each road, so its text afterwards comes only from that road.
        box->clear();
        QGuiApplication::clipboard()->setText(text);
        sendX11Key(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), taken ? text : QString());

        // An input method's text meets the same validator.
        box->clear();
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(box, &composed);
        QCOMPARE(box->text(), taken ? text : QString());

        // Shown by setText, which bypasses key filtering, the text is only kept after leaving if
        // the field check takes it.
        box->setText(text);
        leave(box);
        QCOMPARE(box->text(), taken ? text : QString());
    }

    void leavingWipes()
    {
        // 61 is over the home speed limit and is wiped on leaving; 60 is kept.
        auto *vel = edit(m_w->field(K::HomeVel, 0));
        vel->setText(QStringLiteral("61"));
        leave(vel);
        QVERIFY(vel->text().isEmpty());
        vel->setText(QStringLiteral("60"));
        leave(vel);
        QCOMPARE(vel->text(), QStringLiteral("60"));
        // The axis-use box keeps 99 on leaving because its field check does not range-check it.
        auto *mask = m_w->findChild<QLineEdit *>(QStringLiteral("txtOneAxis"));
        mask->setText(QStringLiteral("99"));
        leave(mask);
        QCOMPARE(mask->text(), QStringLiteral("99"));
    }

    // Shown, taken back and checked: what the window shows is the set; the checks' ranges.
    void intakeAndCheck_data()
    {
        // check is ParametaValueCheck's result; check2 is ParametaValueCheck2's result, compared
        // only when the intake returned 0.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("check2");
        QTest::newRow("as shown") << "" << "" << 0 << 0;
        QTest::newRow("lead 0") << "txtAxisLead_0" << "0" << 1 << 1;
        // A home order of 0 or an alarm value of 4 fails the window check but passes the second
        // check.
        QTest::newRow("seq 0") << "txtHomeOrder_1" << "0" << 1 << 0;
        QTest::newRow("pg alm 4") << "txtPgAlarm_0" << "4" << 1 << 0;
        // The axis-use value must fit four axes: 15 passes, 16 fails.
        QTest::newRow("axis 15") << "txtOneAxis" << "15" << 0 << 0;
        QTest::newRow("axis 16") << "txtOneAxis" << "16" << 1 << 0;
        // "28" without the leading space is not a catalogue size and fails both checks.
        QTest::newRow("size of two") << "comboActSize_0" << "28" << 1 << 1;
        QTest::newRow("stroke 501") << "comboActStroke_0" << "501" << 1 << 1;
        QTest::newRow("stroke beyond 16 bits") << "comboActStroke_3" << "40000" << 1 << 1;
        QTest::newRow("unused axis garbage") << "txtHomeVel_2" << "999" << 0 << 0;
        // A box showing what is not wholly its number is never taken as another number.
        QTest::newRow("offset 300.7") << "txtHomeOffset_0" << "300.7" << 1 << 1;
        QTest::newRow("vel 12abc") << "txtHomeVel_1" << "12abc" << 1 << 1;
        QTest::newRow("stroke list 50abc") << "comboActStroke_0" << "50abc" << 1 << 1;
    }
    void intakeAndCheck()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, check);
        QFETCH(int, check2);
        validSet();
        m_w->ParametaHyoji();
        if (!field.isEmpty()) {
            QWidget *w = m_w->findChild<QWidget *>(field);
            QVERIFY(w);
            if (auto *e = edit(w))
                e->setText(text);
            else
                combo(w)->setEditText(text);
        }
        // The set is cleared before the intake, so the values asserted afterwards can only come
        // from the window.
        tables::resetParaSet();
        // Zero is placed for the unused axis's home speed, so the "999" row shows the intake
        // leaves that axis alone.
        gPrmHomeVel[2] = 0;
        const int intake = m_w->TorikomiParametaValue();
        QCOMPARE(m_w->ParametaValueCheck(), check);
        // ParametaValueCheck2 is run on the mask only when the intake succeeded.
        if (intake == 0)
            QCOMPARE(ParametaValueCheck2(gAxisMask), check2);
        if (check == 0) {
            // These are validSet's values as displayed, taken back: offset 103, type 2, actuator "
            // 28L050" split into size " 28" and stroke 50.
            QCOMPARE(gPrmHomeOffset[3], 103);
            QCOMPARE(gPrmJhOrQz[1], 2);
            QCOMPARE(gPrmActuator[0], QStringLiteral(" 28L050"));
            QCOMPARE(gDevSetteiSize[0], QStringLiteral(" 28"));
            QCOMPARE(gDevSetteiStroke[0], 50);
            QCOMPARE(gPrmHomeOut, 3);
            QCOMPARE(gPrmSoftLimit[0], 1);
            QCOMPARE(gPrmHomeVel[2], 0); // an axis not in use is not taken
        }
    }

    // An intake that stops half-way takes nothing: the set and the pending actuator set keep
    // every earlier value, and a command using the fields is refused.
    void intakeAllOrNothing_data()
    {
        // Each row places a failing text in a field read after the others: an actuator stroke, a
        // special field of the last axis, or a shared timer.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("actuator stroke axis 1") << "comboActStroke_0" << "40000";
        QTest::newRow("pg timer axis 4") << "txtPgCheckTimer_3" << "99999999";
        QTest::newRow("sm timer") << "txtSmTimeoutTimer" << "99999999";
    }
    void intakeAllOrNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        validSet();
        m_w->ParametaHyoji();
        // The first intake succeeds, so the globals hold the displayed set before any box is
        // changed.
        QCOMPARE(m_w->TorikomiParametaValue(), 0);
        // New values everywhere before the failing text.
        edit(m_w->field(K::HomeVel, 0))->setText(QStringLiteral("33"));
        combo(m_w->field(K::ActSize, 0))->setEditText(QStringLiteral(" 35"));
        combo(m_w->field(K::ActSize, 3))->setEditText(QStringLiteral(" 42"));
        combo(m_w->findChild<QComboBox *>(QStringLiteral("comboHomeOut")))->setCurrentIndex(0);
        QWidget *w = m_w->findChild<QWidget *>(field);
        QVERIFY(w);
        if (auto *e = edit(w))
            e->setText(text);
        else
            combo(w)->setEditText(text);
        m_env->dialogs().answer(platform::IdOk); // 1524 + 1525
        auto *print = m_w->findChild<QPushButton *>(QStringLiteral("cmdParaPrint"));
        // The print command runs the intake; its failure shows the message and stops there.
        QVERIFY(print->isEnabled());
        print->click();
        QCOMPARE(m_env->dialogs().prompts(), QStringList{ResLinesFor({1524, 1525})});
        // Every global keeps the value from the first intake: the home speed not 33, the sizes not
        // " 35" or " 42", the home out choice not 0.
        QCOMPARE(gPrmHomeVel[0], 10);
        QCOMPARE(gPrmActSize[0], QStringLiteral(" 28"));
        QCOMPARE(gPrmActuator[0], QStringLiteral(" 28L050"));
        QCOMPARE(gDevSetteiSize[0], QStringLiteral(" 28"));
        QCOMPARE(gDevSetteiSize[3], QStringLiteral(" 28"));
        QCOMPARE(gPrmActStroke[0], 50);
        QCOMPARE(gPrmPgCheckTimer[3], 7);
        QCOMPARE(gPrmHomeOut, 3);
        QCOMPARE(gPrmSmTimerVal, 9);
    }

    void speedIsTrimmedSizeIsNot()
    {
        validSet();
        m_w->ParametaHyoji();
        // Spaces around the speed are dropped when taken, while the size " 28" keeps its leading
        // space, so the actuator text is still " 28L050".
        combo(m_w->field(K::ActSpeed, 0))->setEditText(QStringLiteral(" L "));
        QCOMPARE(m_w->TorikomiParametaValue(), 0);
        QCOMPARE(gPrmActSpeed[0], QStringLiteral("L"));
        QCOMPARE(gDevSetteiSpeed[0], QStringLiteral("L"));
        QCOMPARE(gPrmActuator[0], QStringLiteral(" 28L050"));
    }

    void blankTest()
    {
        // A freshly displayed valid set has no blank field.
        validSet();
        m_w->ParametaHyoji();
        CheckParaBlank();
        QVERIFY(!gParaEmpty);
        // A cleared field of the unused axis is not counted as blank.
        edit(m_w->field(K::HomeVel, 2))->clear(); // an axis not in use does not count
        CheckParaBlank();
        QVERIFY(!gParaEmpty);
        // An empty shared field makes the set blank; refilling it and clearing a list's selection
        // shows a list with no choice counts too.
        m_w->findChild<QLineEdit *>(QStringLiteral("txtSmTimeoutTimer"))->clear();
        CheckParaBlank();
        QVERIFY(gParaEmpty);
        m_w->findChild<QLineEdit *>(QStringLiteral("txtSmTimeoutTimer"))->setText(QStringLiteral("3"));
        combo(m_w->field(K::PgFunc, 1))->setCurrentIndex(-1);
        CheckParaBlank();
        QVERIFY(gParaEmpty);
    }

    // Tab through the whole window as X11 delivers it, from the first field round to it again:
    // group by group, each row's axes in turn ("?" at its row's caption, the actuators axis by
    // axis, size, speed and stroke), the special fields only where unlocked, then the commands.
    void tabFollowsTheRows_data()
    {
        // The same tab cycle is checked with the special fields locked and unlocked.
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("special parameters locked") << false;
        QTest::newRow("special parameters unlocked, axis 3 not in use") << true;
    }
    void tabFollowsTheRows()
    {
        QFETCH(bool, unlocked);
        if (unlocked) {
            m_env->dialogs().answer(platform::IdYes);
            m_w->findChild<QCheckBox *>(QStringLiteral("chkTokuParaChange"))->click();
        }
        QStringList expected;
        // For each name the given axes are added in turn, so a row lists all its axes before the
        // next row starts, e.g. txtHomeOffset_0 to _3, then txtHomePush_0.
        const auto rows = [&](QStringList names, QList<int> axes = {0, 1, 2, 3}) {
            for (const QString &name : names)
                for (int a : axes)
                    expected << QStringLiteral("%1_%2").arg(name).arg(a);
        };
        rows({"txtHomeOffset", "txtHomePush", "txtHomeVel", "txtHomeOfsVel", "txtHomePushVel", "txtHomeOrder"});
        // The calculate command sits between the home group and the axis group.
        expected << "cmdCalculate";
        rows({"txtAxisStroke", "txtAxisLead", "txtAxisPulse", "txtJogHighVel"});
        // The lists of axis 3, not in use, offer no choice and take no stop.
        rows({"comboAxisAutoDrv", "comboEtcJhOrQz"}, {0, 1, 3});
        // Actuators go axis by axis, each axis's size, speed and stroke together.
        for (int a = 0; a < kAxisCount; ++a)
            rows({"comboActSize", "comboActSpeed", "comboActStroke"}, {a});
        rows({"comboPgFunc"}, {0, 1, 3});
        rows({"txtPgAlarm"});
        expected << "comboHomeOut" << "comboEtcAlmCode" << "comboEtcGrpEnable" << "comboSmInTimer"
                 << "txtSmTimeoutTimer" << "chkTokuParaChange";
        if (unlocked) {
            expected << "txtOneAxis" << "comboAutoHome";
            rows({"txtPgCheckTimer", "txtLsSerchTimer", "comboSoftLimit", "comboM0Disable"}, {0, 1, 3});
            expected << "comboStopPause" << "comboAccDcc";
        }
        // The commands close the cycle, with the tab widget's own tab bar between the print and
        // initial-parameter commands and the controller commands.
        expected << "cmdParaFilePrint" << "cmdParaPrint" << "cmdIniPrm" << "qt_tabwidget_tabbar" << "cmdParaRead"
                 << "cmdParaWrite" << "cmdConpareCT";

        // The window must be active for setFocus and the Tab keys to move real focus.
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        QWidget *first = m_w->field(K::HomeOffset, 0);
        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), first);
        QStringList went{first->objectName()};
        // The loop stops on returning to the first field; twice the expected count bounds it when
        // the cycle never closes.
        for (int i = 0; i < 2 * expected.size(); ++i) {
            sendX11Key(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            QVERIFY(now);
            if (now == first)
                break;
            went << now->objectName();
        }
        QCOMPARE(went, expected);
        QVERIFY(m_env->dialogs().unexpected().isEmpty());
    }

    void commandSwitches()
    {
        // ParaCMDBTN_Muko disables all ten commands named below and ParaCMDBTN_Yuko enables them
        // again; the failing button's name is printed.
        ParaCMDBTN_Muko();
        const QStringList names = {"cmdReadParaFile", "cmdSaveParaFile", "cmdParaRead", "cmdParaWrite",
                                   "cmdConpareFile", "cmdConpareCT", "cmdParaFilePrint", "cmdParaPrint",
                                   "cmdIniPrm", "cmdCalculate"};
        for (const QString &n : names)
            QVERIFY2(!m_w->findChild<QPushButton *>(n)->isEnabled(), qPrintable(n));
        ParaCMDBTN_Yuko();
        for (const QString &n : names)
            QVERIFY2(m_w->findChild<QPushButton *>(n)->isEnabled(), qPrintable(n));
    }

private:
    // Declared here but defined after core/Messages.h is included, forwarding to LoadResText and
    // ResLines.
    static QString LoadResTextFor(int id);
    static QString ResLinesFor(std::initializer_list<int> ids);
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<FakeMainForm> m_main;
    // QPointer becomes null when the window is deleted, so cleanup skips close when no window
    // exists.
    QPointer<frmParameta2> m_w;
};

#include "core/Messages.h"
QString TestFrmParameta2::LoadResTextFor(int id)
{
    return LoadResText(id);
}

QString TestFrmParameta2::ResLinesFor(std::initializer_list<int> ids)
{
    return ResLines(ids);
}

// QTEST_MAIN builds the application and runs every private slot, with init before and cleanup
// after each one and once per data row.
QTEST_MAIN(TestFrmParameta2)
#include "tst_frmParameta2.moc"

/*
 * Keeps the one registered main window port and the main window widget in file-level globals, and
 * routes the rest of the system's requests through them. The group switch functions look up their
 * control list in cmdswitch and set each control on the port. When no port is registered, every
 * call changes nothing. Commands are held by name in a shared table that subsystems fill with
 * setCommand. runCommand asks the live CommandRecorder first, and runs the command only when no
 * recorder takes the name.
 */
#include "core/MainForm.h"

#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {
MainFormPort *g_form = nullptr;
// A QPointer, so window() returns null once the widget is destroyed rather than a dangling
// pointer.
QPointer<QWidget> g_window;

QHash<QString, core::mainform::Command> &commands()
{
    static QHash<QString, core::mainform::Command> c;
    return c;
}

// The clipboard flags are passed on every call, so SetEditCmdState sees their current values.
void apply(core::cmdswitch::Group group)
{
    if (!g_form)
        return;
    for (const core::cmdswitch::Switch &s : core::cmdswitch::switchesOf(group, gClipLineOk, gClipCellOk))
        g_form->setControlEnabled(s.control, s.on);
}
} // namespace

namespace core::mainform {

void registerForm(MainFormPort *form)
{
    g_form = form;
}

MainFormPort *form()
{
    return g_form;
}

void setWindow(QWidget *window)
{
    g_window = window;
}

QWidget *window()
{
    return g_window.data();
}

QWidget *shownWindow()
{
    QWidget *w = g_window.data();
    return w && w->isVisible() ? w : nullptr;
}

// True only for online, no alarm, a pending message and no running exchange; a message pending
// while an exchange runs waits for a later tick.
bool commModeRetryDue(bool offline, bool alarmNow, bool eventMsgPending, bool exchangeRunning)
{
    return !offline && !alarmNow && eventMsgPending && !exchangeRunning;
}

// An empty function removes the name, so runCommand then answers -1 for it.
void setCommand(const QString &name, Command command)
{
    if (command)
        commands().insert(name, std::move(command));
    else
        commands().remove(name);
}

void clearCommands()
{
    commands().clear();
}

int runCommand(const QString &name)
{
    const auto it = commands().constFind(name);
    // With a recorder alive, the result still tells whether the name is wired, but the command is
    // never called.
    if (CommandRecorder::record(name, it != commands().constEnd()))
        return it != commands().constEnd() ? 0 : -1;
    if (it == commands().constEnd()) {
        qInfo().noquote() << "command not available yet:" << name;
        return -1;
    }
    // A copy, so that a command may rewire itself while it runs.
    const Command command = it.value();
    return command();
}

namespace {
CommandRecorder *g_recorder = nullptr;
}

// The newest recorder replaces any other as the one noted in.
CommandRecorder::CommandRecorder()
{
    g_recorder = this;
}

CommandRecorder::~CommandRecorder()
{
    // Clears the pointer only if it is still this one, so destroying an older recorder leaves a
    // newer one active.
    if (g_recorder == this)
        g_recorder = nullptr;
}

bool CommandRecorder::record(const QString &name, bool wired)
{
    if (!g_recorder)
        return false;
    (wired ? g_recorder->m_wired : g_recorder->m_unknown) << name;
    return true;
}

} // namespace core::mainform

using core::cmdswitch::Group;

void CMDBTN_Muko() { apply(Group::CMDBTN_Muko); }
void ToolBar_Muko() { apply(Group::ToolBar_Muko); }
void CMDBTN_Yuko() { apply(Group::CMDBTN_Yuko); }
void ToolBar_Yuko() { apply(Group::ToolBar_Yuko); }
void Menyu_Muko() { apply(Group::Menyu_Muko); }
void Menyu_Yuko() { apply(Group::Menyu_Yuko); }
void MenuFunction_Muko() { apply(Group::MenuFunction_Muko); }
void MenuFunction_Yuko() { apply(Group::MenuFunction_Yuko); }
void EditCMD_Muko() { apply(Group::EditCMD_Muko); }
void SetEditCmdState() { apply(Group::SetEditCmdState); }

// controlEnabled answers false unless the port overrides it, so with such a port no paste command
// changes.
void PasteCmdState()
{
    if (!g_form)
        return;
    for (const core::cmdswitch::PasteSwitch &s : core::cmdswitch::pasteSwitches()) {
        if (g_form->controlEnabled(s.copy))
            g_form->setControlEnabled(s.paste, s.lines ? gClipLineOk : gClipCellOk);
    }
}

// The edit commands are switched off here, but AllCMD_Yuko does not switch them on;
// SetEditCmdState must follow to restore them.
void AllCMD_Muko()
{
    CMDBTN_Muko();
    ToolBar_Muko();
    Menyu_Muko();
    EditCMD_Muko();
    if (g_form)
        g_form->setGridActive(false);
}

void AllCMD_Yuko()
{
    CMDBTN_Yuko();
    ToolBar_Yuko();
    Menyu_Yuko();
    if (g_form)
        g_form->setGridActive(true);
}

void QzDataHyoji_3()
{
    if (g_form)
        g_form->QzDataHyoji_3();
}

void DispAxisData()
{
    if (g_form)
        g_form->DispAxisData();
}

void Change_DispUnit()
{
    if (g_form)
        g_form->Change_DispUnit();
}

int Check_flgdLineNo()
{
    // Without a port the answer is 1.
    return g_form ? g_form->Check_flgdLineNo() : 1;
}

void GridStateOff()
{
    if (g_form)
        g_form->GridStateOff();
}

void GridStateOn()
{
    if (g_form)
        g_form->GridStateOn();
}

void GridCursorTop()
{
    if (g_form)
        g_form->GridCursorTop();
}

// The cursor moves before the grid is disabled, so the move is done while the grid still takes it.
void lockGrid(GridCursor cursor)
{
    if (cursor == GridCursor::ToTop)
        GridCursorTop();
    if (g_form)
        g_form->setGridActive(false);
}

void unlockGrid()
{
    if (g_form)
        g_form->setGridActive(true);
}

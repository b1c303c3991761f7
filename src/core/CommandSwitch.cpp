/*
 * Turns each named group switch of the main window into a list of control names, each paired with
 * the enabled state it gets. The names come from fixed lists, each built once on first use and
 * shared by the switches and by switchedControls. A switch that turns a group off often covers
 * more controls than the matching switch that turns it on; the line and edit commands come back
 * only through SetEditCmdState, which takes its paste states from the two clipboard flags. The
 * caller applies the pairs in order, so a name listed twice ends with its last state.
 */
#include "core/CommandSwitch.h"

// Both flags start false, so no paste command is enabled until the position editing sets them.
bool gClipLineOk = false;
bool gClipCellOk = false;

namespace core::cmdswitch {

namespace {

// The twelve command buttons the button switches turn on and off together.
const QStringList &buttons12()
{
    static const QStringList l = {
        QStringLiteral("cmdPosiFileOpen"), QStringLiteral("cmdPosiSaveFile"),
        QStringLiteral("cmdPosiLoad"), QStringLiteral("cmdPosiRead"),
        QStringLiteral("cmdPosiVerify"), QStringLiteral("cmdOpenIoWin"),
        QStringLiteral("cmdOpenMoveWin"), QStringLiteral("cmdOpenGrpWindow"),
        QStringLiteral("cmdSqMcrWinOpen"), QStringLiteral("cmdParaHyoji"),
        QStringLiteral("cmdJogTeach"), QStringLiteral("cmdReset")};
    return l;
}

// The line insert and delete buttons: switched off with the buttons but on only by
// SetEditCmdState.
const QStringList &lineButtons()
{
    static const QStringList l = {QStringLiteral("cmdInsertLine"), QStringLiteral("cmdDeleteLine")};
    return l;
}

// Toolbar buttons as "tb" plus a key from toolbarKeys; these are the ones ToolBar_Yuko turns back
// on.
const QStringList &toolbarPlain()
{
    static const QStringList l = {
        QStringLiteral("tbNew"), QStringLiteral("tbOpen"), QStringLiteral("tbSave"),
        QStringLiteral("tbPrint"), QStringLiteral("tbRead"), QStringLiteral("tbLoad"),
        QStringLiteral("tbShogo"), QStringLiteral("tbInputOutput"), QStringLiteral("tbMoveTest"),
        QStringLiteral("tbGroup"), QStringLiteral("tbSqMacro")};
    return l;
}

// The toolbar's copy and paste buttons, kept apart from toolbarPlain so that turning the toolbar
// on leaves them as they were.
const QStringList &toolbarEdit()
{
    static const QStringList l = {QStringLiteral("tbLineCopy"), QStringLiteral("tbLinePaste"),
                                  QStringLiteral("tbCellCopy"), QStringLiteral("tbCellPaste")};
    return l;
}

const QStringList &menus14()
{
    static const QStringList l = {
        QStringLiteral("mnuFileNew"), QStringLiteral("mnuFileOpen"),
        QStringLiteral("mnuFileGetfromCt"), QStringLiteral("mnuFileSave"),
        QStringLiteral("mnuFileSaveAs"), QStringLiteral("mnuFileShogo"),
        QStringLiteral("mnuFileLoadtoCt"), QStringLiteral("mnuFilePageSetup"),
        QStringLiteral("mnuFilePrint"), QStringLiteral("mnuEdit"),
        QStringLiteral("mnuFuncCtversion"), QStringLiteral("mnuFunctionCt"),
        QStringLiteral("mnuView"), QStringLiteral("mnuSettings")};
    return l;
}

// The Edit menu's line insert and delete, which the menu switch turns off but never on.
const QStringList &lineMenus()
{
    static const QStringList l = {QStringLiteral("mnuEditGyoInsert"), QStringLiteral("mnuEditGyoDelete")};
    return l;
}

// Appends the controls in list order, all with the same state.
void add(QList<Switch> &out, const QStringList &controls, bool on)
{
    for (const QString &c : controls)
        out.append({c, on});
}

} // namespace

// The clipboard flags are read only by SetEditCmdState; every other group ignores them.
QList<Switch> switchesOf(Group group, bool clipLineOk, bool clipCellOk)
{
    QList<Switch> out;
    switch (group) {
    // Off covers the line buttons too, while CMDBTN_Yuko below restores only the twelve buttons.
    case Group::CMDBTN_Muko:
        add(out, buttons12(), false);
        add(out, lineButtons(), false);
        break;
    case Group::CMDBTN_Yuko:
        add(out, buttons12(), true);
        break;
    case Group::ToolBar_Muko:
        add(out, toolbarPlain(), false);
        add(out, toolbarEdit(), false);
        break;
    case Group::ToolBar_Yuko:
        add(out, toolbarPlain(), true);
        break;
    case Group::Menyu_Muko:
        add(out, menus14(), false);
        add(out, lineMenus(), false);
        break;
    case Group::Menyu_Yuko:
        add(out, menus14(), true);
        break;
    // Only the function menu title, which menus14 also holds, so Menyu_Yuko turns it on as well.
    case Group::MenuFunction_Muko:
        out.append({QStringLiteral("mnuFunctionCt"), false});
        break;
    case Group::MenuFunction_Yuko:
        out.append({QStringLiteral("mnuFunctionCt"), true});
        break;
    case Group::EditCMD_Muko:
        add(out, lineButtons(), false);
        add(out, lineMenus(), false);
        // The Edit menu's copy and paste entries appear only here and in SetEditCmdState.
        add(out, {QStringLiteral("mnuEditLineCopy"), QStringLiteral("mnuEditCellCopy"),
                  QStringLiteral("mnuEditLinePaste"), QStringLiteral("mnuEditCellPaste")},
            false);
        add(out, toolbarEdit(), false);
        break;
    // Insert, delete and both copies always come on; each paste follows its flag. With clipLineOk
    // false and clipCellOk true, for example, the two cell pastes come on and the two line pastes
    // go off.
    case Group::SetEditCmdState:
        add(out, lineButtons(), true);
        add(out, lineMenus(), true);
        out.append({QStringLiteral("mnuEditCellCopy"), true});
        out.append({QStringLiteral("tbCellCopy"), true});
        out.append({QStringLiteral("mnuEditCellPaste"), clipCellOk});
        out.append({QStringLiteral("tbCellPaste"), clipCellOk});
        out.append({QStringLiteral("mnuEditLineCopy"), true});
        out.append({QStringLiteral("tbLineCopy"), true});
        out.append({QStringLiteral("mnuEditLinePaste"), clipLineOk});
        out.append({QStringLiteral("tbLinePaste"), clipLineOk});
        break;
    }
    return out;
}

// Each line pastes whole lines when its last field is true, so the two line pastes follow
// gClipLineOk and the two cell pastes follow gClipCellOk.
const QList<PasteSwitch> &pasteSwitches()
{
    static const QList<PasteSwitch> l = {
        {QStringLiteral("mnuEditCellCopy"), QStringLiteral("mnuEditCellPaste"), false},
        {QStringLiteral("tbCellCopy"), QStringLiteral("tbCellPaste"), false},
        {QStringLiteral("mnuEditLineCopy"), QStringLiteral("mnuEditLinePaste"), true},
        {QStringLiteral("tbLineCopy"), QStringLiteral("tbLinePaste"), true}};
    return l;
}

// Built from the same lists as switchesOf, so it names every control any switch sets, each once.
QStringList switchedControls()
{
    QStringList all;
    all << buttons12() << lineButtons() << toolbarPlain() << toolbarEdit() << menus14()
        << lineMenus()
        << QStringList{QStringLiteral("mnuEditLineCopy"), QStringLiteral("mnuEditCellCopy"),
                       QStringLiteral("mnuEditLinePaste"), QStringLiteral("mnuEditCellPaste")};
    return all;
}

// An empty entry marks a separator. Each other key, with "tb" before it, is a name in toolbarPlain
// or toolbarEdit.
QStringList toolbarKeys()
{
    return {QStringLiteral("New"),       QStringLiteral("Open"),      QStringLiteral("Save"),
            QString(),                   QStringLiteral("Print"),     QString(),
            QStringLiteral("Read"),      QStringLiteral("Load"),      QStringLiteral("Shogo"),
            QString(),                   QStringLiteral("LineCopy"),  QStringLiteral("LinePaste"),
            QStringLiteral("CellCopy"),  QStringLiteral("CellPaste"), QString(),
            QStringLiteral("InputOutput"), QString(),                 QStringLiteral("MoveTest"),
            QString(),                   QStringLiteral("Group"),     QString(),
            QStringLiteral("SqMacro")};
}

} // namespace core::cmdswitch

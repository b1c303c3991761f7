#pragma once

#include <functional>

class QWidget;

namespace platform {

// Every road out of a window (its close box, Alt+F4, Escape, its own Close or End command, the
// main window's Exit, the desktop session's end) first leaves the control being edited as a move
// within the window leaves it (`leavesControl`, platform/FieldLeave.h): the control's check runs,
// so a value it takes is stored before the window's own close question looks for changes, and a
// value it refuses is told (a beep or a box, as every refusal is). A leave that told a refusal
// and changed what the control shows (a field emptied, an editor closed on its old value) keeps
// the window open, so nothing typed goes with the window unheard; a second road out then finds
// nothing left to leave, so no value read from elsewhere can hold a window open. Each window's close
// (closeEvent, reject, its Close command) asks `openEditLeft` once its own busy checks passed.

// A window's own way of leaving its open edit, for an edit whose check the focus leaving alone
// does not settle (the position grid's editor tells its refusal later, once the hand is free):
// true when the value was taken or no edit was open, false when a refusal was told. Lives as
// long as the window; it stands in for the focus leaving.
void setEditLeaver(QWidget &window, std::function<bool()> leave);

// Leaves `window`'s open edit; false when a refusal was told: the window then stays open, the
// focus back on the control left.
bool openEditLeft(QWidget &window);

// The same for every shown window of the program (the desktop session ending); false when any
// told a refusal.
bool everyOpenEditLeft();

} // namespace platform

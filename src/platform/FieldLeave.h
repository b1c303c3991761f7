#pragma once

#include <functional>

class QEvent;
class QWidget;

namespace platform {

// A control's check on leaving it (a value out of its range emptied with a beep, a list rebuilt
// from the text typed into it) answers the operator moving on within the window: a click on
// another control, Tab, Enter moving on, the program's setFocus. The window losing activation
// (another window or another program made active, a desktop switch, a box over it) or a popup
// or the menu bar taking the focus for a while (a list's own drop-down, a context menu) is no
// leaving: the control keeps what it shows, and its check runs when the focus next moves on
// from it.

// Whether `event` is such a leaving of the control it is delivered to.
bool leavesControl(const QEvent &event);

// Runs `check` each time `control` is left so; the watch lives as long as the control.
void onLeaving(QWidget *control, std::function<void()> check);

} // namespace platform

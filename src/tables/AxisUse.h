#pragma once

#include "tables/DevSetting.h"

#include <functional>

namespace tables {

// The axis use as a mask, bit a set for axis a + 1 in use.
int axisUseMask(const bool (&unused)[kAxisCount]);

// The one way a new axis use becomes current without new actuators (the controller's read,
// a choice in a setup window, a snapshot put back): gAxisUnused from the mask, then told
// (currentActuatorsChanged).
void setAxisUse(int mask);

// The one owner of what follows a new axis use or new actuators: every change of either goes
// through it (setAxisUse, `actuators::makeActuatorsCurrent`, a snapshot of the current set put
// back). Whatever shows a set made for them (the open parameter window, its hook) follows once
// the operation that changed them has ended, so that an operation of several steps is followed
// once, after its own boxes. A set kept while the window is closed is compared as the window
// opens again.
void currentActuatorsChanged();
void setParaWindowActuatorsHook(std::function<void()> hook);

} // namespace tables

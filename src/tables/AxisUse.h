#pragma once

#include "tables/DevSetting.h"

#include <QStringList>
#include <functional>

namespace tables {

// The axis use as a mask, bit a set for axis a + 1 in use.
int axisUseMask(const bool (&unused)[kAxisCount]);

// The PC's axis use is one value, held here and written only here. Everything else reads it:
// gAxisUnused (tables/DevSetting.h) and the parameter set's "1. AXIS", gAxisMask
// (tables/ParaSet.h), are read-only views of it, so they cannot disagree and nothing else can
// write them. A value a file, a block or a field carries for "1. AXIS" is compared with it, or
// handed to one of the functions below; it never stands in for it.
int axisUse();

// The one way a new axis use becomes current (the controller's read, a choice in a setup
// window, a file's axis use taken, new actuators made current): then told
// (currentActuatorsChanged), and an axis it takes into use with no actuator known is noted.
void setAxisUse(int mask);
// The same for an axis use put back as a snapshot held it: the axes it takes into use again were
// in use before, and are not told as new.
void putAxisUseBack(int mask);
// The axis use as a start takes it, before any window shows it: nothing is told or noted.
void takeAxisUseAtStart(int mask = (1 << kAxisCount) - 1);

// Whether the PC knows the actuator of an axis: a size and a speed letter.
bool actuatorKnown(int axis);
// The same rule for an actuator held elsewhere (the controller's, a set's).
bool actuatorKnown(const QString &size, const QString &speed);
// The axis use changed from `usedBefore` (a mask): once the operation has ended, each axis in
// use then and not before its first change, with no actuator known, is told in one box that
// names it and what to do (3106, 3107). An axis taken out and put back by the same operation is
// not taken into use.
void noteAxisUseChanged(int usedBefore);
// The lines of that box, the check then done; empty when no axis taken into use lacks its
// actuator. A command that must say it before its own word takes them itself.
QStringList takeAxesWithoutActuator();
// Nothing noted, as at start (part of resetDevSetting).
void resetAxisUseNotes();

// The one owner of what follows a new axis use or new actuators: every change of either goes
// through it (setAxisUse, `actuators::makeActuatorsCurrent`, a snapshot of the current set put
// back). Whatever shows a set made for them (the open parameter window, its hook) follows once
// the operation that changed them has ended, so that an operation of several steps is followed
// once, after its own boxes. A set kept while the window is closed is compared as the window
// opens again.
void currentActuatorsChanged();
void setParaWindowActuatorsHook(std::function<void()> hook);
// What shows the axis use outside a set's window (the main window's headings, labels and grid)
// follows every change of it at once, whatever road made it: not only the roads that make
// actuators current.
void setAxisUseShownHook(std::function<void()> hook);

} // namespace tables

#pragma once

#include <QString>
#include <QStringList>

namespace tables {

// The axes of a mask (bit a set for axis a + 1) as the operator knows them: "axis 1",
// "axes 1 and 2", "axes 1, 2 and 4", or "no axis".
QString axesText(int mask);

// Where the operator changes the axes in use on both sides at once: the menu path of the
// online actuator window, its AXIS ENABLE and its Change and Write, as the windows name them.
QString axisUseRoadText();

// A change of the PC's axis use from `before` to `after` taken from the controller by the
// command `command` (a text id), axis by axis: empty when nothing changed.
QStringList axisUseTakenLines(int command, int before, int after);

// A menu text without its keyboard mark ("Settings(&S)" -> "Settings").
QString menuText(int id);

} // namespace tables

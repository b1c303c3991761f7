#pragma once

#include <QString>

namespace tables {

// The axes of a mask (bit a set for axis a + 1) as the operator knows them: "axis 1",
// "axes 1 and 2", "axes 1, 2 and 4", or "no axis".
QString axesText(int mask);

// Where the operator changes the axes in use on both sides at once: the menu path of the
// online actuator window, its AXIS ENABLE and its Change and Write, as the windows name them.
QString axisUseRoadText();

// A menu text without its keyboard mark ("Settings(&S)" -> "Settings").
QString menuText(int id);

} // namespace tables

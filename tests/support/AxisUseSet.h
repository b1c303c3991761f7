#pragma once

#include "tables/AxisUse.h"

// A test's start sets the PC's axis use through its owner, as a start-up does: nothing told.
namespace testsupport {

inline void setAxisUse(int mask)
{
    tables::takeAxisUseAtStart(mask);
}

inline void setAxisUnused(int axis, bool unused)
{
    const int bit = 1 << axis;
    setAxisUse(unused ? tables::axisUse() & ~bit : tables::axisUse() | bit);
}

} // namespace testsupport

#include "tables/ActuatorSet.h"

#include "tables/CellEntry.h"

namespace tables {

bool ActuatorSet::Axis::operator==(const Axis &other) const
{
    if (used != other.used)
        return false;
    if (!used)
        return true;
    return size == other.size && speed == other.speed && stroke == other.stroke && lead == other.lead
           && ppr == other.ppr && maxPulse == other.maxPulse && newType == other.newType
           && vertical == other.vertical && withPG == other.withPG;
}

ActuatorSet ActuatorSet::current()
{
    // The actuator of each axis as the entry and the checks read it, and the flags only the
    // parameters carry.
    ActuatorSet set;
    for (int a = 0; a < kAxisCount; ++a) {
        const AxisInfo info = axisInfo(a);
        Axis &x = set.axis[a];
        x.used = info.used;
        x.size = info.size;
        x.speed = info.speed;
        x.stroke = info.devStroke;
        x.lead = info.lead;
        x.ppr = info.ppr;
        x.maxPulse = info.maxPulse;
        x.newType = gAxisNewType[a];
        x.vertical = gDevVertical[a];
        x.withPG = gDevWithPG[a];
    }
    return set;
}

bool ActuatorSet::operator==(const ActuatorSet &other) const
{
    for (int a = 0; a < kAxisCount; ++a) {
        if (axis[a] != other.axis[a])
            return false;
    }
    return true;
}

} // namespace tables

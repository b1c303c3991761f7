/*
 * Takes two snapshots of every axis's actuator, one from the PC's entry data and flags (current)
 * and one from the values last read back from the controller (readBack), and compares them axis by
 * axis. An axis out of use on both sides equals any other, whatever stale values it holds; qz and
 * family never enter the comparison.
 */
#include "tables/ActuatorSet.h"

#include "tables/CellEntry.h"
#include "tables/ParaSet.h"

namespace tables {

bool ActuatorSet::Axis::operator==(const Axis &other) const
{
    if (used != other.used)
        return false;
    // Both out of use: equal without looking further.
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
        x.qz = gDevIsQz[a];
        x.family = gDevFamily[a];
    }
    return set;
}

ActuatorSet ActuatorSet::readBack()
{
    ActuatorSet set;
    for (int a = 0; a < kAxisCount; ++a) {
        Axis &x = set.axis[a];
        x.used = !gAxisUnused[a];
        x.size = gPrmActSize[a];
        x.speed = gPrmActSpeed[a];
        x.stroke = gPrmActStroke[a];
        x.lead = gCtDevLead[a];
        x.ppr = gCtDevPPR[a];
        x.maxPulse = gAxisStrokeLimit[a];
        // Kind 1 is the vertical one; kinds 0 and 1 together mark the QZ family below.
        x.vertical = gCtDevKind[a] == 1;
        x.withPG = gCtDevWithPG[a] != 0;
        // TYPE 0 and 1 are the kinds of the QZ family.
        x.qz = gCtDevKind[a] == 0 || gCtDevKind[a] == 1;
    }
    return set;
}

bool ActuatorSet::operator==(const ActuatorSet &other) const
{
    // Stops at the first axis that differs; all kAxisCount axes must match.
    for (int a = 0; a < kAxisCount; ++a) {
        if (axis[a] != other.axis[a])
            return false;
    }
    return true;
}

} // namespace tables

/*
 * Copies every axis's pending actuator settings, gDevFamily and axis use into a snapshot, and
 * writes them back, so a cancelled window leaves them as they were.
 */
#include "actuators/PendingSnapshot.h"

#include "tables/AxisUse.h"

PendingSnapshot PendingSnapshot::capture()
{
    PendingSnapshot s;
    for (int a = 0; a < kAxisCount; ++a) {
        s.unused[a] = gDevSetteiUnused[a];
        s.family[a] = gDevSetteiFamily[a];
        s.size[a] = gDevSetteiSize[a];
        s.speed[a] = gDevSetteiSpeed[a];
        s.stroke[a] = gDevSetteiStroke[a];
        s.newType[a] = gDevSetteiNewType[a];
        s.vertical[a] = gDevSetteiVertical[a];
        s.withPG[a] = gDevSetteiWithPG[a];
        s.devFamily[a] = gDevFamily[a];
        s.axisUnused[a] = gAxisUnused[a];
    }
    return s;
}

void PendingSnapshot::restore() const
{
    for (int a = 0; a < kAxisCount; ++a) {
        gDevSetteiUnused[a] = unused[a];
        gDevSetteiFamily[a] = family[a];
        gDevSetteiSize[a] = size[a];
        gDevSetteiSpeed[a] = speed[a];
        gDevSetteiStroke[a] = stroke[a];
        gDevSetteiNewType[a] = newType[a];
        gDevSetteiVertical[a] = vertical[a];
        gDevSetteiWithPG[a] = withPG[a];
        gDevFamily[a] = devFamily[a];
    }
    // The axis use goes back through putAxisUseBack with a mask, rather than by writing
    // gAxisUnused directly.
    tables::putAxisUseBack(tables::axisUseMask(axisUnused));
}

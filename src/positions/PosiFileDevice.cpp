/*
 * Moves the actuator setting between the file's copy (the gDevSettei arrays) and the system's
 * current one, compares the two, and takes and restores a snapshot of both.
 * ReflectFileDevice2PcDevice copies each axis the file uses into the current setting, then sets
 * axis use from the file's unused flags. CompareActuatorSettingOfPosifile2PC reports whether any
 * axis the file uses differs. DevSettingSnapshot::take records both sets per axis, and restore
 * writes them back.
 */
#include "positions/PosiFileDevice.h"

#include "tables/AxisUse.h"

void ReflectFileDevice2PcDevice()
{
    // The file's actuators first: the new axis use is then told with them.
    for (int a = 0; a < kAxisCount; ++a) {
        // An axis the file marks unused keeps the system's actuator fields, though the mask below
        // still makes it unused.
        if (gDevSetteiUnused[a])
            continue;
        gAxisNewType[a] = gDevSetteiNewType[a];
        gDevSize[a] = gDevSetteiSize[a];
        gDevSpeed[a] = gDevSetteiSpeed[a];
        gDevStroke[a] = gDevSetteiStroke[a];
        gDevWithPG[a] = gDevSetteiWithPG[a];
        gDevVertical[a] = gDevSetteiVertical[a];
    }
    tables::setAxisUse(tables::axisUseMask(gDevSetteiUnused));
}

// 1 at the first axis the file uses whose new-type flag, size, speed, stroke, PG or vertical flag
// differs, otherwise 0. Axis use itself is not compared, so a file that uses no axis gives 0.
int CompareActuatorSettingOfPosifile2PC()
{
    for (int a = 0; a < kAxisCount; ++a) {
        if (gDevSetteiUnused[a])
            continue;
        if (gAxisNewType[a] != gDevSetteiNewType[a] || gDevSize[a] != gDevSetteiSize[a]
            || gDevSpeed[a] != gDevSetteiSpeed[a] || gDevStroke[a] != gDevSetteiStroke[a]
            || gDevWithPG[a] != gDevSetteiWithPG[a] || gDevVertical[a] != gDevSetteiVertical[a])
            return 1;
    }
    return 0;
}

namespace positions {

// Holds the current set, including the unused flags, and the file's set, so that a refused open
// can put both back.
DevSettingSnapshot DevSettingSnapshot::take()
{
    DevSettingSnapshot s;
    for (int a = 0; a < kAxisCount; ++a) {
        s.unused[a] = gAxisUnused[a];
        s.isQz[a] = gDevIsQz[a];
        s.family[a] = gDevFamily[a];
        s.size[a] = gDevSize[a];
        s.speed[a] = gDevSpeed[a];
        s.stroke[a] = gDevStroke[a];
        s.lead[a] = gDevLead[a];
        s.ppr[a] = gDevPPR[a];
        s.withPg[a] = gDevWithPG[a];
        s.vertical[a] = gDevVertical[a];
        s.newType[a] = gAxisNewType[a];
        s.newTypeStr[a] = gDevNewTypeStr[a];
        s.maxPulse[a] = gDevMaxPulse[a];
        s.strokeMm[a] = gStrokeMm[a];
        s.setteiUnused[a] = gDevSetteiUnused[a];
        s.setteiFamily[a] = gDevSetteiFamily[a];
        s.setteiSize[a] = gDevSetteiSize[a];
        s.setteiSpeed[a] = gDevSetteiSpeed[a];
        s.setteiStroke[a] = gDevSetteiStroke[a];
        s.setteiNewType[a] = gDevSetteiNewType[a];
        s.setteiVertical[a] = gDevSetteiVertical[a];
        s.setteiWithPg[a] = gDevSetteiWithPG[a];
    }
    return s;
}

// Each stored field is written back except the unused flags. Those go back only through
// putAxisUseBack, as the mask built from them.
void DevSettingSnapshot::restore() const
{
    for (int a = 0; a < kAxisCount; ++a) {
        gDevIsQz[a] = isQz[a];
        gDevFamily[a] = family[a];
        gDevSize[a] = size[a];
        gDevSpeed[a] = speed[a];
        gDevStroke[a] = stroke[a];
        gDevLead[a] = lead[a];
        gDevPPR[a] = ppr[a];
        gDevWithPG[a] = withPg[a];
        gDevVertical[a] = vertical[a];
        gAxisNewType[a] = newType[a];
        gDevNewTypeStr[a] = newTypeStr[a];
        gDevMaxPulse[a] = maxPulse[a];
        gStrokeMm[a] = strokeMm[a];
        gDevSetteiUnused[a] = setteiUnused[a];
        gDevSetteiFamily[a] = setteiFamily[a];
        gDevSetteiSize[a] = setteiSize[a];
        gDevSetteiSpeed[a] = setteiSpeed[a];
        gDevSetteiStroke[a] = setteiStroke[a];
        gDevSetteiNewType[a] = setteiNewType[a];
        gDevSetteiVertical[a] = setteiVertical[a];
        gDevSetteiWithPG[a] = setteiWithPg[a];
    }
    // The current set is back as it was, its axis use with it: whatever follows it is told.
    tables::putAxisUseBack(tables::axisUseMask(unused));
}

} // namespace positions

/*
 * Checks whether the actuators chosen on the device panels could be written, and keeps nothing
 * from the check. takeChosenActuators copies each panel's choice into the pending gDevSettei
 * settings. The check then tests every axis in use against the code rules and the catalogue, and
 * then tests the factory parameters for that axis mask. chosenActuatorsWritable wraps all of this
 * between a snapshot of the pending settings and its restore.
 */
#include "actuators/ChosenActuators.h"

#include "actuators/DevCatalogue.h"
#include "tables/DevSetting.h"
#include "actuators/DevicePanels.h"
#include "actuators/PendingSnapshot.h"
#include "core/Messages.h"
#include "tables/ParaInput.h"
#include "tables/ParaSet.h"
#include "tables/StdParaList.h"

namespace actuators {

bool chosenAxisUsed(const DevicePanels &panels, int axis)
{
    return panels.axis[axis].chkAxisEnable.value != 0;
}

void takeChosenActuators(const DevicePanels &panels)
{
    for (int a = 0; a < kAxisCount; ++a) {
        const DevicePanels::Axis &p = panels.axis[a];
        // Every chosen axis is taken as QZ, so the family tests below always hold and only the
        // check boxes decide.
        gDevSetteiFamily[a] = QStringLiteral("QZ");
        gDevIsQz[a] = true;
        gDevSetteiSize[a] = p.comboDeviceSize.text;
        gDevSetteiSpeed[a] = p.comboDeviceSpeed.text;
        // A stroke beyond 16 bits is no actuator stroke: the checks refuse 0.
        gDevSetteiStroke[a] = DevicePanels::strokeValue(p.comboDeviceStroke.text).value_or(0);
        // Either a size that forces it or chkNewOrOld at 0 makes the axis new-type and vertical
        // whatever chkDevVsiyou says. Otherwise the axis is old-type and is vertical only with
        // that box at 1.
        if (DevicePanels::forcesNewAndVertical(gDevSetteiSize[a]) || p.chkNewOrOld.value == 0) {
            gDevSetteiNewType[a] = true;
            gDevSetteiVertical[a] = true;
        } else {
            gDevSetteiNewType[a] = false;
            gDevSetteiVertical[a] = gDevSetteiFamily[a] == QLatin1String("QZ") && p.chkDevVsiyou.value == 1;
        }
        gDevSetteiWithPG[a] = gDevSetteiFamily[a] == QLatin1String("QZ") && p.chkDevPgUse.value == 1;
    }
}

namespace {

bool writable(const DevicePanels &panels)
{
    takeChosenActuators(panels);
    int axisUse = 0;
    for (int a = 0; a < kAxisCount; ++a) {
        if (!chosenAxisUsed(panels, a))
            continue;
        // Bit a stands for axis a. Axes 0 and 2 in use give 5.
        axisUse |= 1 << a;
        // The code's own check and a catalogue row must both pass. One failing axis ends the check
        // with messages 4 and 5.
        if (CheckDevCode(gDevSetteiSize[a], gDevSetteiSpeed[a], gDevSetteiStroke[a]) != 0
            || DevListLookup3(gDevSetteiSize[a], gDevSetteiSpeed[a], gDevSetteiStroke[a]) != 0) {
            ResMsgBox({4, 5});
            return false;
        }
    }
    // The factory values the write would send, with their own message when a row is missing.
    if (SetStdParameta2(axisUse) != 0)
        return false;
    if (ParametaValueCheck2(axisUse) != 0) {
        ResMsgBox({1524, 1525});
        return false;
    }
    return true;
}

} // namespace

bool chosenActuatorsWritable(const DevicePanels &panels)
{
    // writable overwrites the pending settings, so they are captured first and put back whatever
    // the result.
    const PendingSnapshot pending = PendingSnapshot::capture();
    // Never kept: the check changes no parameter.
    tables::ParaSetGuard parameters;
    const bool ok = writable(panels);
    pending.restore();
    return ok;
}

} // namespace actuators

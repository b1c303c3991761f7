#include "actuators/CurrentActuators.h"

#include "actuators/DevDesignation.h"
#include "tables/DevSetting.h"
#include "actuators/DevSettingStore.h"
#include "actuators/DeviceChange.h"
#include "core/BusyGuard.h"
#include "core/MainForm.h"
#include "tables/ActuatorSet.h"
#include "tables/AxisScale.h"
#include "tables/AxisUse.h"
#include "core/Module2Calc.h"

namespace actuators {

namespace {

bool g_positionsCheckPending = false;

// Positions left with new actuators are checked once the operation that brought them has
// ended: by then they are the ones the grid keeps (a read that failed, a file's, the grid's).
void checkLeftPositionsWhenIdle()
{
    BusyGuard::onceWhenIdle(g_positionsCheckPending, [] { checkPositionsWithNewActuators(); });
}

} // namespace

int makeActuatorsCurrent(int options, std::optional<int> axisUse)
{
    const tables::ActuatorSet before = tables::ActuatorSet::current();
    if (axisUse)
        tables::setAxisUse(*axisUse);
    if (options & ControllerReadBack) {
        LetDevFlags();
        CheckDevSetting();
        CulcStrokeMm();
    } else {
        CulcDevLimits();
    }
    if (!(options & KeepNewTypeFlags))
        CopyNewTypeFlag();
    // The next offline start must convert and limit with these actuators, not the old ones.
    const int stored = options & DoNotStore ? 0 : SaveDevSetting();
    DispDeviceName();
    DispAxisData();
    DispPulsePerMm();
    if (!(options & PositionsLeft))
        convertPositionsToNewActuators();
    else if (tables::ActuatorSet::current() != before)
        // A position beyond a shorter stroke is told on this road too, as a conversion tells it.
        checkLeftPositionsWhenIdle();
    // A parameter set kept or shown for other actuators must not come back nor be written.
    tables::currentActuatorsChanged();
    // An axis this road took into use without an actuator the PC knows is told, after the
    // window's follow, as on every road.
    int usedBefore = 0;
    for (int a = 0; a < kAxisCount; ++a) {
        if (before.axis[a].used)
            usedBefore |= 1 << a;
    }
    tables::noteAxisUseChanged(usedBefore);
    return stored;
}

} // namespace actuators

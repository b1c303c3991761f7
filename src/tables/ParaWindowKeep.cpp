/*
 * Holds the one kept window state for the whole run and finds the axes whose kept values no longer
 * match the current actuators.
 */
#include "tables/ParaWindowKeep.h"


namespace tables {

void ParaWindowKeep::clear()
{
    fields.clear();
    madeFor = ActuatorSet();
}

ParaWindowKeep &keptParaWindow()
{
    static ParaWindowKeep kept;
    return kept;
}

QList<ParaAxisDrop> paraAxisDrops(const ActuatorSet &madeFor, const ActuatorSet &now)
{
    QList<ParaAxisDrop> drops;
    for (int a = 0; a < kAxisCount; ++a) {
        const ActuatorSet::Axis &before = madeFor.axis[a];
        // An axis that was unused before is never dropped.
        if (before.used && before != now.axis[a])
            drops.append({a, before, now.axis[a]});
    }
    return drops;
}

} // namespace tables

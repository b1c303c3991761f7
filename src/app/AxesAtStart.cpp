/*
 * Puts every axis into its start-up state: the parameter arrays are cleared, the start-up axis use
 * is taken, and each axis is marked as a new-type QZ device.
 */
#include "app/AxesAtStart.h"

#include "tables/DevSetting.h"
#include "tables/AxisUse.h"
#include "tables/ParaSet.h"

namespace app::startup {

void resetAxesForStart()
{
    ClearParaArrays();
    tables::takeAxisUseAtStart();
    for (int a = 0; a < kAxisCount; ++a) {
        gDevIsQz[a] = true;
        gDevFamily[a] = QStringLiteral("QZ");
        gAxisNewType[a] = true;
        gDevSetteiNewType[a] = true;
    }
}

} // namespace app::startup

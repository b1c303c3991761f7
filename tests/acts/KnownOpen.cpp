// The invariants known broken on this branch, each with the fault it belongs to; the property
// skips each for the acts of its family. The table empties as the faults are mended.
#include "acts/OperatorBench.h"

#include <QByteArray>
#include <QtGlobal>

namespace acts {

const QList<KnownOpen> &knownOpen()
{
    static const QList<KnownOpen> table = {
        {"HeadingsShowPcAxisUse", "InitialParameter",
         "the main window's headings do not follow the axis use that the parameter window's "
         "Initial Parameter or Read from C/T sets"},
        {"HeadingsShowPcAxisUse", "ReadFromCt",
         "the main window's headings do not follow the axis use that the parameter window's "
         "Initial Parameter or Read from C/T sets"},
        {"SetAxisIsPcAxisUse", "OpenPositionFile",
         "a refused position-file open puts the PC's axis use back, not the set's \"1. AXIS\""},
        // An online actuator window's flag and mask outlive it and decide a later open.
        {"AxisUseChangeIsNamed", "OpenPositionFile",
         "a position file's actuators taken after the online actuator window closed: every axis or the file's "
         "other axes dropped, without a box"},
        {"FileActuatorsTakenWhole", "OpenPositionFile",
         "a position file's actuators taken after the online actuator window closed: every axis or the file's "
         "other axes dropped, without a box"},
        // The axis use reaches the controller before the blocks and the checks of the write.
        {"ControllerAxesHoldTheirBlocks", "OnlineActuatorWindow",
         "a write's axis use reaches the controller before its checks and blocks: a stop leaves an axis "
         "on without blocks, unnamed"},
        {"ControllerAxesHoldTheirBlocks", "ParaWrite",
         "a write's axis use reaches the controller before its checks and blocks: a stop leaves an axis "
         "on without blocks, unnamed"},
        {"SavedPositionFileOpensAgain", "SavePositionFile",
         "a position file saved while an axis is in use without an actuator never opens again"},
        {"SavedSetHoldsOnlyUsedAxes", "ParaSave",
         "values of an axis not in use stay in the set and are written by the next Save"},
        {"AxisUseChangeIsNamed", "ReadFromCt",
         "Read from C/T takes the controller's axis use without a box naming each axis it changes"},
    };
    return table;
}

bool isKnownOpen(const char *invariant, const std::string &family)
{
    // QZ_ACTS_STRICT=1 checks every invariant; a list of invariants (or invariant@family) checks
    // those.
    static const QByteArrayList strict = qgetenv("QZ_ACTS_STRICT").split(',');
    if (strict.contains("1") || strict.contains(invariant)
        || strict.contains(QByteArray(invariant) + '@' + QByteArray::fromStdString(family)))
        return false;
    for (const KnownOpen &k : knownOpen()) {
        if (qstrcmp(k.invariant, invariant) == 0 && (qstrcmp(k.family, "*") == 0 || family == k.family))
            return true;
    }
    return false;
}

} // namespace acts

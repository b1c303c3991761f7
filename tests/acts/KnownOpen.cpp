// The invariants known broken on this branch, each with the fault it belongs to; the property
// skips each for the acts of its family. The table empties as the faults are mended.
#include "acts/OperatorBench.h"

#include <QByteArray>
#include <QtGlobal>

namespace acts {

const QList<KnownOpen> &knownOpen()
{
    static const QList<KnownOpen> table = {
        // Stale from then on, whatever act follows.
        {"HeadingsShowPcAxisUse", "*",
         "the main window's headings do not follow the axis use that the parameter window's "
         "Initial Parameter or Read from C/T sets"},
        // An online actuator window's flag and mask outlive it and decide a later open.
        {"AxisUseChangeIsNamed", "OpenPositionFile",
         "a position file's actuators taken after the online actuator window closed: every axis or the file's "
         "other axes dropped, without a box"},
        {"FileActuatorsTakenWhole", "OpenPositionFile",
         "a position file's actuators taken after the online actuator window closed: every axis or the file's "
         "other axes dropped, without a box"},
        {"AxisUseChangeIsNamed", "ReadFromCt",
         "Read from C/T takes the controller's axis use without a box naming each axis it changes"},
    };
    return table;
}

bool isKnownOpen(const char *invariant, const std::string &family)
{
    // QZ_ACTS_STRICT=1 checks every invariant; a list of invariants checks those.
    static const QByteArrayList strict = qgetenv("QZ_ACTS_STRICT").split(',');
    if (strict.contains("1") || strict.contains(invariant))
        return false;
    for (const KnownOpen &k : knownOpen()) {
        if (qstrcmp(k.invariant, invariant) == 0 && (qstrcmp(k.family, "*") == 0 || family == k.family))
            return true;
    }
    return false;
}

} // namespace acts

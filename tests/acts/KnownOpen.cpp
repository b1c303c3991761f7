// The invariants known broken on this branch, each with the fault it belongs to; the property
// skips each for the acts of its family. The table empties as the faults are mended.
#include "acts/OperatorBench.h"

#include <QByteArray>
#include <QtGlobal>

namespace acts {

const QList<KnownOpen> &knownOpen()
{
    static const QList<KnownOpen> table = {
        {"SavedSetHoldsOnlyUsedAxes", "ParaSave",
         "values of an axis the PC no longer uses stay in the set and the next Save writes them: an axis "
         "read from the controller, or brought by Change Device's parameter file, left by a later Read "
         "from C/T or Initial Parameter; an axis Initial Parameter's setup window chose but the PC did "
         "not keep (its question answered No)"},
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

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
         "the parameter window's Initial Parameter whose setup window takes axes into use that the "
         "PC then does not keep (its question answered No): the set keeps those axes' standard "
         "values, and the next Save writes them"},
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

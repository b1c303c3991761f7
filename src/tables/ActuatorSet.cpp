#include "tables/ActuatorSet.h"

#include "core/Messages.h"
#include "tables/CellEntry.h"
#include "tables/ParaSet.h"

namespace tables {

bool ActuatorSet::Axis::operator==(const Axis &other) const
{
    if (used != other.used)
        return false;
    if (!used)
        return true;
    return size == other.size && speed == other.speed && stroke == other.stroke && lead == other.lead
           && ppr == other.ppr && maxPulse == other.maxPulse && newType == other.newType
           && vertical == other.vertical && withPG == other.withPG;
}

ActuatorSet ActuatorSet::current()
{
    // The actuator of each axis as the entry and the checks read it, and the flags only the
    // parameters carry.
    ActuatorSet set;
    for (int a = 0; a < kAxisCount; ++a) {
        const AxisInfo info = axisInfo(a);
        Axis &x = set.axis[a];
        x.used = info.used;
        x.size = info.size;
        x.speed = info.speed;
        x.stroke = info.devStroke;
        x.lead = info.lead;
        x.ppr = info.ppr;
        x.maxPulse = info.maxPulse;
        x.newType = gAxisNewType[a];
        x.vertical = gDevVertical[a];
        x.withPG = gDevWithPG[a];
    }
    return set;
}

ActuatorSet ActuatorSet::readBack()
{
    ActuatorSet set;
    for (int a = 0; a < kAxisCount; ++a) {
        Axis &x = set.axis[a];
        x.used = !gAxisUnused[a];
        x.size = gPrmActSize[a];
        x.speed = gPrmActSpeed[a];
        x.stroke = gPrmActStroke[a];
        x.lead = gCtDevLead[a];
        x.ppr = gCtDevPPR[a];
        x.maxPulse = gAxisStrokeLimit[a];
        x.vertical = gCtDevKind[a] == 1;
        x.withPG = gCtDevWithPG[a] != 0;
    }
    return set;
}

bool ActuatorSet::operator==(const ActuatorSet &other) const
{
    for (int a = 0; a < kAxisCount; ++a) {
        if (axis[a] != other.axis[a])
            return false;
    }
    return true;
}

QString actuatorName(const QString &size, const QString &speed, int stroke, bool withPG, bool vertical)
{
    QString name = size.trimmed() + speed + QLatin1Char('-') + QString::number(stroke);
    if (withPG)
        name += QLatin1Char('E');
    if (vertical)
        name += QLatin1Char('V');
    return name;
}

std::pair<QString, QString> actuatorNames(const ActuatorSet::Axis &first, const ActuatorSet::Axis &second)
{
    const auto name = [](const ActuatorSet::Axis &x) {
        return actuatorName(x.size, x.speed, x.stroke, x.withPG, x.vertical);
    };
    std::pair<QString, QString> names{name(first), name(second)};
    if (names.first != names.second)
        return names;
    const auto detail = [](const ActuatorSet::Axis &x) {
        return QStringLiteral(" (") + LoadResText(3084).arg(x.lead).arg(x.ppr).arg(x.maxPulse) + QLatin1Char(')');
    };
    names.first += detail(first);
    names.second += detail(second);
    return names;
}

} // namespace tables

#include "tables/ParaWindowKeep.h"

#include "core/Messages.h"

#include <QStringList>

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
        if (before.used && before != now.axis[a])
            drops.append({a, before, now.axis[a]});
    }
    return drops;
}

QString paraDropText(const QList<ParaAxisDrop> &drops)
{
    QStringList lines{LoadResText(3080)};
    for (const ParaAxisDrop &d : drops) {
        const QString axis = LoadResText(220 + d.axis);
        if (!d.now.used) {
            lines << LoadResText(3081).arg(axis);
            continue;
        }
        const auto [from, to] = actuatorNames(d.madeFor, d.now);
        lines << LoadResText(3082).arg(axis, from, to);
    }
    lines << LoadResText(3083);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace tables

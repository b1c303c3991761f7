#pragma once

#include "tables/ActuatorSet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace tables {

// What the parameter window showed as it was closed, field by field (the field's object name:
// its text, or the entry chosen in a choice list), kept for the whole run as the group and macro
// tables are, with the actuators it was made for: the next opening shows it again and drops, with
// a word, the values of the axes whose use or actuator has changed since (paraAxisDrops), so
// closing the window loses nothing typed, read, opened or set. Empty at start, when the window
// opens with its fields empty.
struct ParaWindowKeep
{
    QHash<QString, QVariant> fields;
    ActuatorSet madeFor;

    void clear();
};

ParaWindowKeep &keptParaWindow();

// An axis whose values a set made for other actuators must drop: in use then and not now, or
// in use with another actuator.
struct ParaAxisDrop
{
    int axis = 0;
    ActuatorSet::Axis madeFor;
    ActuatorSet::Axis now;
};
// The axes, in order, whose values a set made for `madeFor` cannot keep with `now` current.
// The values of the other axes and the single values stay theirs.
QList<ParaAxisDrop> paraAxisDrops(const ActuatorSet &madeFor, const ActuatorSet &now);

} // namespace tables

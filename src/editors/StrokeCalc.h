#pragma once

#include "platform/TypingRule.h"

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

class QObject;
class QValidator;

// The stroke-to-pulse calculation: a stroke in millimetres over the lead, times the pulses
// per revolution of the actuator kind, rounded up from the first decimal.

namespace editors {

constexpr int kPprStandard = 400;
constexpr int kStrokeLength = 3; // characters of the stroke field
constexpr int kLeadLength = 1;   // and of the lead field
constexpr int kPprQz57H = 192;

// The pulses, or nullopt when the lead is empty, zero or a value does not fit 16 bits.
std::optional<qint64> strokePulses(const QString &strokeText, const QString &leadText, int factor);

// An axis in use whose STROKE (pulses) goes beyond the stroke of the actuator the parameter set
// names for it, in pulses as the calculator converts it with the set's LEAD and PULSE.
struct StrokeBeyondActuator
{
    int axis = 0;
    qint64 stroke = 0;
    qint64 actuatorPulses = 0;
};
QList<StrokeBeyondActuator> strokesBeyondActuators();

// The key filter of the calculator's two fields (maximum 3 and 1 characters).
bool strokeCalcKeyAccepted(int maxLength, const QString &text, QChar key);
// The checks on leaving them: stroke 0 to 500, lead 2, 6 or 8, each text read strictly in
// its field's form (an empty stroke counts as 0).
bool strokeFieldAccepted(const QString &text);
bool leadFieldAccepted(const QString &text);
// What typing can put into a field of maxLength characters, and its validator, which holds
// every other road to the same rule.
platform::TypingRule strokeCalcRule(int maxLength);
QValidator *newStrokeCalcValidator(int maxLength, QObject *parent);

} // namespace editors

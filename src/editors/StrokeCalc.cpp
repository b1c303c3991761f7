/*
 * Converts a stroke in millimetres to pulses for the stroke calculator and for the write and save
 * checks, and holds the key and leave rules of the calculator's two fields. The arithmetic itself
 * is CulcRoundUpTenth; these functions read the fields strictly and turn its negative result into
 * zero.
 */
#include "editors/StrokeCalc.h"

#include "core/Module2Calc.h"
#include "tables/DevSetting.h"
#include "tables/ParaInput.h"
#include "tables/ParaSet.h"
#include "platform/FieldValidator.h"

namespace editors {

std::optional<qint64> strokePulses(const QString &strokeText, const QString &leadText, int factor)
{
    if (leadText.isEmpty())
        return std::nullopt;
    const auto stroke = tables::boxInteger(strokeText, platform::FieldForm{kStrokeLength, false}, false);
    const auto lead = tables::boxInteger(leadText, platform::FieldForm{kLeadLength, false}, false);
    // A lead that does not parse, or a lead of 0, gives no result instead of reaching the
    // division.
    if (!stroke || !lead || *lead == 0)
        return std::nullopt;
    const int pulses = CulcRoundUpTenth(int(*stroke), int(*lead), factor);
    // The field takes digits only, so only a stroke of 0 falls below a twentieth of a pulse
    // (-1): no pulses at all.
    return pulses < 0 ? 0 : pulses;
}

QList<StrokeBeyondActuator> strokesBeyondActuators()
{
    QList<StrokeBeyondActuator> beyond;
    for (int a = 0; a < kAxisCount; ++a) {
        // Each axis in use has its actuator's stroke in mm converted with the axis's LEAD and
        // PULSE and compared with its STROKE, which is already in pulses. An equal value passes.
        if (gAxisUnused[a])
            continue;
        // A stroke of 0 mm holds no pulse at all.
        const qint64 pulses = qMax(0, CulcRoundUpTenth(gPrmActStroke[a], gPrmAxisLead[a], int(gPrmAxisPulse[a])));
        if (qint64(gPrmAxisStroke[a]) > pulses)
            beyond.append({a, qint64(gPrmAxisStroke[a]), pulses});
    }
    return beyond;
}

bool strokeCalcKeyAccepted(int maxLength, const QString &text, QChar key)
{
    // Backspace (8) passes even in a full field. Tab (9) and digits pass only while the text is
    // shorter than maxLength, so a lead box holding "2" refuses '6'.
    if (key == QChar(8))
        return true;
    if (text.size() == maxLength)
        return false;
    return key == QChar(9) || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
}

bool strokeFieldAccepted(const QString &text)
{
    const auto v = tables::boxInteger(text, platform::FieldForm{kStrokeLength, false}, false);
    return v && *v >= 0 && *v <= 500;
}

bool leadFieldAccepted(const QString &text)
{
    const auto v = tables::boxInteger(text, platform::FieldForm{kLeadLength, false}, false);
    return v && (*v == 2 || *v == 6 || *v == 8);
}

platform::TypingRule strokeCalcRule(int maxLength)
{
    // The rule judges each key against empty text and leaves the length limit to its maxLength.
    return {maxLength, [maxLength](QChar c) { return strokeCalcKeyAccepted(maxLength, QString(), c); }};
}

QValidator *newStrokeCalcValidator(int maxLength, QObject *parent)
{
    const platform::TypingRule rule = strokeCalcRule(maxLength);
    return new platform::FieldValidator(rule.maxLength, rule.keyPasses, parent);
}

} // namespace editors

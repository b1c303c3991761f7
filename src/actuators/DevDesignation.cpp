#include "actuators/DevDesignation.h"

#include "actuators/DevCatalogue.h"
#include "core/Messages.h"
#include "core/Padding.h"
#include "tables/AxisUse.h"

QString gDevTypeLabel[kAxisCount];

namespace {

QString g_heading[kAxisCount];
std::function<void()> g_hook;

QString familyWord(bool qz, const QString &family)
{
    if (qz)
        return QStringLiteral("QZ");
    // The only other family the system knows is "JH".
    const QString f = family.trimmed();
    return f.isEmpty() || f == QLatin1String("QZ") ? QStringLiteral("JH") : f;
}

// The one way an actuator is named: the main window's labels and headings and every box.
QString designation(const tables::ActuatorSet::Axis &x)
{
    // The option codes decide whether a mark shows the axis' choice; an actuator the
    // catalogue does not know gets blank marks.
    const int pg = actuators::devPgOptionQuiet(x.size, x.speed, x.stroke);
    const int vertical = actuators::devVerticalOptionQuiet(x.size, x.speed, x.stroke);
    QString pgMark = QStringLiteral(" ");
    if (pg == 1)
        pgMark = x.withPG ? QStringLiteral("E") : QStringLiteral("_");
    QString verticalMark = QStringLiteral(" ");
    if (vertical == 1 && !x.newType)
        verticalMark = x.vertical ? QStringLiteral("V") : QStringLiteral("_");
    return familyWord(x.qz, x.family) + QLatin1Char('-') + x.size + x.speed + QLatin1Char('-')
           + DecSpacePad(x.stroke, 3) + pgMark + verticalMark;
}

// The axis as the main window shows it: the current actuator with the marks of its choice,
// not the flags the parameters carry.
tables::ActuatorSet::Axis shownAxis(int a)
{
    tables::ActuatorSet::Axis x = tables::ActuatorSet::current().axis[a];
    x.withPG = gDevSetteiWithPG[a];
    x.vertical = gDevSetteiVertical[a];
    return x;
}

} // namespace

namespace actuators {

void resetDevDesignation()
{
    for (int a = 0; a < kAxisCount; ++a) {
        gDevTypeLabel[a].clear();
        g_heading[a].clear();
    }
    g_hook = nullptr;
}

} // namespace actuators

QString DevDesignationText(int a)
{
    if (a < 0 || a >= kAxisCount)
        return QString();
    return designation(shownAxis(a));
}

QString DevLabelText(int axis)
{
    if (axis < 0 || axis >= kAxisCount || gAxisUnused[axis])
        return QString();
    return tables::actuatorKnown(axis) ? gDevTypeLabel[axis] : LoadResText(3108);
}

namespace actuators {

QString designationText(const tables::ActuatorSet::Axis &x)
{
    if (!x.used)
        return LoadResText(3109);
    if (!tables::actuatorKnown(x.size, x.speed))
        return LoadResText(3108);
    QString text = designation(x);
    // The blank marks at its end show nothing in a line of a box.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

std::pair<QString, QString> designationPair(const tables::ActuatorSet::Axis &first, const tables::ActuatorSet::Axis &second)
{
    std::pair<QString, QString> names{designationText(first), designationText(second)};
    if (names.first != names.second || !first.used || !second.used)
        return names;
    const auto detail = [](const tables::ActuatorSet::Axis &x) {
        return QStringLiteral(" (") + LoadResText(3084).arg(x.lead).arg(x.ppr).arg(x.maxPulse) + QLatin1Char(')');
    };
    names.first += detail(first);
    names.second += detail(second);
    return names;
}

tables::ActuatorSet::Axis currentDesignationAxis(int axis)
{
    return shownAxis(axis);
}

} // namespace actuators

QString DevGridHeading(int axis)
{
    if (axis < 0 || axis >= kAxisCount)
        return QString();
    return g_heading[axis];
}

void DispDeviceName()
{
    for (int a = 0; a < kAxisCount; ++a) {
        const QString label = LoadResText(220 + a);
        if (gAxisUnused[a]) {
            g_heading[a] = label + QStringLiteral(":************");
            gDevTypeLabel[a].clear();
            continue;
        }
        const QString text = DevDesignationText(a);
        gDevTypeLabel[a] = text;
        // An axis in use whose actuator the PC does not know is headed so, not by a designation
        // of empty parts.
        if (!tables::actuatorKnown(a)) {
            g_heading[a] = label + QLatin1Char(':') + LoadResText(3108);
            continue;
        }
        g_heading[a] = label + QLatin1Char(':') + text + (gAxisNewType[a] ? QString() : QStringLiteral("(Old)"));
    }
    if (g_hook)
        g_hook();
}

void setDeviceNameHook(std::function<void()> hook)
{
    g_hook = std::move(hook);
}

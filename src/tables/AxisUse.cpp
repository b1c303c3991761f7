#include "tables/AxisUse.h"

#include "core/BusyGuard.h"
#include "core/Messages.h"
#include "tables/ParaSet.h"
#include "platform/Dialogs.h"

namespace tables {

namespace {

std::function<void()> &openWindowHook()
{
    static std::function<void()> hook;
    return hook;
}

bool g_followPending = false;
bool g_noActuatorPending = false;
int g_takenIntoUse = 0; // axes taken into use and not told yet

} // namespace

int axisUseMask(const bool (&unused)[kAxisCount])
{
    int mask = 0;
    for (int a = 0; a < kAxisCount; ++a) {
        if (!unused[a])
            mask |= 1 << a;
    }
    return mask;
}

void setAxisUse(int mask)
{
    const int before = axisUseMask(gAxisUnused);
    for (int a = 0; a < kAxisCount; ++a)
        gAxisUnused[a] = (mask & (1 << a)) == 0;
    gAxisMask = axisUseMask(gAxisUnused);
    noteAxesTakenIntoUse(gAxisMask & ~before);
    currentActuatorsChanged();
}

bool actuatorKnown(int axis)
{
    return !gDevSize[axis].trimmed().isEmpty() && !gDevSpeed[axis].trimmed().isEmpty();
}

void noteAxesTakenIntoUse(int mask)
{
    if (mask == 0)
        return;
    g_takenIntoUse |= mask;
    // Told after the operation's own boxes: by then a read may have taken the controller's.
    BusyGuard::onceWhenIdle(g_noActuatorPending, [] {
        const QStringList lines = takeAxesWithoutActuator();
        if (!lines.isEmpty())
            platform::msgBox(lines.join(QStringLiteral("\r\n")));
    });
}

QStringList takeAxesWithoutActuator()
{
    QStringList lines;
    for (int a = 0; a < kAxisCount; ++a) {
        if ((g_takenIntoUse & (1 << a)) && !gAxisUnused[a] && !actuatorKnown(a))
            lines << LoadResText(3107).arg(LoadResText(220 + a));
    }
    g_takenIntoUse = 0;
    if (!lines.isEmpty())
        lines.prepend(LoadResText(3106));
    return lines;
}

void currentActuatorsChanged()
{
    BusyGuard::onceWhenIdle(g_followPending, [] {
        if (const std::function<void()> hook = openWindowHook())
            hook();
    });
}

void resetAxisUseNotes()
{
    g_takenIntoUse = 0;
}

void setParaWindowActuatorsHook(std::function<void()> hook)
{
    openWindowHook() = std::move(hook);
}

} // namespace tables

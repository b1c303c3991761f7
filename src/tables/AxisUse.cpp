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

bool g_unused[kAxisCount] = {};
int g_mask = (1 << kAxisCount) - 1;

bool g_followPending = false;
bool g_noActuatorPending = false;
bool g_useChanging = false; // a change of the axis use not checked yet
int g_usedBefore = 0;       // the axes in use before its first change

std::function<void()> &shownHook()
{
    static std::function<void()> hook;
    return hook;
}

void showAxisUse()
{
    if (const std::function<void()> hook = shownHook())
        hook();
}

} // namespace

} // namespace tables

// The read-only views of the one value.
const bool (&gAxisUnused)[kAxisCount] = tables::g_unused;
const int &gAxisMask = tables::g_mask;

namespace tables {

int axisUseMask(const bool (&unused)[kAxisCount])
{
    int mask = 0;
    for (int a = 0; a < kAxisCount; ++a) {
        if (!unused[a])
            mask |= 1 << a;
    }
    return mask;
}

namespace {

void takeAxisUse(int mask)
{
    for (int a = 0; a < kAxisCount; ++a)
        g_unused[a] = (mask & (1 << a)) == 0;
    g_mask = axisUseMask(g_unused);
}

} // namespace

int axisUse()
{
    return g_mask;
}

void setAxisUse(int mask)
{
    const int before = g_mask;
    takeAxisUse(mask);
    showAxisUse();
    // The window's follow first, then the axes without actuator: the order every road tells.
    currentActuatorsChanged();
    noteAxisUseChanged(before);
}

void putAxisUseBack(int mask)
{
    takeAxisUse(mask);
    showAxisUse();
    currentActuatorsChanged();
}

void takeAxisUseAtStart(int mask)
{
    takeAxisUse(mask);
}

bool actuatorKnown(int axis)
{
    return actuatorKnown(gDevSize[axis], gDevSpeed[axis]);
}

bool actuatorKnown(const QString &size, const QString &speed)
{
    return !size.trimmed().isEmpty() && !speed.trimmed().isEmpty();
}

void noteAxisUseChanged(int usedBefore)
{
    if (!g_useChanging) {
        g_useChanging = true;
        g_usedBefore = usedBefore;
    }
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
    for (int a = 0; a < kAxisCount && g_useChanging; ++a) {
        if (!(g_usedBefore & (1 << a)) && !gAxisUnused[a] && !actuatorKnown(a))
            lines << LoadResText(3107).arg(LoadResText(220 + a));
    }
    g_useChanging = false;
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
    g_useChanging = false;
}

void setParaWindowActuatorsHook(std::function<void()> hook)
{
    openWindowHook() = std::move(hook);
}

void setAxisUseShownHook(std::function<void()> hook)
{
    shownHook() = std::move(hook);
}

} // namespace tables

#include "tables/AxisUse.h"

#include "core/BusyGuard.h"

namespace tables {

namespace {

std::function<void()> &openWindowHook()
{
    static std::function<void()> hook;
    return hook;
}

bool g_followPending = false;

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
    for (int a = 0; a < kAxisCount; ++a)
        gAxisUnused[a] = (mask & (1 << a)) == 0;
    currentActuatorsChanged();
}

void currentActuatorsChanged()
{
    BusyGuard::onceWhenIdle(g_followPending, [] {
        if (const std::function<void()> hook = openWindowHook())
            hook();
    });
}

void setParaWindowActuatorsHook(std::function<void()> hook)
{
    openWindowHook() = std::move(hook);
}

} // namespace tables

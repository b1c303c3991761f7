/*
 * Counts nested busy guards in one process-wide depth, and queues tasks that must wait until no
 * guard is held. When the last guard ends, or a task is queued while nothing is busy, the queue
 * runs first-in, first-out. A reentrancy flag keeps a single loop draining the queue.
 */
#include "core/BusyGuard.h"

#include <QList>

namespace {
int g_depth = 0;
QList<std::function<void()>> g_idleTasks;
bool g_runningIdleTasks = false;

void runIdleTasks()
{
    // A task that holds a guard of its own ends it inside this loop: the loop goes on.
    if (g_runningIdleTasks)
        return;
    g_runningIdleTasks = true;
    // The depth is rechecked after each task, so a task that leaves a guard open stops the loop.
    // The remaining tasks then run when that guard ends.
    while (g_depth == 0 && !g_idleTasks.isEmpty()) {
        const std::function<void()> task = g_idleTasks.takeFirst();
        task();
    }
    g_runningIdleTasks = false;
}
} // namespace

BusyGuard::BusyGuard()
{
    ++g_depth;
}

BusyGuard::~BusyGuard()
{
    if (--g_depth == 0)
        runIdleTasks();
}

bool BusyGuard::busy()
{
    return g_depth > 0;
}

void BusyGuard::whenIdle(std::function<void()> task)
{
    g_idleTasks.append(std::move(task));
    if (g_depth == 0)
        runIdleTasks();
}

void BusyGuard::onceWhenIdle(bool &pending, std::function<void()> task)
{
    if (pending)
        return;
    pending = true;
    // pending is captured by reference, so the caller's flag must outlive the queued task. It is
    // cleared before the task runs, so the task may ask again.
    whenIdle([&pending, task = std::move(task)] {
        pending = false;
        task();
    });
}

bool commandRefused()
{
    return BusyGuard::busy();
}

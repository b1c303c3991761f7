/*
 * Drives the real desktop's pointer, buttons, keys and wheel through m_desktop. After each action
 * it waits up to five seconds until what m_seen recorded shows the application received it, and
 * returns false on timeout.
 */
#include "support/DesktopHand.h"

#include "support/RealDesktop.h"

#include <QtTest>

namespace {
constexpr int kTakenInMs = 5000;
} // namespace

bool DesktopHand::pointTo(QPoint onScreen)
{
    m_desktop.movePointer(onScreen);
    return QTest::qWaitFor([&] { return m_seen.pointer() == onScreen; }, kTakenInMs);
}

bool DesktopHand::press(int button)
{
    const int before = m_seen.presses();
    m_desktop.pressButton(button);
    return QTest::qWaitFor([&] { return m_seen.presses() > before; }, kTakenInMs);
}

bool DesktopHand::release(int button)
{
    const int before = m_seen.releases();
    m_desktop.releaseButton(button);
    return QTest::qWaitFor([&] { return m_seen.releases() > before; }, kTakenInMs);
}

bool DesktopHand::click(QPoint onScreen, int button)
{
    // Stops at the first step that is not seen, so a pointer that never arrives presses nothing.
    return pointTo(onScreen) && press(button) && release(button);
}

bool DesktopHand::tap(quint32 keysym, const QList<quint32> &held)
{
    // Each key held and the key itself come to the application as a press.
    const int before = m_seen.keys();
    const int presses = int(held.size()) + 1;
    // A failed tapKey returns false without waiting.
    return m_desktop.tapKey(keysym, held)
           && QTest::qWaitFor([&] { return m_seen.keys() >= before + presses; }, kTakenInMs);
}

bool DesktopHand::turnWheel(int notches)
{
    const int before = m_seen.wheelTurns();
    m_desktop.turnWheel(notches);
    // Each notch counts as one turn whatever its direction, and the total must match exactly.
    return QTest::qWaitFor([&] { return m_seen.wheelTurns() == before + qAbs(notches); }, kTakenInMs);
}

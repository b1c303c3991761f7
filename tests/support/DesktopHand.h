#pragma once

#include "support/SeenInput.h"

#include <QList>
#include <QPoint>

class RealDesktop;

// The operator's hand on a real desktop (support/RealDesktop): each move, button, key and wheel
// notch goes through the X server's test extension, and each call returns once the application
// has taken it in (a bounded wait), false when it did not. Made once the application is up.
class DesktopHand
{
public:
    explicit DesktopHand(RealDesktop &desktop) : m_desktop(desktop) {}

    bool pointTo(QPoint onScreen);
    bool press(int button = 1);   // 1 the left button, 2 the middle one
    bool release(int button = 1);
    // The pointer to the point and the button pressed and let go there.
    bool click(QPoint onScreen, int button = 1);
    // A key by its X keysym (e.g. 0xff09 Tab), pressed and let go, while the keys `held`
    // (e.g. 0xffe3 Control_L) are held down.
    bool tap(quint32 keysym, const QList<quint32> &held = {});
    // Notches of the wheel: positive up, negative down.
    bool turnWheel(int notches);

private:
    RealDesktop &m_desktop;
    SeenInput m_seen;
};

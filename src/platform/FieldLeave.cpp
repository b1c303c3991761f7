/*
 * Turns focus-out events into calls of a control's leave check. leavesControl sorts a FocusOut
 * into a real move within the window or a passing loss (a popup open, the window deactivated, a
 * popup or the menu bar taking the focus). onLeaving attaches a watch object, parented to the
 * control, that runs the check on each real move.
 */
#include "platform/FieldLeave.h"

#include <QApplication>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

namespace platform {

namespace {

class LeaveWatch : public QObject
{
public:
    LeaveWatch(QWidget *control, std::function<void()> check)
        : QObject(control)
        , m_check(std::move(check))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (leavesControl(*event))
            m_check();
        // Never consumes the event: the control still receives its focus-out, after the check has
        // run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_check;
};

} // namespace

bool leavesControl(const QEvent &event)
{
    if (event.type() != QEvent::FocusOut)
        return false;
    // A list's drop-down takes the focus twice: for the popup, then for its own list.
    if (QApplication::activePopupWidget())
        return false;
    switch (static_cast<const QFocusEvent &>(event).reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

void onLeaving(QWidget *control, std::function<void()> check)
{
    control->installEventFilter(new LeaveWatch(control, std::move(check)));
}

} // namespace platform

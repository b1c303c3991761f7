#include "platform/CloseGate.h"

#include "platform/Beep.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

const char kLeaverName[] = "platform::EditLeaver";

class EditLeaver : public QObject
{
public:
    EditLeaver(QWidget &window, std::function<bool()> leave) : QObject(&window), m_leave(std::move(leave))
    {
        setObjectName(QLatin1String(kLeaverName));
    }
    bool leave() const { return m_leave(); }

private:
    std::function<bool()> m_leave;
};

// What the operator has been told so far: every refusal sounds the beep or shows a box.
int toldSoFar()
{
    return beepCount() + boxCount();
}

// The focus leaves `control` as a move within the window takes it away: the focus really goes
// where the window is active (so an item view's editor is committed and closed, as Qt does for
// a click elsewhere); an inactive window's control gets the same event without a move.
void leave(QWidget &control)
{
    if (control.hasFocus()) {
        control.clearFocus();
        return;
    }
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&control, &out);
}

// What a control shows of its value: a list's current text, a field's or number box's text.
QVariant shown(const QWidget &control)
{
    const QVariant current = control.property("currentText");
    return current.isValid() ? current : control.property("text");
}

EditLeaver *leaverOf(const QWidget &window)
{
    return dynamic_cast<EditLeaver *>(window.findChild<QObject *>(QLatin1String(kLeaverName), Qt::FindDirectChildrenOnly));
}

} // namespace

void setEditLeaver(QWidget &window, std::function<bool()> leave)
{
    delete leaverOf(window);
    new EditLeaver(window, std::move(leave));
}

bool openEditLeft(QWidget &window)
{
    if (const EditLeaver *leaver = leaverOf(window))
        return leaver->leave();
    QWidget *focus = window.focusWidget();
    if (!focus || focus->window() != &window)
        return true;
    // An item view's editor goes with its edit: the focus comes back to the view.
    QPointer<QWidget> control = focus;
    QPointer<QWidget> holder = focus->parentWidget();
    const QVariant before = shown(*focus);
    const int told = toldSoFar();
    leave(*focus);
    // A refusal changes what the control shows (a field emptied, an editor closed on its old
    // value); a check that only tells again what the control already showed (a value read from
    // elsewhere and left untouched) keeps nobody in the window.
    const bool refused = toldSoFar() != told && (!control || !control->isVisible() || shown(*control) != before);
    // The focus comes back to what was left (or the view whose editor went), so a question the
    // window asks next, or a refusal, hands the keyboard back to it.
    QWidget *back = control && control->isVisible() ? control.data() : nullptr;
    while (!back && holder) {
        if (holder->focusPolicy() != Qt::NoFocus)
            back = holder;
        else
            holder = holder->parentWidget();
    }
    if (back && back->isEnabled())
        back->setFocus(Qt::OtherFocusReason);
    return !refused;
}

bool everyOpenEditLeft()
{
    bool allLeft = true;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow() && !openEditLeft(*w))
            allLeft = false;
    }
    return allLeft;
}

} // namespace platform

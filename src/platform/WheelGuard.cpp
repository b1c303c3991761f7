#include "platform/WheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <QWidget>

#include <limits>

namespace platform {

namespace {

// Qt gives a control whose policy is Qt::WheelFocus (lists, number boxes) the focus as the
// wheel turns over it; that focus would be no aim of the operator.
void keepWheelFocusOff(QWidget *w)
{
    if (w->focusPolicy() == Qt::WheelFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

// The scroll area whose own bar took a turn, as the area's viewport, which turns it as the
// area does (by either bar); null for anything else.
QWidget *scrolledBy(QWidget *taker)
{
    auto *bar = qobject_cast<QScrollBar *>(taker);
    if (!bar)
        return nullptr;
    for (QWidget *p = bar->parentWidget(); p; p = p->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(p)) {
            const bool own = area->verticalScrollBar() == bar || area->horizontalScrollBar() == bar;
            return own ? area->viewport() : nullptr;
        }
    }
    return nullptr;
}

// The keys that only change what other keys and the wheel mean.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Mode_switch:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

QPointer<WheelGuard> g_guard;

} // namespace

WheelGuard::WheelGuard(QObject *parent) : QObject(parent)
{
}

WheelGuard *WheelGuard::installed()
{
    return g_guard;
}

qint64 WheelGuard::pauseMs(quint64 from, quint64 to)
{
    if (to >= from)
        return qint64(to - from);
    if (from <= 0xFFFFFFFFu)
        return qint64(quint32(quint32(to) - quint32(from)));
    return std::numeric_limits<qint64>::max();
}

void WheelGuard::settle()
{
    if (!m_run.live || m_run.settled)
        return;
    m_run.settled = true;
    // The first turn has shown what the run scrolls: the last one offered it took it. A turn
    // that moved nothing (the pane at its end, a turn across a pane that scrolls only down) was
    // still offered to the pane or grid the pointer is in, and the run scrolls that one.
    if (!m_run.value) {
        m_run.scroller = scrolledBy(m_offered);
        if (!m_run.scroller)
            m_run.scroller = m_run.offeredTo;
    }
    if (m_run.scroller)
        m_run.area = m_run.scroller;
    else if (m_run.value)
        m_run.area = m_run.value;
    else
        m_run.area = m_run.first;
}

bool WheelGuard::inside(const QPointF &at) const
{
    const QWidget *area = m_run.area;
    if (!area || !area->isVisible())
        return false;
    return QRectF(QPointF(area->mapToGlobal(QPoint(0, 0))), QSizeF(area->size())).contains(at);
}

bool WheelGuard::turnBegins(QWidget *receiver, QWheelEvent *event)
{
    QWidget *window = receiver->window();
    // A list's open popup takes the wheel as before, and ends what went on under it.
    if (QApplication::activePopupWidget() || window->windowType() == Qt::Popup) {
        endRun();
        return false;
    }
    const quint64 t = event->timestamp();
    const QPointF at = event->globalPosition();
    settle();
    if (!m_run.live || pauseMs(m_run.last, t) > kRunGapMs || m_run.window != window || !inside(at)) {
        m_run = Run();
        m_run.live = true;
        m_run.window = window;
        m_run.first = receiver;
    }
    m_run.last = t;
    ++m_run.turns;
    m_offered = nullptr;
    QWidget *scroller = m_run.scroller;
    if (m_run.turns == 1 || m_run.value || !scroller || !scroller->isVisible())
        return false;
    // The pane goes on scrolling, whatever its scroll has brought under the pointer (a grid or
    // a list of its own would take the turn before it).
    QWheelEvent turn(scroller->mapFromGlobal(at), at, event->pixelDelta(), event->angleDelta(), event->buttons(),
                     event->modifiers(), event->phase(), event->inverted(), event->source(), event->pointingDevice());
    turn.setTimestamp(event->timestamp());
    m_delivering = true;
    QCoreApplication::sendEvent(scroller, &turn);
    m_delivering = false;
    event->accept();
    return true;
}

bool WheelGuard::mayTake(const QWidget *w)
{
    if (!m_run.live)
        return aimedAt(w);
    // A run that began over the focused control turns it, and nothing else; one that began
    // elsewhere turns no value at all.
    if (m_run.turns == 1 && !m_run.value && aimedAt(w)) {
        m_run.value = const_cast<QWidget *>(w);
        return true;
    }
    return m_run.value == w && aimedAt(w);
}

bool WheelGuard::changesValue(const QWidget *control)
{
    if (auto *bar = qobject_cast<const QScrollBar *>(control)) {
        // A scroll area's own bar takes the wheel the area passes it: it only scrolls.
        for (const QWidget *p = bar->parentWidget(); p; p = p->parentWidget()) {
            if (auto *area = qobject_cast<const QAbstractScrollArea *>(p))
                return area->verticalScrollBar() != bar && area->horizontalScrollBar() != bar;
        }
        return true;
    }
    return qobject_cast<const QComboBox *>(control) || qobject_cast<const QAbstractSpinBox *>(control)
           || qobject_cast<const QAbstractSlider *>(control) || qobject_cast<const QTabBar *>(control);
}

bool WheelGuard::aimedAt(const QWidget *control) const
{
    // Through the focus proxies, as Qt finds the control with the focus.
    if (!control->hasFocus())
        return false;
    const QWidget *focus = QApplication::focusWidget();
    for (const QPointer<QWidget> &aimed : m_aimed) {
        if (aimed == focus)
            return true;
    }
    return false;
}

void WheelGuard::focusIn(QWidget *w, Qt::FocusReason reason)
{
    bool aimed = false;
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        aimed = true;
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        // Qt passes the focus on with Tab's reason when the focused control is disabled or
        // hidden, which is no aim of the operator.
        aimed = m_last && m_last != w && m_last->isEnabled() && m_last->isVisible();
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // The focus comes back where it was (the window active again, a list's popup closed),
        // and so does the operator's aim, or the lack of it.
        m_last = w;
        return;
    default:
        break;
    }
    m_last = w;
    const QWidget *window = w->window();
    m_aimed.removeIf([window](const QPointer<QWidget> &p) { return !p || p->window() == window; });
    if (aimed)
        m_aimed.append(w);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (auto *w = qobject_cast<QWidget *>(watched))
            keepWheelFocusOff(w);
        break;
    case QEvent::FocusIn:
        if (auto *w = qobject_cast<QWidget *>(watched))
            focusIn(w, static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::Wheel: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || m_delivering)
            break;
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Qt marks only the first offer of a turn from the window system as spontaneous.
        if (wheel->spontaneous() && turnBegins(w, wheel))
            return true;
        m_offered = w;
        if (m_run.live && !m_run.settled && !m_run.offeredTo)
            m_run.offeredTo = scrolledBy(w);
        if (changesValue(w) && !mayTake(w)) {
            // Declined: Qt offers the wheel to the control's parents, up to the pane or grid
            // that scrolls.
            event->ignore();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        // A hand on the wheel moves the pointer a little: the run lasts while it stays inside
        // what the run scrolls.
        if (m_run.live) {
            settle();
            if (!inside(static_cast<QMouseEvent *>(event)->globalPosition()))
                endRun();
        }
        break;
    case QEvent::Leave:
        if (m_run.live) {
            settle();
            auto *w = qobject_cast<QWidget *>(watched);
            const QWidget *area = m_run.area;
            if (w && area && (w == area || w->isAncestorOf(area)))
                endRun();
        }
        break;
    case QEvent::KeyPress:
        // A modifier pressed while scrolling is the hand on the keyboard, no aim of its own.
        if (!isModifierKey(static_cast<QKeyEvent *>(event)->key()))
            endRun();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        endRun();
        break;
    default:
        break;
    }
    return false;
}

void guardWheel()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || g_guard)
        return;
    g_guard = new WheelGuard(app);
    app->installEventFilter(g_guard);
    const QWidgetList existing = QApplication::allWidgets();
    for (QWidget *w : existing)
        keepWheelFocusOff(w);
}

} // namespace platform

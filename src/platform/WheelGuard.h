#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QWheelEvent;
class QWidget;

namespace platform {

// The mouse wheel changes a value (a list's choice, a number box, a slider, a tab page) only in
// the control the operator gave the focus by a click, by Tab or by its shortcut, and only when
// a run of turns begins over it. Over any other such control the wheel goes on to what lies
// beneath it, so the pane or grid it sits in scrolls (or nothing happens); the focus the program
// gives (a window's first focus, a setFocus) is no aim of the operator. No control takes the
// focus by the wheel either.
//
// A run of turns is one act of scrolling, as a hand makes it: it lasts through pauses of up to
// `kRunGapMs`, through pointer moves that stay inside what it scrolls, and through a modifier
// key (Shift, Ctrl, Alt, AltGr, Super or Meta) pressed or let go; a click, any other key, the
// pointer leaving what it scrolls or a longer pause ends it. The pauses are those between the
// times the device gave the turns (QInputEvent::timestamp()), not between their handling: a
// program busy for a while handles the turns it missed together, and they are still the one
// act they were. A run keeps what it began as, whatever its first turn moved: one that began
// over a pane or a grid goes on scrolling it, whatever the scroll brings under the pointer (a
// focused list too), even when that first turn found it at its end or turned across it; one
// that began over the focused control goes on turning that control only.
//
// One object for the whole program watches every window's events: the application's start
// installs it (platform/ApplicationStart.cpp), so no window can be made without it.
class WheelGuard : public QObject
{
public:
    static constexpr qint64 kRunGapMs = 1500;

    explicit WheelGuard(QObject *parent);

    // A control whose value the wheel would change; a pane's own scroll bar is none.
    static bool changesValue(const QWidget *control);
    // The control has the focus, and the operator gave it.
    bool aimedAt(const QWidget *control) const;

    // The guard the application's start installed; null without a widget application.
    static WheelGuard *installed();
    // Milliseconds from one turn's time to the next one's, as the device stamped them. X counts
    // them in 32 bits, which wrap every 49.7 days; any other time that goes back is no pause a
    // run can measure, and reads as longer than any.
    static qint64 pauseMs(quint64 from, quint64 to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Run
    {
        bool live = false;
        QPointF at;           // where the pointer rests, on the screen
        quint64 last = 0;     // the device's time of the run's latest turn
        int turns = 0;
        QPointer<QWidget> window;
        QPointer<QWidget> value;    // the focused control the run turns, if it began over one
        QPointer<QWidget> scroller; // what the run scrolls, once its first turn has shown it
        QPointer<QWidget> first;    // what the first turn was first offered to
        QPointer<QWidget> offeredTo; // the innermost pane or grid whose bar the first turn was offered to
        QPointer<QWidget> area;     // what the pointer must stay inside, once the first turn is done
        bool settled = false;       // the first turn has been delivered and `area` set
    };

    void focusIn(QWidget *w, Qt::FocusReason reason);
    // A turn as the window system delivers it, first offered to `receiver`; true when the
    // guard has delivered it itself.
    bool turnBegins(QWidget *receiver, QWheelEvent *event);
    // Whether `w`, offered a turn of the current run, may take it.
    bool mayTake(const QWidget *w);
    // Once the first turn of the run has been delivered: what it scrolls or turns.
    void settle();
    // Whether the point on the screen lies inside what the run scrolls.
    bool inside(const QPointF &at) const;
    void endRun() { m_run = Run(); }

    // Of each window, the control that took the focus from the operator, while it keeps it.
    QList<QPointer<QWidget>> m_aimed;
    // The control that had the focus before the current change.
    QPointer<QWidget> m_last;
    Run m_run;
    // The last widget offered the current turn, and whether the guard is delivering it itself.
    QPointer<QWidget> m_offered;
    bool m_delivering = false;
};

// Installs the guard on the running widget application, once; the application's start calls
// it. Nothing without a widget application.
void guardWheel();

} // namespace platform

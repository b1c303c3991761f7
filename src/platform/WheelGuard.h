#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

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
// `kRunGapMs`, through pointer moves that stay inside what it scrolls, and through Shift or Ctrl
// pressed or let go; a click, any other key, the pointer leaving what it scrolls or a longer
// pause ends it. A run keeps what it began as: one that began by scrolling a pane or a grid
// goes on scrolling it, whatever the scroll brings under the pointer (a focused list too); one
// that began over the focused control goes on turning that control only.
//
// One object for the whole program watches every window's events: the application's start
// installs it (platform/ApplicationStart.cpp), so no window can be made without it.
class WheelGuard : public QObject
{
public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kRunGapMs = 1500;

    explicit WheelGuard(QObject *parent);

    // A control whose value the wheel would change; a pane's own scroll bar is none.
    static bool changesValue(const QWidget *control);
    // The control has the focus, and the operator gave it.
    bool aimedAt(const QWidget *control) const;

    // The guard the application's start installed; null without a widget application.
    static WheelGuard *installed();
    // The clock that tells the turns of a run apart (the steady clock when empty); a test gives
    // its own, so that no run depends on how fast the machine runs it.
    void setClock(Clock clock);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Run
    {
        bool live = false;
        QPointF at;           // where the pointer rests, on the screen
        qint64 last = 0;      // the clock at the run's latest turn
        int turns = 0;
        QPointer<QWidget> window;
        QPointer<QWidget> value;    // the focused control the run turns, if it began over one
        QPointer<QWidget> scroller; // what the run scrolls, once its first turn has shown it
        QPointer<QWidget> first;    // what the first turn was first offered to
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
    qint64 now() const;

    // Of each window, the control that took the focus from the operator, while it keeps it.
    QList<QPointer<QWidget>> m_aimed;
    // The control that had the focus before the current change.
    QPointer<QWidget> m_last;
    Run m_run;
    // The last widget offered the current turn, and whether the guard is delivering it itself.
    QPointer<QWidget> m_offered;
    bool m_delivering = false;
    Clock m_clock;
};

// Installs the guard on the running widget application, once; the application's start calls
// it. Nothing without a widget application.
void guardWheel();

} // namespace platform

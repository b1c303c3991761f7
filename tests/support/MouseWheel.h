#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

// Turns the mouse wheel over the widget as the desktop delivers it: the window system's wheel
// event on the widget's window at that point (the widget's centre unless told), then the
// events it sets going. Qt then finds the widget under the pointer, gives the focus as the
// controls' policies say and offers the wheel to the widget and up its parents, as on X11.
// Positive notches turn the wheel away from the operator (up), negative ones down.
void turnWheel(QWidget *over, int notches, QPoint at = QPoint(-1, -1));

// One notch as a device reports it: its turn in eighths of a degree (120 a notch; y up, x
// across), the time the device gave it and the modifier keys held.
struct Notch
{
    QPoint angle{0, -120};
    quint64 time = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
// Hands the notch to the window system over the point of the widget, without handling it: the
// application takes it in at its next turn of the event loop, with whatever else came before.
void queueNotch(QWidget *over, QPoint at, const Notch &notch);

/*
 * Counts the input the application takes in from the window system by filtering every event the
 * application dispatches. Only spontaneous events that reach a widget are counted, and the filter
 * is removed when this object goes.
 */
#include "support/SeenInput.h"

#include <QApplication>
#include <QMouseEvent>

SeenInput::SeenInput()
{
    qApp->installEventFilter(this);
}

SeenInput::~SeenInput()
{
    // The application may already be destroyed, and then there is no filter left to remove.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool SeenInput::eventFilter(QObject *watched, QEvent *event)
{
    // Qt marks only the first offer of an event from the window system as spontaneous.
    if (!event->spontaneous() || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::Wheel:
        ++m_wheels;
        break;
    case QEvent::MouseButtonPress:
    // A double click counts as one more press.
    case QEvent::MouseButtonDblClick:
        ++m_presses;
        break;
    case QEvent::MouseButtonRelease:
        ++m_releases;
        break;
    case QEvent::MouseMove:
        m_pointer = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        break;
    case QEvent::KeyPress:
        ++m_keys;
        break;
    default:
        break;
    }
    return false;
}

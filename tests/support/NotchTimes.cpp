#include "support/NotchTimes.h"

#include <QCoreApplication>
#include <QWheelEvent>

NotchTimes::NotchTimes(std::function<quint64()> clock) : m_clock(std::move(clock))
{
    // The filter installed last is the first asked.
    QCoreApplication::instance()->installEventFilter(this);
}

NotchTimes::~NotchTimes()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool NotchTimes::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Wheel && event->spontaneous())
        static_cast<QWheelEvent *>(event)->setTimestamp(m_clock());
    return false;
}

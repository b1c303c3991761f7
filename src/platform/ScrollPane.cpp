#include "platform/ScrollPane.h"

#include "platform/Screen.h"

#include <QApplication>
#include <QLayout>
#include <QScrollBar>

namespace platform {

ScrollPane::ScrollPane(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("scrollPane"));
    setAccessibleName(content->accessibleName());
    setFrameShape(QFrame::NoFrame);
    // The pane itself is no stop of the Tab order; the controls in it are.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(content);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The whole control, not only its text cursor as ensureWidgetVisible() would.
        if (now && widget() && widget()->isAncestorOf(now)) {
            const QRect r(now->mapTo(widget(), QPoint(0, 0)), now->size());
            ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 2, r.height() / 2 + 2);
        }
    });
}

QSize ScrollPane::minimumSizeHint() const
{
    if (!widget())
        return QScrollArea::minimumSizeHint();
    QSize whole = widget()->minimumSizeHint();
    if (QSize room = contentRoom(window()); !room.isEmpty()) {
        if (m_below && !m_below->isHidden()) {
            const QLayout *layout = window()->layout();
            room.rheight() -= m_below->minimumSizeHint().height() + (layout ? layout->spacing() : 0);
        }
        // Scrolling down takes the bar's width from the view: asked for beside the content,
        // so that it does not also scroll sideways for those few pixels.
        if (whole.height() > room.height())
            whole.rwidth() += verticalScrollBar()->sizeHint().width();
        whole = whole.boundedTo(room);
    }
    return whole.expandedTo(QScrollArea::minimumSizeHint());
}

void ScrollPane::keepInViewBelow(QWidget *part)
{
    m_below = part;
    updateGeometry();
}

} // namespace platform

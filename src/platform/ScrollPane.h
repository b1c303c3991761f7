#pragma once

#include <QPointer>
#include <QScrollArea>

namespace platform {

// A window's content that scrolls where the screen has no room to show it whole (a small
// screen under a panel and a tall title bar); a control that takes the focus, by Tab, Enter or
// click, is scrolled into view whole.
class ScrollPane : public QScrollArea
{
public:
    ScrollPane(QWidget *content, QWidget *parent);
    // The content's own minimum, with the vertical bar beside it where it must scroll down, as
    // far as the available area leaves room for it with the window's frame: the window opens
    // showing it whole wherever it can, and scrolls sideways only where the area is narrower.
    QSize minimumSizeHint() const override;
    // A part of the window under the pane that stays in view (its commands): the pane leaves
    // it the height it needs.
    void keepInViewBelow(QWidget *part);

private:
    QPointer<QWidget> m_below;
};

} // namespace platform

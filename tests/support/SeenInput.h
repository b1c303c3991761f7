#pragma once

#include <QObject>
#include <QPoint>

// What input the application has taken in from the window system since it was made: a test
// that drives the real pointer (support/RealDesktop) waits, bounded, until the application has
// seen what it sent before it looks at what followed. Counts each event once, at the first
// widget Qt offers it to.
class SeenInput : public QObject
{
public:
    SeenInput();
    ~SeenInput() override;

    int wheelTurns() const { return m_wheels; }
    int presses() const { return m_presses; }
    int releases() const { return m_releases; }
    int keys() const { return m_keys; }
    QPoint pointer() const { return m_pointer; } // where the last move put it, on the screen

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_wheels = 0;
    int m_presses = 0;
    int m_releases = 0;
    int m_keys = 0;
    QPoint m_pointer{-1, -1};
};

#pragma once

#include <QObject>

#include <functional>

// The times a test gives the wheel's notches that a real window system delivers: the X server
// stamps each with its own clock, which only real time moves, and the wheel's runs are told
// apart by those stamps. Made once the application is up (after its wheel guard), this filter
// is the first to see each notch, and stamps it with the test's clock before anything reads it.
class NotchTimes : public QObject
{
public:
    explicit NotchTimes(std::function<quint64()> clock);
    ~NotchTimes() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<quint64()> m_clock;
};

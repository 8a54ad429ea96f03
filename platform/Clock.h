#pragma once
// A monotonic millisecond clock that tests can replace, so timing code runs without sleeping.

#include <QtGlobal>

class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
};

// The steady clock of the system.
Clock* systemClock();

// A clock that moves only when told.
class FakeClock : public Clock {
public:
    qint64 nowMs() const override { return m_now; }
    void advance(qint64 ms) { m_now += ms; }
    void set(qint64 ms) { m_now = ms; }

private:
    qint64 m_now = 1000000;
};

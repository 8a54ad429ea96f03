#include "platform/Clock.h"

#include <QElapsedTimer>

namespace {
class SteadyClock : public Clock {
public:
    SteadyClock() { m_timer.start(); }
    qint64 nowMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};
} // namespace

Clock* systemClock() {
    static SteadyClock clock;
    return &clock;
}

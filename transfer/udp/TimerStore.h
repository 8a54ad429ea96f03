#pragma once
// The timers of one core: each a kind, a value and a deadline on the core's clock, kept by
// deadline and by id under one lock, so any thread may add or remove one while the receive
// loop takes the due ones.

#include <QMutex>

#include <cstdint>
#include <map>

class Clock;

class TimerStore {
public:
    struct Due {
        int kind = 0;
        int id = 0;
        uint64_t value = 0;
    };

    explicit TimerStore(Clock* clock);

    int add(int kind, int delayMs, uint64_t value);
    void remove(int id);
    // The earliest timer whose deadline is not after `now`, taken out of the store.
    bool popDue(int64_t now, Due& out);
    // Milliseconds until the earliest deadline, 0 when it has passed, -1 without timers.
    int64_t nextWait(int64_t now) const;
    int size() const;
    void clear();

    // Process-wide: 1 first, one more per timer.
    static int nextTimerId();

private:
    struct Record {
        int kind;
        int id;
        int64_t deadline;
        uint64_t value;
    };

    Clock* m_clock;
    mutable QMutex m_lock;
    std::multimap<int64_t, int> m_byDeadline;
    std::map<int, Record> m_byId;
};

#pragma once
// Time an input took on the fuzzing thread. The wall clock also counts what a loaded machine
// makes the thread wait for (a core, page faults of a busy virtual machine) and so failed inputs
// that are not slow at all; the thread's CPU time counts the work only.

#include <QtGlobal>

#include <ctime>

class FuzzCpuTimer {
public:
    FuzzCpuTimer() { restart(); }
    void restart() { m_startMs = nowMs(); }
    qint64 elapsed() const { return qint64(nowMs() - m_startMs); }

private:
    static double nowMs() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    }
    double m_startMs = 0;
};

// The CPU time an input of that many characters may take: the long hostile seeds cost more under
// the sanitizers on a busy host, yet a cost that grows with the square of the length still takes
// seconds at their size.
inline qint64 fuzzSlowBudgetMs(qint64 chars) { return 100 + 4 * chars / 1000; }

#pragma once
// Keeps a one-thread worker pool busy with a job that waits, while it lives or until released:
// what a slow cut ahead of a test's own does, and how a test sees that a step leaves its work to
// the worker. Released on the way out as well, so a failed check does not leave the pool's end
// waiting for ever; the job is done before the gate goes.

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

class BusyWorker {
public:
    explicit BusyWorker(QThreadPool& pool) : m_pool(pool) {
        m_pool.start(QRunnable::create([this] { m_gate.acquire(); }));
    }
    ~BusyWorker() {
        release();
        m_pool.waitForDone();
    }
    BusyWorker(const BusyWorker&) = delete;
    BusyWorker& operator=(const BusyWorker&) = delete;

    void release() {
        if (!m_released)
            m_gate.release();
        m_released = true;
    }

private:
    QThreadPool& m_pool;
    QSemaphore m_gate;
    bool m_released = false;
};

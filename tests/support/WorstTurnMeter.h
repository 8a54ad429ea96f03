#pragma once
// The GUI thread's processor time per turn of the event loop: a turn starts when the loop
// wakes or is about to block. Processor time, not wall time, so a loaded host does not fail a
// bound that the code itself keeps.

#include "tests/fuzz/FuzzCpuTimer.h"

#include <QAbstractEventDispatcher>
#include <QObject>

class WorstTurnMeter {
public:
    // Counts from now; `worst` and `turns` may already hold a turn measured by hand.
    explicit WorstTurnMeter(qint64 worst = 0, int turns = 0) : m_worst(worst), m_turns(turns) {
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        const auto next = [this] {
            m_worst = qMax(m_worst, m_turn.elapsed());
            ++m_turns;
            m_turn.restart();
        };
        m_woke = QObject::connect(loop, &QAbstractEventDispatcher::awake, next);
        m_waits = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, next);
    }
    ~WorstTurnMeter() { stop(); }
    WorstTurnMeter(const WorstTurnMeter&) = delete;
    WorstTurnMeter& operator=(const WorstTurnMeter&) = delete;

    // Ends the count; the turn running now counts too.
    void stop() {
        if (!m_woke)
            return;
        QObject::disconnect(m_woke);
        QObject::disconnect(m_waits);
        m_woke = {};
        m_worst = qMax(m_worst, m_turn.elapsed());
    }
    qint64 worst() const { return m_worst; }
    int turns() const { return m_turns; }

private:
    FuzzCpuTimer m_turn;
    qint64 m_worst;
    int m_turns;
    QMetaObject::Connection m_woke;
    QMetaObject::Connection m_waits;
};

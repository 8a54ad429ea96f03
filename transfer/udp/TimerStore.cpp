#include "transfer/udp/TimerStore.h"

#include "platform/Clock.h"

#include <atomic>

TimerStore::TimerStore(Clock* clock) : m_clock(clock) {}

int TimerStore::nextTimerId() {
    static std::atomic<int> counter{0};
    int id = ++counter;
    if (id <= 0) {
        counter = 1;
        id = 1;
    }
    return id;
}

int TimerStore::add(int kind, int delayMs, uint64_t value) {
    const int64_t deadline = m_clock->nowMs() + int64_t(delayMs);
    QMutexLocker l(&m_lock);
    const int id = nextTimerId();
    m_byId.emplace(id, Record{kind, id, deadline, value});
    m_byDeadline.emplace(deadline, id);
    return id;
}

void TimerStore::remove(int id) {
    QMutexLocker l(&m_lock);
    const auto it = m_byId.find(id);
    if (it == m_byId.end())
        return;
    const int64_t deadline = it->second.deadline;
    m_byId.erase(it);
    auto range = m_byDeadline.equal_range(deadline);
    for (auto d = range.first; d != range.second; ++d) {
        if (d->second == id) {
            m_byDeadline.erase(d);
            break;
        }
    }
}

bool TimerStore::popDue(int64_t now, Due& out) {
    QMutexLocker l(&m_lock);
    const auto first = m_byDeadline.begin();
    if (first == m_byDeadline.end() || first->first > now)
        return false;
    const auto rec = m_byId.find(first->second);
    m_byDeadline.erase(first);
    if (rec == m_byId.end())
        return false;
    out.kind = rec->second.kind;
    out.id = rec->second.id;
    out.value = rec->second.value;
    m_byId.erase(rec);
    return true;
}

int64_t TimerStore::nextWait(int64_t now) const {
    QMutexLocker l(&m_lock);
    if (m_byDeadline.empty())
        return -1;
    const int64_t d = m_byDeadline.begin()->first;
    return d > now ? d - now : 0;
}

int TimerStore::size() const {
    QMutexLocker l(&m_lock);
    return int(m_byId.size());
}

void TimerStore::clear() {
    QMutexLocker l(&m_lock);
    m_byId.clear();
    m_byDeadline.clear();
}

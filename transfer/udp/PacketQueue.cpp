/*
 * A first-in, first-out list that owns its packets, with the lock held during each list operation.
 */
#include "transfer/udp/PacketQueue.h"

DataPacket* PacketQueue::append() {
    QMutexLocker l(&m_lock);
    m_packets.push_back(std::make_unique<DataPacket>());
    // The queue keeps ownership, and the lock guards the list rather than the packet's contents.
    // Later appends do not move the packet, so the pointer holds until the packet is destroyed.
    return m_packets.back().get();
}

void PacketQueue::moveAllFrom(PacketQueue& other) {
    if (&other == this)
        return;
    // The two locks are taken one after the other, never together, so two queues moving into each
    // other cannot deadlock. In between, the packets are in neither queue.
    std::deque<std::unique_ptr<DataPacket>> moved;
    {
        QMutexLocker l(&other.m_lock);
        moved.swap(other.m_packets);
    }
    QMutexLocker l(&m_lock);
    for (auto& p : moved)
        m_packets.push_back(std::move(p));
}

std::unique_ptr<DataPacket> PacketQueue::takeFirst() {
    QMutexLocker l(&m_lock);
    if (m_packets.empty())
        return nullptr;
    std::unique_ptr<DataPacket> p = std::move(m_packets.front());
    m_packets.pop_front();
    return p;
}

// Adds to whatever `out` already holds, and returns fewer than n when the queue runs dry.
int PacketQueue::takeUpTo(int n, std::vector<std::unique_ptr<DataPacket>>& out) {
    QMutexLocker l(&m_lock);
    int taken = 0;
    for (; taken < n && !m_packets.empty(); ++taken) {
        out.push_back(std::move(m_packets.front()));
        m_packets.pop_front();
    }
    return taken;
}

DataPacket* PacketQueue::last() {
    QMutexLocker l(&m_lock);
    return m_packets.empty() ? nullptr : m_packets.back().get();
}

// With other threads at work the number may be outdated on return.
int PacketQueue::count() const {
    QMutexLocker l(&m_lock);
    return int(m_packets.size());
}

void PacketQueue::clear() {
    QMutexLocker l(&m_lock);
    m_packets.clear();
}

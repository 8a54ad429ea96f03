#pragma once
// A locked FIFO of prepared data packets, owned by the queue until taken.

#include "transfer/udp/DataPacket.h"

#include <QMutex>

#include <deque>
#include <memory>
#include <vector>

class PacketQueue {
public:
    // A new packet at the end; the queue keeps it.
    DataPacket* append();
    // Every packet of `other`, in order, to the end of this one.
    void moveAllFrom(PacketQueue& other);
    std::unique_ptr<DataPacket> takeFirst();
    // Up to `n` packets from the front, appended to `out` in order: how many.
    int takeUpTo(int n, std::vector<std::unique_ptr<DataPacket>>& out);
    DataPacket* last();
    int count() const;
    void clear();

private:
    mutable QMutex m_lock;
    std::deque<std::unique_ptr<DataPacket>> m_packets;
};

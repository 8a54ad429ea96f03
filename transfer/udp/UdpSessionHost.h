#pragma once
// What a session asks of the endpoint it belongs to: sending, timers, the callback, the worker
// that writes received files and the endpoint's settings. The transport provides it; tests drive
// sessions through a recording fake and a fake clock.

#include "transfer/udp/UdpAddress.h"

#include <QByteArray>
#include <cstdint>

class Clock;
class Packet;

class UdpSessionHost {
public:
    virtual ~UdpSessionHost() = default;

    virtual void sendTo(const Packet& packet, const UdpAddress& to) = 0;
    // Several packets to one address, in order.
    virtual void sendBatch(const Packet* const* packets, int count, const UdpAddress& to) {
        for (int i = 0; i < count; ++i)
            sendTo(*packets[i], to);
    }
    virtual int setTimer(int kind, int delayMs, uint64_t value) = 0;
    virtual void killTimer(int id) = 0;
    virtual void notify(int fileId, int type, int result, const QByteArray& json) = 0;
    // The receiving session that writes a file is visited by the worker thread while listed.
    virtual void addWorker(int fileId) = 0;
    virtual void removeWorker(int fileId) = 0;
    // A listed session has something new to write.
    virtual void wakeWorker() {}
    // Whether a probe may go to `to` now: offers name the address, so probes are rationed.
    virtual bool allowProbe(const UdpAddress& to) {
        (void)to;
        return true;
    }

    virtual QByteArray ownUserId() const = 0;
    virtual UdpAddress relayAddress() const = 0;
    virtual Clock* clock() const = 0;
    // Skip the probes and go through the relay at once.
    virtual bool relayOnly() const = 0;
    // The sending rate's ceiling in bytes per second.
    virtual uint64_t maxRate() const = 0;
    // The checks this endpoint offers and takes up (FeatureBit); 0 speaks the plain protocol only.
    virtual uint32_t features() const { return 0xFFFFFFFFu; }
    // False in tests of the control dialogue: no data threads are started.
    virtual bool runsDataThreads() const { return true; }
};

#pragma once
// The socket, the receive thread and the timer table of one transfer endpoint (a client's
// transport or the relay). It knows nothing of sessions: parsed packets, due timers and one call
// per loop pass go to the three overrides. The loop waits exactly until the next deadline, with
// no deadline until a datagram comes, and a timer set from another thread (or a queued request, or
// stop) ends the wait with a null datagram to the core's own socket.
//
// Threads: start/stop on the owner's thread; sendTo, wake, setTimer and killTimer from any
// thread; the overrides run on the receive thread. A derived class stops the core in its own
// destructor, before its overrides go.

#include "app/Win32Thread.h"
#include "transfer/udp/TimerStore.h"
#include "transfer/udp/UdpAddress.h"
#include "transfer/udp/UdpSocket.h"

#include <atomic>
#include <cstdint>
#include <memory>

class Clock;
class Packet;

class UdpCore {
public:
    static constexpr uint16_t kFirstSearchedPort = 5000;
    // The wait with no timer set: for ever. Whatever gives the loop work wakes it.
    static constexpr int kIdleWaitMs = -1;
    static constexpr int kMaxDrainPerPass = 512;
    // Datagrams taken from the socket with one call.
    static constexpr int kReceiveBatch = 32;

    explicit UdpCore(Clock* clock = nullptr);
    virtual ~UdpCore();
    UdpCore(const UdpCore&) = delete;
    UdpCore& operator=(const UdpCore&) = delete;

    // Opens and binds the socket (port 0: the first free port from `searchFrom` up, or any free
    // port the system picks when `searchFrom` is 0) on `bindIp`
    // (network order; 0 for every address) and starts the receive thread. Throws UTException.
    void start(uint16_t port, uint16_t searchFrom = kFirstSearchedPort, uint32_t bindIp = 0);
    // Ends the receive thread and closes the socket; safe to call twice.
    void stop();
    // Ends the receive thread only: other threads may still send until stop().
    void stopReceiving();
    bool isStarted() const { return m_started; }

    void sendTo(const Packet& packet, const UdpAddress& to);
    // Several packets to one address, in order, with as few system calls as possible.
    void sendBatch(const Packet* const* packets, int count, const UdpAddress& to);
    void wake();
    int setTimer(int kind, int delayMs, uint64_t value);
    void killTimer(int id);

    // The bound port on 127.0.0.1 (the wake-up address).
    UdpAddress selfAddress() const { return m_self; }
    uint16_t boundPort() const { return m_self.hostPort(); }
    Clock* clock() const { return m_clock; }
    const TimerStore& timers() const { return m_timers; }
    const UdpSocket& socket() const { return m_socket; }
    int currentWaitMs() const { return m_waitMs; }
    // Passes of the receive loop so far.
    uint64_t loopPasses() const { return m_passes.load(); }

protected:
    // A datagram before it is parsed; true when it was dealt with (a relay forwarding it).
    virtual bool onDatagram(const uint8_t* data, int length, const UdpAddress& source);
    virtual void onPacket(std::unique_ptr<Packet> packet, const UdpAddress& source);
    virtual void onTimer(int kind, uint64_t value, int id);
    virtual void onLoop();
    // Puts one serialised datagram on the wire; tests put a lossy link here.
    virtual void transmit(const uint8_t* data, int length, const UdpAddress& to);
    // Several serialised datagrams at data + i * stride; a subclass that overrides transmit
    // overrides this too (or sends each through transmit).
    virtual void transmitBatch(const uint8_t* data, int stride, const int* lengths, int count,
                               const UdpAddress& to);

private:
    static uint32_t threadMain(void* self);
    void receiveLoop();

    Clock* m_clock;
    UdpAddress m_self;
    UdpSocket m_socket;
    Win32Thread m_thread;
    // The first pass of each start does not wait: what was queued before it is seen at once.
    std::atomic<int> m_waitMs{0};
    std::atomic<uint64_t> m_passes{0};
    TimerStore m_timers;
    bool m_started = false;
};

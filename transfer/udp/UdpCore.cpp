#include "transfer/udp/UdpCore.h"

#include "platform/Clock.h"
#include "transfer/udp/ControlPacket.h"
#include "transfer/udp/NullPacket.h"
#include "transfer/udp/Packet.h"
#include "transfer/udp/UTException.h"
#include "transfer/udp/UdpProtocol.h"

#include <limits>
#include <vector>

UdpCore::UdpCore(Clock* clock) : m_clock(clock ? clock : systemClock()), m_timers(m_clock) {
    m_thread.init(&UdpCore::threadMain, this);
}

UdpCore::~UdpCore() { stop(); }

void UdpCore::start(uint16_t port, uint16_t searchFrom, uint32_t bindIp) {
    m_socket.open();
    UdpAddress any;
    any.ip = bindIp;
    if (port != 0) {
        any.port = UdpAddress::fromHost(0, port).port;
        if (m_socket.bind(any) != 0) {
            m_socket.close();
            throw UTException(1, 3, -1);
        }
    } else if (searchFrom == 0) {
        // The system's choice of a free port.
        if (m_socket.bind(any) != 0) {
            m_socket.close();
            throw UTException(1, 3, -1);
        }
    } else {
        bool bound = false;
        for (uint32_t p = qMax<uint32_t>(1, searchFrom); p <= 65534; ++p) {
            any.port = UdpAddress::fromHost(0, uint16_t(p)).port;
            if (m_socket.bind(any) == 0) {
                bound = true;
                break;
            }
        }
        if (!bound) {
            m_socket.close();
            throw UTException(1, 3, -1);
        }
    }
    m_self = UdpAddress::loopback(m_socket.localAddress().hostPort());
    m_waitMs = 0;
    if (m_thread.start() == -1) {
        m_socket.close();
        throw UTException(1, 5, -1);
    }
    m_started = true;
}

void UdpCore::stopReceiving() {
    if (!m_thread.isRunning())
        return;
    m_thread.markStopped();
    wake();
    m_thread.join();
}

void UdpCore::stop() {
    if (!m_started)
        return;
    m_started = false;
    stopReceiving();
    try {
        m_socket.close();
    } catch (const UTException&) {
        // Nothing is left to tell about a socket that would not close at the end.
    }
    m_timers.clear();
}

namespace {
// A control datagram with its check, where the check still fits what a peer receives; as it was
// otherwise, as a peer without checks would send it.
int sealed(uint8_t* datagram, int length) {
    const int n = ControlPacket::seal(datagram, length, udp::RECEIVE_CAPACITY);
    return n > 0 ? n : length;
}
} // namespace

void UdpCore::sendTo(const Packet& packet, const UdpAddress& to) {
    uint8_t buffer[udp::MAX_DATAGRAM];
    int n = packet.write(buffer, sizeof buffer);
    if (n > 0 && packet.type == udp::PACKET_CONTROL && static_cast<const ControlPacket&>(packet).checked)
        n = sealed(buffer, n);
    if (n > 0)
        transmit(buffer, n, to);
}

void UdpCore::sendBatch(const Packet* const* packets, int count, const UdpAddress& to) {
    constexpr int kChunk = 64;
    thread_local std::vector<uint8_t> buffer(size_t(kChunk) * udp::MAX_DATAGRAM);
    int lengths[kChunk];
    for (int base = 0; base < count; base += kChunk) {
        int n = 0;
        for (int i = base; i < count && i < base + kChunk; ++i) {
            uint8_t* at = buffer.data() + size_t(n) * udp::MAX_DATAGRAM;
            int len = packets[i]->write(at, udp::MAX_DATAGRAM);
            if (len > 0 && packets[i]->type == udp::PACKET_CONTROL &&
                static_cast<const ControlPacket*>(packets[i])->checked)
                len = sealed(at, len);
            if (len > 0)
                lengths[n++] = len;
        }
        if (n > 0)
            transmitBatch(buffer.data(), udp::MAX_DATAGRAM, lengths, n, to);
    }
}

void UdpCore::transmitBatch(const uint8_t* data, int stride, const int* lengths, int count,
                            const UdpAddress& to) {
    if (m_socket.isOpen())
        m_socket.sendBatch(data, stride, lengths, count, to);
}

void UdpCore::transmit(const uint8_t* data, int length, const UdpAddress& to) {
    if (m_socket.isOpen())
        m_socket.sendRaw(data, length, to);
}

void UdpCore::wake() {
    if (!m_socket.isOpen())
        return;
    NullPacket p;
    uint8_t buffer[16];
    const int n = p.write(buffer, sizeof buffer);
    // Straight to the socket: a wake-up is never subject to a test's lossy link.
    m_socket.sendRaw(buffer, n, m_self);
}

int UdpCore::setTimer(int kind, int delayMs, uint64_t value) {
    const int id = m_timers.add(kind, delayMs, value);
    wake();
    return id;
}

void UdpCore::killTimer(int id) { m_timers.remove(id); }

bool UdpCore::onDatagram(const uint8_t*, int, const UdpAddress&) { return false; }

void UdpCore::onPacket(std::unique_ptr<Packet>, const UdpAddress&) {}

void UdpCore::onTimer(int, uint64_t, int) {}

void UdpCore::onLoop() {}

uint32_t UdpCore::threadMain(void* self) {
    static_cast<UdpCore*>(self)->receiveLoop();
    return 0;
}

void UdpCore::receiveLoop() {
    std::vector<uint8_t> buffers(size_t(kReceiveBatch) * udp::RECEIVE_CAPACITY);
    int lengths[kReceiveBatch];
    UdpAddress sources[kReceiveBatch];
    while (m_thread.isRunning()) {
        const int ready = m_socket.waitReadable(m_waitMs);
        ++m_passes;
        const int64_t now = m_clock->nowMs();
        TimerStore::Due due;
        while (m_timers.popDue(now, due))
            onTimer(due.kind, due.value, due.id);
        onLoop();
        if (ready > 0 && (ready & 1)) {
            // Bounded, so a steady stream cannot hold the timers off.
            for (int taken = 0; taken < kMaxDrainPerPass;) {
                const int got = m_socket.receiveBatch(buffers.data(), udp::RECEIVE_CAPACITY,
                                                      udp::RECEIVE_CAPACITY, lengths, sources, kReceiveBatch);
                if (got <= 0)
                    break;
                for (int i = 0; i < got; ++i) {
                    const uint8_t* data = buffers.data() + size_t(i) * udp::RECEIVE_CAPACITY;
                    if (lengths[i] <= 0 || !ControlPacket::intact(data, lengths[i]) ||
                        onDatagram(data, lengths[i], sources[i]))
                        continue;
                    std::unique_ptr<Packet> packet = Packet::parse(data, lengths[i]);
                    if (!packet || packet->type == udp::PACKET_NULL)
                        continue;
                    onPacket(std::move(packet), sources[i]);
                }
                taken += got;
                if (got < kReceiveBatch)
                    break;
            }
        }
        const int64_t wait = m_timers.nextWait(m_clock->nowMs());
        m_waitMs = wait < 0 ? kIdleWaitMs : int(qMin<int64_t>(wait, std::numeric_limits<int>::max()));
    }
}

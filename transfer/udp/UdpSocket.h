#pragma once
// The one non-blocking IPv4 datagram socket of a core. Sending is safe from several threads at
// once; receiving belongs to the receive thread.

#include "transfer/udp/UdpAddress.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>

class Packet;

class UdpSocket {
public:
    // What the socket asks of the system; it gets what the system allows.
    static constexpr int kWantedBufferSize = 8 * 1024 * 1024;

    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Throws UTException on failure.
    void open();
    // 0 bound, -1 failed, -2 no socket.
    int bind(const UdpAddress& address);
    // One datagram into `buffer` (up to `capacity` bytes): its length, 0 or less when none.
    int receive(uint8_t* buffer, int capacity, UdpAddress& source);
    // One datagram parsed: the receive result; `packet` is null when it did not parse.
    int receivePacket(std::unique_ptr<Packet>& packet, UdpAddress& source);
    int sendRaw(const uint8_t* data, int length, const UdpAddress& to);
    // `count` datagrams to one address, datagram i at data + i * stride with lengths[i] bytes, in
    // as few system calls as the system takes: how many went out.
    int sendBatch(const uint8_t* data, int stride, const int* lengths, int count, const UdpAddress& to);
    // Whether a run of equal datagrams may go to the system as one segmented send (it cuts them
    // apart again, on the wire they are the same datagrams); off once the system refuses it.
    void setSegmentation(bool on) { m_segmentation = on; }
    bool segmentation() const { return m_segmentation.load(); }
    // How many of `lengths` from the front make one segmented send: equal lengths, with at most
    // one shorter datagram at the end, within the system's limits of one send.
    static int segmentRun(const int* lengths, int count);
    // Up to `count` queued datagrams into stride-spaced buffers of `capacity` bytes, with their
    // lengths and sources: how many, 0 or less when none was waiting.
    int receiveBatch(uint8_t* data, int stride, int capacity, int* lengths, UdpAddress* sources, int count);

    // The partial sends of a batch: `sendSome(first, n)` tries datagrams first .. first + n - 1
    // and returns how many went out, or -1 with errno. A datagram the system refuses (a full
    // buffer) is dropped as a single send's would be, and the ones after it still go. Returns
    // how many went out.
    template <typename SendSome> static int sendInParts(int count, SendSome sendSome) {
        int sent = 0;
        int at = 0;
        while (at < count) {
            const int r = sendSome(at, count - at);
            if (r > 0) {
                at += r;
                sent += r;
            } else if (!(r < 0 && errno == EINTR)) {
                ++at;
            }
        }
        return sent;
    }
    // 0 time-out, else 1 readable plus 4 for an error condition; -1 when the wait failed.
    int waitReadable(int milliseconds);
    // Throws UTException when closing fails.
    void close();

    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    UdpAddress localAddress() const;
    int receiveBufferSize() const;
    int sendBufferSize() const;

private:
    int sendEach(const uint8_t* data, int stride, const int* lengths, int count, const UdpAddress& to);
    // One run of segmentRun's datagrams with one call: true when all went out.
    bool sendSegmented(const uint8_t* data, int stride, const int* lengths, int count, const UdpAddress& to);

    int m_fd = -1;
    std::atomic<bool> m_segmentation{true};
};

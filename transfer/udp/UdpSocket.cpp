/*
 * Wraps one non-blocking IPv4 UDP socket, with single and batched calls. open comes first, then
 * bind; after a failed open or a close the descriptor is -1. Batches lie in slots a fixed stride
 * apart. sendBatch cuts them into runs that the kernel can split itself and sends the rest through
 * sendmmsg, and m_segmentation remembers whether the system supports the first way.
 */
#include "transfer/udp/UdpSocket.h"

#include "transfer/udp/Packet.h"
#include "transfer/udp/UTException.h"
#include "transfer/udp/UdpProtocol.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/udp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

// Closes without checking the result, as a destructor must not throw; close reports a failure.
UdpSocket::~UdpSocket() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void UdpSocket::open() {
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        throw UTException(1, 3, errno);
    // The system caps the sizes at what it allows; a refusal is a real failure.
    const int size = kWantedBufferSize;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0 ||
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) != 0) {
        // Saved before closing, which may overwrite errno.
        const int err = errno;
        ::close(m_fd);
        m_fd = -1;
        throw UTException(1, 1, err);
    }
    const int flags = ::fcntl(m_fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(m_fd);
        m_fd = -1;
        throw UTException(1, 3, err);
    }
}

int UdpSocket::bind(const UdpAddress& address) {
    if (m_fd < 0)
        return -2;
    sockaddr_in a;
    address.to(a);
    return ::bind(m_fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : -1;
}

// Returns -1 with errno set when nothing is waiting, and 0 for an empty datagram; source is
// written only for a positive count. A datagram longer than capacity is cut without notice.
int UdpSocket::receive(uint8_t* buffer, int capacity, UdpAddress& source) {
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n =
        ::recvfrom(m_fd, buffer, size_t(capacity), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n > 0)
        source = UdpAddress::from(from);
    return int(n);
}

int UdpSocket::receivePacket(std::unique_ptr<Packet>& packet, UdpAddress& source) {
    uint8_t buffer[udp::RECEIVE_CAPACITY];
    const int n = receive(buffer, sizeof buffer, source);
    packet.reset();
    if (n > 0)
        packet = Packet::parse(buffer, n);
    return n;
}

int UdpSocket::sendRaw(const uint8_t* data, int length, const UdpAddress& to) {
    sockaddr_in a;
    to.to(a);
    return int(
        ::sendto(m_fd, data, size_t(length), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a));
}

namespace {
constexpr int kMaxPerCall = 64;
// What one segmented send may carry: the segments the system takes and a UDP payload's size.
constexpr int kMaxSegments = 64;
constexpr int kMaxSegmentedBytes = 65000;
} // namespace

// Counts the leading datagrams that fit one segmented send: all of equal length, except that the
// last may be shorter. Lengths 1400, 1400, 1400, 600, 1400 give 4, as the short one ends the run.
// At 1400 bytes the size limit allows 65000 / 1400 = 46 segments; at 100 bytes the limit of 64
// applies.
int UdpSocket::segmentRun(const int* lengths, int count) {
    if (count <= 0 || lengths[0] <= 0)
        return count > 0 ? 1 : 0;
    const int size = lengths[0];
    const int most = qMin(kMaxSegments, qMax(1, kMaxSegmentedBytes / size));
    int n = 1;
    while (n < count && n < most && lengths[n] == size)
        ++n;
    if (n < count && n < most && lengths[n] > 0 && lengths[n] < size)
        ++n;
    return n;
}

int UdpSocket::sendBatch(const uint8_t* data, int stride, const int* lengths, int count,
                         const UdpAddress& to) {
    if (m_fd < 0 || count <= 0)
        return 0;
    int sent = 0;
    int at = 0;
    while (at < count) {
        const uint8_t* first = data + size_t(at) * size_t(stride);
        const int run = m_segmentation ? segmentRun(lengths + at, count - at) : 1;
        if (run >= 2) {
            // A refused run goes again one by one, so a full buffer drops single datagrams.
            sent += sendSegmented(first, stride, lengths + at, run, to)
                        ? run
                        : sendEach(first, stride, lengths + at, run, to);
            at += run;
            continue;
        }
        // Collects datagrams until a run of two or more begins. Lengths 500, 1400, 1400 send the
        // 500 alone, then the other two as a run. With segmentation off, everything left goes in
        // one call.
        int end = at + 1;
        while (end < count && !(m_segmentation && segmentRun(lengths + end, count - end) >= 2))
            ++end;
        sent += sendEach(first, stride, lengths + at, end - at, to);
        at = end;
    }
    return sent;
}

// Joins the slots into one payload, which the kernel cuts again at the segment size given in the
// control message.
bool UdpSocket::sendSegmented(const uint8_t* data, int stride, const int* lengths, int count,
                              const UdpAddress& to) {
    sockaddr_in a;
    to.to(a);
    iovec parts[kMaxSegments];
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        parts[i].iov_base = const_cast<uint8_t*>(data + size_t(i) * size_t(stride));
        parts[i].iov_len = size_t(lengths[i]);
        total += size_t(lengths[i]);
    }
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(uint16_t))] = {};
    msghdr m{};
    m.msg_name = &a;
    m.msg_namelen = sizeof a;
    m.msg_iov = parts;
    m.msg_iovlen = size_t(count);
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_UDP;
    c->cmsg_type = UDP_SEGMENT;
    c->cmsg_len = CMSG_LEN(sizeof(uint16_t));
    // Fits 16 bits: a run of two or more exists only for lengths up to 32500.
    const uint16_t size = uint16_t(lengths[0]);
    std::memcpy(CMSG_DATA(c), &size, sizeof size);
    for (;;) {
        const ssize_t n = ::sendmsg(m_fd, &m, MSG_NOSIGNAL);
        if (n >= 0)
            return size_t(n) == total;
        if (errno == EINTR)
            continue;
        // A system or device without segmentation: single datagrams from now on.
        if (errno == EIO || errno == EINVAL || errno == ENOPROTOOPT || errno == EOPNOTSUPP)
            m_segmentation = false;
        // Other errors, such as a full send buffer, leave segmentation on for later batches.
        return false;
    }
}

int UdpSocket::sendEach(const uint8_t* data, int stride, const int* lengths, int count,
                        const UdpAddress& to) {
    sockaddr_in a;
    to.to(a);
    mmsghdr messages[kMaxPerCall];
    iovec parts[kMaxPerCall];
    int sent = 0;
    // Works in groups that fit the arrays: 150 datagrams go as 64, 64 and 22.
    for (int base = 0; base < count; base += kMaxPerCall) {
        const int n = qMin(count - base, kMaxPerCall);
        for (int i = 0; i < n; ++i) {
            parts[i].iov_base = const_cast<uint8_t*>(data + size_t(base + i) * size_t(stride));
            parts[i].iov_len = size_t(lengths[base + i]);
            messages[i] = mmsghdr{};
            messages[i].msg_hdr.msg_name = &a;
            messages[i].msg_hdr.msg_namelen = sizeof a;
            messages[i].msg_hdr.msg_iov = &parts[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        // sendmmsg may take fewer messages than offered, so the callback can start at any index of
        // the group.
        sent += sendInParts(n, [&](int first, int left) {
            return ::sendmmsg(m_fd, messages + first, unsigned(left), MSG_NOSIGNAL);
        });
    }
    return sent;
}

// Takes at most 64 datagrams per call without waiting. The result is -1 when none is there, and
// only the first n lengths and sources are written. capacity must not exceed stride, or one
// datagram could run into the next slot.
int UdpSocket::receiveBatch(uint8_t* data, int stride, int capacity, int* lengths, UdpAddress* sources,
                            int count) {
    if (m_fd < 0 || count <= 0)
        return 0;
    count = qMin(count, kMaxPerCall);
    mmsghdr messages[kMaxPerCall];
    iovec parts[kMaxPerCall];
    sockaddr_in from[kMaxPerCall];
    for (int i = 0; i < count; ++i) {
        parts[i].iov_base = data + size_t(i) * size_t(stride);
        parts[i].iov_len = size_t(capacity);
        messages[i] = mmsghdr{};
        messages[i].msg_hdr.msg_name = &from[i];
        messages[i].msg_hdr.msg_namelen = sizeof from[i];
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    const int n = ::recvmmsg(m_fd, messages, unsigned(count), MSG_DONTWAIT, nullptr);
    for (int i = 0; i < n; ++i) {
        lengths[i] = int(messages[i].msg_len);
        sources[i] = UdpAddress::from(from[i]);
    }
    return n;
}

// Returns 0 on a timeout or a signal, -1 on failure, else bit 1 for readable and bit 4 for an
// error state; both together give 5. An interrupted wait may thus end early.
int UdpSocket::waitReadable(int milliseconds) {
    pollfd p{};
    p.fd = m_fd;
    p.events = POLLIN;
    const int r = ::poll(&p, 1, milliseconds);
    if (r < 0) {
        if (errno == EINTR)
            return 0;
        std::printf("select socket error! err: %d\n", errno);
        return -1;
    }
    if (r == 0)
        return 0;
    int bits = 0;
    if (p.revents & POLLIN)
        bits |= 1;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
        bits |= 4;
    return bits;
}

void UdpSocket::close() {
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // Cleared before the system call, so that even when this throws the destructor cannot close
    // the number again, which may by then belong to another file.
    m_fd = -1;
    if (::close(fd) != 0)
        throw UTException(1, 4, errno);
}

// After binding to port 0 this gives the port the system chose; startRelay depends on it.
UdpAddress UdpSocket::localAddress() const {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return UdpAddress();
    return UdpAddress::from(a);
}

// Linux reports double the size that was set, as it includes its own overhead. 0 means closed or
// failed.
int UdpSocket::receiveBufferSize() const {
    int v = 0;
    socklen_t len = sizeof v;
    return m_fd >= 0 && ::getsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &v, &len) == 0 ? v : 0;
}

int UdpSocket::sendBufferSize() const {
    int v = 0;
    socklen_t len = sizeof v;
    return m_fd >= 0 && ::getsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &v, &len) == 0 ? v : 0;
}

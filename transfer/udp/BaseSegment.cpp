/*
 * Keeps the descriptor, the block arithmetic and the positioned reads that the segment classes
 * build on. A descriptor of -1 means closed, which makes close() harmless to repeat.
 */
#include "transfer/udp/BaseSegment.h"

#include "transfer/udp/UdpProtocol.h"

#include <cerrno>
#include <unistd.h>

BaseSegment::BaseSegment(const QByteArray& path) : m_path(path) {}

BaseSegment::~BaseSegment() { close(); }

void BaseSegment::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

uint32_t BaseSegment::blockCount() const {
    const uint64_t rest = m_fileSize > m_startOffset ? m_fileSize - m_startOffset : 0;
    // Rounds up: 1398 remaining bytes give (1398 + 1396) / 1397 = 2 blocks, and no remaining bytes
    // give 0.
    return uint32_t((rest + udp::BLOCK_SIZE - 1) / udp::BLOCK_SIZE);
}

int BaseSegment::readAt(uint64_t offset, uint8_t* buffer, int length) const {
    int done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, buffer + done, size_t(length - done), off_t(offset + uint64_t(done)));
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and errors both end the loop with the bytes gathered so far, so callers
        // compare the count with what they asked for.
        if (n <= 0)
            break;
        done += int(n);
    }
    return done;
}

bool BaseSegment::readPrefix(uint64_t offset, uint8_t* buffer, int length) const {
    return m_fd >= 0 && readAt(offset, buffer, length) == length;
}

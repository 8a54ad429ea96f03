#include "transfer/udp/SegmentWriter.h"

#include "transfer/udp/Sha256.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/WireOrder.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace udp;

namespace {
constexpr size_t kBufferSize = 1 << 20;
}

SegmentWriter::SegmentWriter(const QByteArray& path) : m_path(path) {}

SegmentWriter::~SegmentWriter() { close(); }

int64_t SegmentWriter::openForResume(uint32_t maxBlocks, Sha256* digest) {
    close();
    m_fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return -1;
    m_opened = true;
    m_failed = false;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return -1;
    // A character device (a test's full disk) has no blocks to keep.
    uint64_t kept = S_ISREG(st.st_mode) ? uint64_t(st.st_size) / BLOCK_SIZE : 0;
    if (maxBlocks == 0)
        kept = 0;
    else if (kept > maxBlocks - 1)
        kept = maxBlocks - 1;
    const uint64_t keptBytes = kept * BLOCK_SIZE;
    if (S_ISREG(st.st_mode) && uint64_t(st.st_size) != keptBytes && ::ftruncate(m_fd, off_t(keptBytes)) != 0)
        return -1;
    if (digest && keptBytes > 0) {
        std::vector<uint8_t> chunk(kBufferSize);
        uint64_t pos = 0;
        while (pos < keptBytes) {
            const size_t want = size_t(qMin<uint64_t>(chunk.size(), keptBytes - pos));
            const ssize_t n = ::pread(m_fd, chunk.data(), want, off_t(pos));
            if (n <= 0)
                return -1;
            digest->add(chunk.data(), size_t(n));
            pos += uint64_t(n);
        }
    }
    if (S_ISREG(st.st_mode) && ::lseek(m_fd, off_t(keptBytes), SEEK_SET) < 0)
        return -1;
    return int64_t(kept);
}

int SegmentWriter::openTruncated() {
    close();
    m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    m_opened = true;
    m_failed = m_fd < 0;
    return m_fd < 0 ? -1 : 0;
}

int SegmentWriter::write(const uint8_t* payload, int length, Sha256* digest) {
    if (length < ITEM_HEAD)
        return -1;
    const uint8_t kind = payload[0];
    const int n = wire::le16(payload + 1);
    if (ITEM_HEAD + n > length)
        return -1;
    if (kind == ITEM_DATA) {
        if (!m_opened && openTruncated() != 0)
            return -1;
        return append(payload + ITEM_HEAD, n, digest);
    }
    if (kind == ITEM_NAME) {
        if (BLOCK_SIZE - n <= 3)
            return 0;
        const int next = ITEM_HEAD + n;
        if (next + ITEM_HEAD > length || payload[next] != ITEM_DATA)
            return 0;
        const int dataLength = wire::le16(payload + next + 1);
        if (next + ITEM_HEAD + dataLength > length)
            return -1;
        if (openTruncated() != 0)
            return -1;
        return append(payload + next + ITEM_HEAD, dataLength, digest);
    }
    return -1;
}

int SegmentWriter::append(const uint8_t* data, int length, Sha256* digest) {
    if (m_fd < 0 || m_failed)
        return -1;
    if (digest)
        digest->add(data, size_t(length));
    if (m_buffer.capacity() < kBufferSize)
        m_buffer.reserve(kBufferSize);
    if (m_buffer.size() + size_t(length) > kBufferSize && flush() != 0)
        return -1;
    m_buffer.insert(m_buffer.end(), data, data + length);
    return 0;
}

int SegmentWriter::flush() {
    size_t done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            m_buffer.clear();
            return -1;
        }
        done += size_t(n);
    }
    m_buffer.clear();
    return 0;
}

int SegmentWriter::close() {
    if (m_fd < 0)
        return m_failed ? -1 : 0;
    int result = m_failed ? -1 : flush();
    if (::close(m_fd) != 0)
        result = -1;
    m_fd = -1;
    if (result != 0)
        m_failed = true;
    return result;
}

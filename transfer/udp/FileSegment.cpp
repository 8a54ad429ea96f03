/*
 * Serves blocks of a regular file by reading a whole batch at once and slicing it into packets
 * appended to the target queue. open() must succeed first, as it fixes the file size and start
 * offset from which the block positions are worked out.
 */
#include "transfer/udp/FileSegment.h"

#include "transfer/udp/PacketQueue.h"
#include "transfer/udp/Sha256.h"
#include "transfer/udp/UdpProtocol.h"

#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace udp;

FileSegment::FileSegment(const QByteArray& path) : BaseSegment(path) {}

int FileSegment::open(uint64_t startOffset) {
    close();
    m_fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return -1;
    struct stat st {};
    // A start offset equal to the size is accepted; the segment then has no blocks and
    // readPackets() gives 0.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) < startOffset) {
        close();
        return -1;
    }
    m_fileSize = uint64_t(st.st_size);
    m_startOffset = startOffset;
    // Tells the system the file is read front to back.
    ::posix_fadvise(m_fd, off_t(startOffset), 0, POSIX_FADV_SEQUENTIAL);
    return 0;
}

int FileSegment::readPackets(int64_t first, int count, PacketQueue& target, Sha256* digest) {
    if (m_fd < 0)
        return -4;
    if (count <= 0 || first < 0)
        return -1;
    // Cannot wrap, because open() refuses a start offset beyond the size.
    const uint64_t size = m_fileSize - m_startOffset;
    const uint64_t offset = uint64_t(first) * BLOCK_SIZE;
    if (offset >= size)
        return 0;
    uint64_t bytes = uint64_t(count) * BLOCK_SIZE;
    // For a 3000-byte file from offset 0, first 1 and count 4 give offset 1397 and 5588 bytes
    // wanted. That passes the end, so 1603 bytes are read and become packets of 1397 and 206
    // bytes.
    const bool reachesEnd = offset + bytes >= size;
    if (reachesEnd)
        bytes = size - offset;
    // One buffer for each thread, so concurrent readers do not overwrite each other and its memory
    // is reused between calls.
    thread_local std::vector<uint8_t> buffer;
    buffer.resize(size_t(bytes));
    const int got = readAt(m_startOffset + offset, buffer.data(), int(bytes));
    if (got <= 0)
        return -2;
    // Only whole blocks, or the file's last one, become packets.
    const bool complete = uint64_t(got) == bytes;
    // After a short read the partial block is dropped, since sending it would leave a gap under
    // its sequence: 2000 bytes out of 2794 yield one packet.
    const int usable = complete ? got : got - got % BLOCK_SIZE;
    if (digest)
        digest->add(buffer.data(), size_t(usable));
    int made = 0;
    for (int pos = 0; pos < usable && made < count; pos += BLOCK_SIZE, ++made) {
        DataPacket* p = target.append();
        const int n = qMin(BLOCK_SIZE, usable - pos);
        p->seq = uint32_t(first + made);
        // The end flag needs a complete read as well, otherwise a short read near the end would
        // mark an earlier block as the last.
        p->flag = complete && reachesEnd && pos + n >= usable ? FLAG_DATA_END : FLAG_DATA;
        p->sessionId = m_sessionId;
        p->appendItem(m_dataItemKind, buffer.data() + pos, n);
        // Sealed last, because the check covers the sequence, flag and session id set above.
        if (m_blockCheck)
            p->seal();
    }
    return made > 0 ? made : -2;
}

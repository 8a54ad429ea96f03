/*
 * Numbers one run of blocks over an entry's name followed by its file's bytes. open() works out
 * where the name ends and whether that block also has room for data, and these values stay fixed
 * until the next open(). layout() then turns a block number into name and data ranges,
 * totalBlocks() counts the blocks by the same arithmetic, and readPackets() builds packets from
 * both. The two calculations must change together, or the end flag lands on the wrong block.
 */
#include "transfer/udp/FolderSegment.h"

#include "transfer/udp/PacketQueue.h"
#include "transfer/udp/Sha256.h"
#include "transfer/udp/UdpProtocol.h"

#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace udp;

FolderSegment::FolderSegment(const QByteArray& path, const QByteArray& name)
    : BaseSegment(path), m_givenName(name) {}

int FolderSegment::open(uint64_t startOffset) {
    close();
    const int slash = m_path.lastIndexOf('/');
    if (slash < 0)
        return -1;
    m_fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || uint64_t(st.st_size) < startOffset) {
        close();
        return -1;
    }
    m_fileSize = uint64_t(st.st_size);
    m_startOffset = startOffset;
    m_name = m_givenName.isEmpty() ? m_path.mid(slash + 1) : m_givenName;
    const int length = m_name.size();
    const int rest = length % BLOCK_SIZE;
    m_nameBlocks = length / BLOCK_SIZE;
    // With a 100-byte name both values are 0: block 0 holds the name and the first data. With 2793
    // bytes the rest is 1396, too much to share, so block 1 holds only the end of the name and
    // data starts in block 2.
    m_mixedBlock = m_nameBlocks + (rest > BLOCK_SIZE - 4 ? 1 : 0);
    m_mixedRoom = BLOCK_SIZE - rest;
    return 0;
}

void FolderSegment::layout(int64_t b, uint64_t& dataOffset, int& dataLength, int& nameOffset,
                           int& nameLength) const {
    const int rest = m_name.size() % BLOCK_SIZE;
    const bool shared = m_mixedBlock == m_nameBlocks;
    const uint64_t size = m_fileSize - m_startOffset;
    nameOffset = 0;
    nameLength = 0;
    dataOffset = 0;
    dataLength = 0;
    if (b < m_nameBlocks) {
        nameOffset = int(b) * BLOCK_SIZE;
        nameLength = BLOCK_SIZE;
        return;
    }
    // The block where the name ends. When the name fills its blocks exactly, rest is 0 and this
    // block carries an empty name item before the data.
    if (b == m_nameBlocks) {
        nameOffset = int(b) * BLOCK_SIZE;
        nameLength = rest;
        if (!shared)
            return;
        // The second item needs its own head, so the room for data is smaller than the bytes the
        // name leaves free.
        dataLength = int(qMin<uint64_t>(uint64_t(BLOCK_SIZE - rest - ITEM_HEAD), size));
        return;
    }
    // Later blocks are shifted by what the shared block took. With a 100-byte name, block 1 starts
    // at file byte 1297 - ITEM_HEAD and block 2 starts 1397 bytes after that.
    const uint64_t firstData = shared ? uint64_t(BLOCK_SIZE - rest - ITEM_HEAD) : 0;
    const int64_t afterName = b - (shared ? m_nameBlocks + 1 : m_mixedBlock);
    dataOffset = firstData + uint64_t(afterName) * BLOCK_SIZE;
    // Past the end the data length stays 0, which tells the caller there is nothing to read.
    if (dataOffset >= size)
        return;
    dataLength = int(qMin<uint64_t>(BLOCK_SIZE, size - dataOffset));
}

// At least 1 even for an empty file, because the name needs a block. It differs from blockCount(),
// which covers the file's bytes alone.
int64_t FolderSegment::totalBlocks() const {
    const uint64_t size = m_fileSize - m_startOffset;
    const bool shared = m_mixedBlock == m_nameBlocks;
    // Limited to the size, so that a file smaller than the shared room does not make the
    // subtraction below wrap around.
    const uint64_t firstData =
        shared ? qMin<uint64_t>(uint64_t(BLOCK_SIZE - m_name.size() % BLOCK_SIZE - ITEM_HEAD), size) : 0;
    const uint64_t rest = size - firstData;
    return m_mixedBlock + (shared ? 1 : 0) + int64_t((rest + BLOCK_SIZE - 1) / BLOCK_SIZE);
}

int FolderSegment::readPackets(int64_t first, int count, PacketQueue& target, Sha256* digest) {
    if (m_fd < 0)
        return -4;
    if (count <= 0 || first < 0)
        return -1;
    const int64_t total = totalBlocks();
    int made = 0;
    std::vector<uint8_t> data(BLOCK_SIZE);
    for (int64_t b = first; b < total && made < count; ++b) {
        uint64_t dataOffset;
        int dataLength, nameOffset, nameLength;
        layout(b, dataOffset, dataLength, nameOffset, nameLength);
        // A block is sent whole or not at all. Packets made before a failed read are still
        // reported, and a call whose first block fails gives -2.
        if (dataLength > 0 && readAt(m_startOffset + dataOffset, data.data(), dataLength) != dataLength)
            return made > 0 ? made : -2;
        // Only file bytes enter the digest; the name does not.
        if (digest)
            digest->add(data.data(), size_t(qMax(0, dataLength)));
        DataPacket* p = target.append();
        p->seq = uint32_t(b);
        p->sessionId = m_sessionId;
        p->flag = b == total - 1 ? FLAG_DATA_END : FLAG_DATA;
        if (b <= m_nameBlocks)
            p->appendItem(m_nameItemKind, reinterpret_cast<const uint8_t*>(m_name.constData()) + nameOffset,
                          nameLength);
        // The shared block gets a data item even when the file has no bytes left, while a block
        // holding only name bytes gets none.
        if (dataLength > 0 || (b == m_nameBlocks && m_mixedBlock == m_nameBlocks))
            p->appendItem(m_dataItemKind, data.data(), dataLength);
        ++made;
    }
    return made;
}

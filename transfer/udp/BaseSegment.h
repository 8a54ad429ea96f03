#pragma once
// A file cut into the payloads of data packets: block i (1397 bytes) travels as the packet of
// sequence i. Blocks count from the segment's start offset, so a cut transfer continues there.

#include <QByteArray>

#include <cstdint>

class PacketQueue;
class Sha256;

class BaseSegment {
public:
    explicit BaseSegment(const QByteArray& path);
    virtual ~BaseSegment();
    BaseSegment(const BaseSegment&) = delete;
    BaseSegment& operator=(const BaseSegment&) = delete;

    // Appends up to `count` packets from block `first` to `target`: the number made (0 at or past
    // the end), -1 for a bad request, -2 when the file cannot be read, -4 when it is not open.
    // The last block of the file gets the end flag. `digest` is fed the bytes read.
    virtual int readPackets(int64_t first, int count, PacketQueue& target, Sha256* digest = nullptr) = 0;
    // 0, or -1 when the file cannot be opened, measured or positioned.
    virtual int open(uint64_t startOffset) = 0;

    bool isOpen() const { return m_fd >= 0; }
    uint64_t fileSize() const { return m_fileSize; }
    uint64_t startOffset() const { return m_startOffset; }
    // Blocks from the start offset to the end of the file.
    uint32_t blockCount() const;
    // The packets' session id, part of each block's check.
    void setSessionId(uint32_t id) { m_sessionId = id; }
    // Whether each packet gets a check item after its data item (only when both sides agreed).
    void setBlockCheck(bool on) { m_blockCheck = on; }
    // Reads bytes before the start offset (for the whole file's digest); false on a read error.
    bool readPrefix(uint64_t offset, uint8_t* buffer, int length) const;

protected:
    int readAt(uint64_t offset, uint8_t* buffer, int length) const;
    void close();

    int m_fd = -1;
    QByteArray m_path;
    uint64_t m_fileSize = 0;
    uint64_t m_startOffset = 0;
    uint8_t m_dataItemKind = 2;
    uint32_t m_sessionId = 0;
    bool m_blockCheck = false;
};

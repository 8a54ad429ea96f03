#pragma once
// A file sent together with its name: the name's bytes come first, in name items, and the file's
// bytes follow in data items; the block where the name ends carries the first data bytes when
// room is left. The receiving writer skips the name and writes the data where the user chose.

#include "transfer/udp/BaseSegment.h"

class FolderSegment : public BaseSegment {
public:
    // The entry's name is the path's last component unless one is given.
    explicit FolderSegment(const QByteArray& path, const QByteArray& name = QByteArray());

    // Opened for reading; -1 also for a path without "/".
    int open(uint64_t startOffset) override;
    int readPackets(int64_t first, int count, PacketQueue& target, Sha256* digest = nullptr) override;

    QByteArray name() const { return m_name; }
    // Blocks carrying only name bytes, the block where the data starts, and its room for data.
    int64_t nameBlocks() const { return m_nameBlocks; }
    int64_t mixedBlock() const { return m_mixedBlock; }
    int mixedRoom() const { return m_mixedRoom; }
    int64_t totalBlocks() const;

private:
    // File offset and length of the data in block b, and the name bytes it carries.
    void layout(int64_t b, uint64_t& dataOffset, int& dataLength, int& nameOffset, int& nameLength) const;

    QByteArray m_name;
    QByteArray m_givenName;
    int64_t m_nameBlocks = 0;
    int64_t m_mixedBlock = 0;
    int m_mixedRoom = 0;
    uint8_t m_nameItemKind = 1;
};

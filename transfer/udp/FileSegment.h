#pragma once
// The sending side's view of a file: blocks read with positioned reads, so the reader thread and
// the resend thread read the same file at once without sharing a file position.

#include "transfer/udp/BaseSegment.h"

class FileSegment : public BaseSegment {
public:
    explicit FileSegment(const QByteArray& path);

    // Opened for reading only: a read-only file can be sent.
    int open(uint64_t startOffset) override;
    int readPackets(int64_t first, int count, PacketQueue& target, Sha256* digest = nullptr) override;
};

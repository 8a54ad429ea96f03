#pragma once
// The receiving side's file: payloads arrive in sequence order and are appended, through a
// buffer, to the path the user chose; name items are skipped. Used by the writing thread only.

#include <QByteArray>

#include <cstdint>
#include <vector>

class Sha256;

class SegmentWriter {
public:
    explicit SegmentWriter(const QByteArray& path);
    ~SegmentWriter();
    SegmentWriter(const SegmentWriter&) = delete;
    SegmentWriter& operator=(const SegmentWriter&) = delete;

    // Opens the target for this transfer and keeps the whole blocks a cut transfer left there
    // (cut back to them), feeding them to `digest`: the first block still needed, or -1 when the
    // file cannot be opened or read. `maxBlocks` bounds what is kept: at least one block is sent.
    int64_t openForResume(uint32_t maxBlocks, Sha256* digest);
    // One payload: 0, or -1 when there is nothing to write to or the write failed.
    int write(const uint8_t* payload, int length, Sha256* digest = nullptr);
    // Flushes and closes: 0, or -1 when the last bytes could not be written.
    int close();

    bool isOpened() const { return m_opened; }
    bool hasFailed() const { return m_failed; }
    QByteArray path() const { return m_path; }

private:
    int openTruncated();
    int append(const uint8_t* data, int length, Sha256* digest);
    int flush();

    QByteArray m_path;
    int m_fd = -1;
    bool m_opened = false;
    bool m_failed = false;
    std::vector<uint8_t> m_buffer;
};

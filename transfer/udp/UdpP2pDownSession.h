#pragma once
// The receiving side of one transfer: the dialogue from the relay server's offer to the finish,
// and the data plane. Data packets are checked, put back into order (within a window) and handed
// to the transport's worker thread, which writes them; missing blocks are asked for every 200 ms;
// heartbeats carry the reception figures the sender's rate follows. This side finishes once the
// file is written; with the digest agreed, only once it matches the sender's.
//
// Threads: the receive thread runs the dialogue and the acceptance, the worker thread runs
// processData (writing). The write queue and the writer's outcome are shared under m_writeLock.

#include "transfer/udp/Sha256.h"
#include "transfer/udp/UdpSession.h"

#include <QMutex>

#include <deque>
#include <map>
#include <memory>

class DataPacket;
class NakPacket;
class SegmentWriter;

class UdpP2pDownSession : public UdpSession {
public:
    enum State {
        R_NEW = 0,
        R_WAN_STUN = 1,
        R_CREATE_TURN = 2,
        R_CONNECTED = 3,
        R_OFFERED = 4,
        R_AGREED = 5,
        R_RECEIVING = 6,
        R_CANCEL = 7,
        R_FINISH = 8,
        R_REMOVE = 9,
    };
    // Blocks held ahead of the next expected one; later ones are dropped and asked for again.
    static constexpr uint32_t kReorderWindow = 32768;
    // No new block for this long and no finish: the sender is taken to have sent everything
    // once, and the tail is asked for.
    static constexpr int64_t kTailQuietMs = 1000;

    UdpP2pDownSession(UdpSessionHost* host, int fileId);
    ~UdpP2pDownSession() override;

    void handlePacket(std::unique_ptr<Packet> packet) override;
    void handleCtrl(const ControlPacket& packet, const UdpAddress& source) override;
    void onTimer(int kind, uint64_t value, int timerId) override;
    void onCommand(const TransferRequest& request) override;
    bool isRemoving() const override { return m_state == R_REMOVE; }
    void processData() override;
    void sendHeartBeatCmd() override;
    // The relay repeated its offer: the answer goes again, nothing else changes.
    void repeatCreateAnswer(const UdpAddress& to);

    // The NAK the next tick would send (several when there are more than 50 gaps).
    std::vector<NakPacket> buildNaks() const;
    // Blocks of the whole file, as the offer's size gives them; sequence numbers index them.
    uint32_t blockCount() const { return m_blockCount; }
    uint32_t startBlock() const { return m_startBlock; }
    // The features both sides agreed (FeatureBit); 0 for a sender that names none.
    uint32_t features() const { return m_features; }
    uint32_t acceptedCount() const { return m_acceptedCount; }
    int heldOutOfOrder() const { return int(m_outOfOrder.size()); }
    int queuedForWriting() const;
    uint32_t dstCount() const { return m_dstCount; }
    uint32_t maxSeq() const { return m_maxSeq; }
    QByteArray savePath() const { return m_savePath; }

private:
    void scheduleRemoval();
    void accept(const TransferRequest& request);
    void acceptData(std::unique_ptr<DataPacket> packet);
    void nakTick();
    void heartbeatTick();
    void conclude();
    void failBoth(int result);
    void answer(uint32_t command, const UdpAddress& to);
    ControlPacket agreement() const;
    int failResult(int result) const;
    // Ends the writing for good: what is written so far is flushed, so a cut receive can
    // continue from it. Waits for a write step under way.
    void closeWriter();

    QByteArray m_savePath;
    uint32_t m_blockCount = 0;
    uint32_t m_startBlock = 0;
    std::map<uint32_t, std::unique_ptr<DataPacket>> m_outOfOrder;
    uint32_t m_senderLastSeq = 0;
    QByteArray m_senderDigest;
    uint32_t m_features = 0;
    bool m_allAccepted = false;
    uint32_t m_dstCount = 0;
    uint32_t m_maxSeq = 0;
    uint32_t m_maxBeginSeq = 0;
    // When the last first-sent block arrived.
    bool m_firstSendSeen = false;
    int64_t m_lastFirstSendAt = 0;
    int64_t m_statsClock = 0;
    int m_progressTicks = 0;
    int m_heartbeatTimer = 0;

    mutable QMutex m_writeLock;
    std::deque<std::unique_ptr<DataPacket>> m_writeQueue;
    // The writer is used by the worker thread's write step and, once the session ends, closed
    // by the receive thread; m_writerLock covers both.
    QMutex m_writerLock;
    bool m_writerClosed = false;
    std::unique_ptr<SegmentWriter> m_writer;
    Sha256 m_writtenDigestState;
    bool m_writerOpened = false;
    // Under m_writeLock: the writer's outcome.
    bool m_writeFailed = false;
    bool m_written = false;
    QByteArray m_writtenDigest;
};

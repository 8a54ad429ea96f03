#pragma once
// The sending side of one transfer: creation through the relay server, probing the receiver's
// local and public addresses, the relay fallback, the offer, and once the receiver agreed, three
// data threads (a reader that prepares packets, a send loop paced by the rate control, a resend
// thread serving the receiver's NAKs). The control dialogue runs on the receive thread.

#include "app/Win32Event.h"
#include "app/Win32Mutex.h"
#include "app/Win32Thread.h"
#include "transfer/udp/PacketQueue.h"
#include "transfer/udp/Sha256.h"
#include "transfer/udp/UdpSession.h"

#include <QMutex>

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

class FileSegment;
class RateControl;

class UdpP2pUpSession : public UdpSession {
public:
    enum State {
        S_IDLE = 0,
        S_CREATE_SESSION = 1,
        S_LAN_STUN = 2,
        S_WAN_STUN = 3,
        S_REQUEST_TURN = 4,
        S_CREATE_TURN = 5,
        S_FILE_REQ = 6,
        S_WAIT_AGREE = 7,
        S_TRANSFER = 8,
        S_CANCEL = 9,
        S_REMOVE = 10,
    };
    // Creation is repeated until it is answered, but not for longer than this.
    static constexpr int64_t kCreateGiveUpMs = 60000;
    static constexpr int kReaderTarget = 1000;
    static constexpr int kReaderLowWater = 500;
    static constexpr int kResendChunk = 64;
    // Blocks of one range resent in one step; the rest of the range waits in the queue.
    static constexpr uint32_t kResendPerRange = 1024;
    static constexpr int64_t kResendQuietMs = 1000;
    // Distinct resend ranges queued at once; a receiver asks again every 200 ms for the rest.
    static constexpr int kMaxNakRanges = 1024;
    // First blocks remembered within a second; past it a new one waits until older ones expire
    // (a receiver asks again every 200 ms).
    static constexpr size_t kMaxResendHistory = 65536;
    // Blocks handed to the socket with one call, and the shortest pause of the paced send loop.
    static constexpr int kSendBatch = 64;
    static constexpr int kPaceSleepMinUs = 1000;

    UdpP2pUpSession(UdpSessionHost* host, int fileId, const QByteArray& peerUid);
    ~UdpP2pUpSession() override;

    // Sends the creation request and counts the file's blocks.
    void start(const QByteArray& path, const QByteArray& name);

    void handlePacket(std::unique_ptr<Packet> packet) override;
    void handleCtrl(const ControlPacket& packet, const UdpAddress& source) override;
    void onTimer(int kind, uint64_t value, int timerId) override;
    void onCommand(const TransferRequest& request) override;
    bool isRemoving() const override { return m_state == S_REMOVE; }
    // The send loop, on the send thread.
    void processData() override;

    uint32_t blockCount() const { return m_blockCount; }
    uint32_t startBlock() const { return m_startBlock; }
    RateControl* rate() const { return m_rate.get(); }
    int pendingNakRanges() const;
    // The queued resend ranges, "first-last" joined by commas, in block order.
    QString pendingNakText() const;
    // The features both sides agreed (FeatureBit); 0 against a peer that names none.
    uint32_t features() const { return m_features; }
    // Queues a range the receiver asked for again (see handlePacket).
    void queueResend(uint32_t first, uint32_t last);
    QByteArray path() const { return m_path; }

    // The resend step of one range, apart from the thread: what was resent (clamped to the file,
    // at most kResendPerRange blocks and what the rate allows now; the rest is queued again).
    int resendRange(uint32_t first, uint32_t last);
    // One step of the resend thread: the lowest queued range resent; -1 when none is queued.
    int resendNext();

private:
    void sendCreateSession();
    void sendFileReq();
    void sendFinish();
    // The finish; false while the digest it must carry is not known yet.
    bool finishPacket(ControlPacket& p) const;
    // A failure's result as this side reports it: 7 unless both sides agreed on reasons.
    int failResult(int result) const;
    bool takeResend(uint32_t& first, uint32_t& last);
    // Whether a range the receiver asked for is taken: not when its first block was asked for
    // less than a second ago.
    bool admitResend(uint32_t first);
    void startOver();
    void startTransfer(const ControlPacket& agree, const UdpAddress& source);
    void failAndRemove(int result);
    void scheduleRemoval();
    void heartbeatTick();
    void stopDataThreads();
    void handleCreateSessionResp(const ControlPacket& p);
    void goFileReq();
    // Asks the relay for its address, with retries.
    void requestTurn();

    static uint32_t sendThreadMain(void* self);
    static uint32_t nakThreadMain(void* self);
    static uint32_t readerThreadMain(void* self);
    void nakLoop();
    void readerLoop();

    QByteArray m_path;
    uint32_t m_blockCount = 0;
    uint32_t m_startBlock = 0;
    int64_t m_createStarted = 0;
    std::unique_ptr<FileSegment> m_segment;
    std::unique_ptr<RateControl> m_rate;
    PacketQueue m_queue;
    Win32Mutex m_eventLock;
    Win32Event m_readerWake;
    int64_t m_readerPos = 0;
    mutable QMutex m_nakLock;
    // Disjoint ranges, first block to last.
    std::map<uint32_t, uint32_t> m_nakRanges;
    uint32_t m_features = 0;
    // Under m_nakLock: when a range starting at a block was last taken, and the takings in
    // their order (time, first block), for the expiry.
    std::unordered_map<uint32_t, int64_t> m_resendHistory;
    std::deque<std::pair<int64_t, uint32_t>> m_resendOrder;
    Sha256 m_digestState;
    mutable QMutex m_digestLock;
    QByteArray m_digest;
    std::atomic<bool> m_sentAll{false};
    Win32Thread m_sendThread;
    Win32Thread m_nakThread;
    Win32Thread m_readerThread;
    bool m_threadsStarted = false;
};

#pragma once
// A file-transfer peer that speaks only the plain protocol, written from the datagram layout
// alone and sharing no code with the client's transport: it registers with a relay, sends one
// file or receives the files offered to it, announces nothing, finishes from the receiving side
// once every block is in, and numbers blocks by their index in the file. As a sender its heartbeat,
// and with it the finish naming the last block, starts on the answer to its offer. It can drop a
// share of what it sends and what it receives, to make the link lossy from its side, and lose
// chosen datagrams once.
//
// It also keeps what it saw of its partner's datagrams that the plain protocol does not have
// (unknown tags, data packets with more than one item or larger than 1412 bytes), so a test can
// hold the client to the plain format.
//
// One thread of its own does all the work; the public operations may be called from any thread.

#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <map>
#include <random>
#include <thread>
#include <vector>

class PlainUdpPeer {
public:
    enum Outcome { Running = 0, Done = 1, Failed = -1, Cancelled = -2 };

    // Datagrams lost on purpose.
    struct Faults {
        // Every answer to the offer: as the receiver none is sent, as the sender none is taken.
        bool offerAnswer = false;
        // The end block once: as the sender its first sending, as the receiver its first arrival.
        bool endBlock = false;
        // As the receiver, this many of the sender's first finishes.
        int finishes = 0;
    };

    // `relayPort` on 127.0.0.1; `loss` is dropped in each direction, seeded by `seed`.
    PlainUdpPeer(const QByteArray& uid, uint16_t relayPort, double loss = 0, unsigned seed = 1);
    PlainUdpPeer(const QByteArray& uid, uint16_t relayPort, double loss, unsigned seed, Faults faults);
    ~PlainUdpPeer();
    PlainUdpPeer(const PlainUdpPeer&) = delete;
    PlainUdpPeer& operator=(const PlainUdpPeer&) = delete;

    // Binds 127.0.0.1 on a free port and starts registering; false when the socket failed.
    bool start();
    bool isRegistered() const { return m_registered.load(); }

    // Offers `path` to `peerUid` (one transfer at a time).
    void sendFile(const QByteArray& peerUid, const QString& path);
    // Offers are accepted at once, into this file.
    void acceptInto(const QString& path);

    Outcome outcome() const { return Outcome(m_outcome.load()); }
    // Waits up to `ms` for the transfer to end; its outcome.
    Outcome waitDone(int ms) const;

    // What the partner sent that the plain protocol does not have: "command:tag" of each unknown
    // tag (command in hex), "data-items", "data-size" for bad data packets.
    QStringList oddities() const;
    // The tags seen in the partner's datagrams of one command (hex id), in first-seen order.
    QList<int> tagsOf(uint32_t command) const;
    uint32_t dataReceived() const { return m_dataIn.load(); }
    uint32_t resent() const { return m_resent.load(); }

private:
    struct Field {
        uint16_t tag = 0;
        uint8_t type = 0;
        QByteArray value;
    };
    struct Control {
        uint8_t role = 0;
        uint32_t sessionId = 0;
        uint32_t command = 0;
        std::vector<Field> fields;
        const Field* find(uint16_t tag) const;
        bool intValue(uint16_t tag, uint32_t& out) const;
        bool shortValue(uint16_t tag, uint16_t& out) const;
        QByteArray bytes(uint16_t tag) const;
    };
    struct Address {
        uint32_t ip = 0;   // network order
        uint16_t port = 0; // network order
        bool operator==(const Address& o) const { return ip == o.ip && port == o.port; }
        bool isNull() const { return ip == 0 && port == 0; }
    };
    struct Outgoing {
        uint32_t command = 0;
        std::vector<Field> fields;
    };

    void run();
    void onDatagram(const uint8_t* d, int n, const Address& from);
    void onControl(const Control& c, const Address& from);
    void onData(uint32_t seq, uint8_t flag, const uint8_t* payload, int length);
    void onNak(const uint8_t* d, int n);
    void tick(int64_t now);

    void sendRaw(const QByteArray& d, const Address& to);
    void sendControl(uint32_t command, const std::vector<Field>& fields, const Address& to,
                     uint32_t sessionId);
    void sendSession(uint32_t command, const std::vector<Field>& fields = {});
    void sendBlock(uint32_t seq, bool first);
    void registerNow();
    void finishReceive();
    static Field intField(uint16_t tag, uint32_t v);
    static Field shortField(uint16_t tag, uint16_t v);
    static Field bytesField(uint16_t tag, const QByteArray& v);
    static int64_t nowMs();
    bool lose();

    QByteArray m_uid;
    Address m_relay;
    double m_loss;
    const Faults m_faults;
    bool m_endBlockLost = false;
    int m_finishesLost = 0;
    std::mt19937 m_random;
    int m_fd = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_registered{false};
    std::atomic<int> m_outcome{Running};
    std::atomic<uint32_t> m_dataIn{0};
    std::atomic<uint32_t> m_resent{0};

    mutable QMutex m_lock;
    QStringList m_oddities;
    std::map<uint32_t, QList<int>> m_tags;
    // Requests from other threads, taken by the peer's thread.
    QByteArray m_sendTo;
    QString m_sendPath;
    bool m_sendPending = false;
    QString m_acceptPath;

    // The one transfer, on the peer's thread.
    enum Phase {
        Idle,
        Creating,
        Probing,
        Offering,
        WaitingAgree,
        Sending,
        Agreeing,
        Receiving,
        Finishing,
        Over
    };
    Phase m_phase = Idle;
    bool m_sender = false;
    QByteArray m_peerUid;
    uint32_t m_sessionId = 0;
    uint32_t m_requestId = 0;
    Address m_peer;
    Address m_peerLan;
    QByteArray m_file;
    uint32_t m_blocks = 0;
    uint32_t m_next = 0;
    uint64_t m_size = 0;
    int m_tries = 0;
    int64_t m_retryAt = 0;
    int64_t m_heartbeatAt = 0;
    // The sending side's heartbeat, which carries its finish, starts on the offer's answer.
    bool m_heartbeating = false;
    int64_t m_nakAt = 0;
    int64_t m_registerAt = 0;
    int64_t m_statsClock = 0;
    std::map<uint32_t, int64_t> m_resendHistory;
    // Receiving side.
    std::map<uint32_t, QByteArray> m_blocksIn;
    uint32_t m_expected = 0;
    uint32_t m_endSeq = 0xFFFFFFFFu;
    uint32_t m_senderLast = 0;
    uint32_t m_accepted = 0;
    uint32_t m_dstCount = 0;
    uint32_t m_maxSeq = 0;
    uint32_t m_maxBegin = 0;
    QString m_target;
};

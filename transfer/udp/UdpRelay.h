#pragma once
// The relay server of the transfer protocol: it registers users (the newest registration of a
// user wins, and it lapses 30 s after its last keep-alive), pairs a sender with a registered
// receiver under a random session id, tells each side the other's addresses, and relays a
// session's datagrams between its two addresses only, at a capped rate, until it has been idle
// for a minute. It runs on the core's receive thread.

#include "transfer/udp/UdpCore.h"

#include <QByteArray>
#include <QMutex>

#include <cstdint>
#include <map>
#include <random>

class ControlPacket;

class UdpRelay : public UdpCore {
public:
    struct Options {
        // What the clients are told to send relayed traffic to; the bound address when null.
        UdpAddress advertised;
        uint64_t rateCap = 64ull * 1024 * 1024;
        int registrationTtlMs = 30000;
        int sessionIdleMs = 60000;
    };

    explicit UdpRelay(const Options& options, Clock* clock = nullptr);
    ~UdpRelay() override;

    // Throws UTException, also when `bindIp` is the wildcard and no address is advertised.
    // Port 0: any free port.
    void startRelay(uint16_t port, uint32_t bindIp);
    UdpAddress advertised() const { return m_options.advertised; }

    int registrationCount() const;
    int sessionCount() const;
    bool isRegistered(const QByteArray& uid) const;
    // The datagrams relayed and dropped by the rate cap so far.
    uint64_t relayedCount() const { return m_relayed; }
    uint64_t cappedCount() const { return m_capped; }
    // Drops what has lapsed; the core does it every few seconds.
    void sweep();

protected:
    bool onDatagram(const uint8_t* data, int length, const UdpAddress& source) override;
    void onPacket(std::unique_ptr<Packet> packet, const UdpAddress& source) override;
    void onTimer(int kind, uint64_t value, int id) override;

private:
    struct Registration {
        UdpAddress publicAddress;
        UdpAddress lanAddress;
        int64_t lastSeen = 0;
    };
    struct Session {
        uint32_t id = 0;
        QByteArray senderUid;
        QByteArray receiverUid;
        uint32_t requestId = 0;
        UdpAddress sender;
        UdpAddress senderLan;
        UdpAddress receiver;
        UdpAddress receiverLan;
        bool receiverAnswered = false;
        int64_t lastActivity = 0;
        double tokens = 0;
        int64_t refilled = 0;
    };

    void onRegister(const ControlPacket& p, const UdpAddress& source);
    void onCreateSession(const ControlPacket& p, const UdpAddress& source);
    void onCreateAnswer(const ControlPacket& p, const UdpAddress& source);
    void onRequestTurn(const ControlPacket& p, const UdpAddress& source);
    void onTurnAnswer(const ControlPacket& p, const UdpAddress& source);
    void onCreateTurn(const ControlPacket& p, const UdpAddress& source);
    void answerSender(const Session& s);
    void deliverOffer(const Session& s);
    const Registration* liveRegistration(const QByteArray& uid) const;
    uint32_t newSessionId();
    bool takeTokens(Session& s, int bytes);

    Options m_options;
    mutable QMutex m_lock;
    std::map<QByteArray, Registration> m_registrations;
    std::map<uint32_t, Session> m_sessions;
    std::mt19937 m_random;
    uint64_t m_relayed = 0;
    uint64_t m_capped = 0;
};

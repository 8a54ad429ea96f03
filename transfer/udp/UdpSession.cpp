/*
 * Holds the steps that both transfer roles build on. A subclass makes a packet with command, sends
 * it through the host, and may arm a retry timer whose id and count are kept here until stopRetry
 * clears them. Signs of life from the peer are recorded by touch.
 */
#include "transfer/udp/UdpSession.h"

#include "platform/Clock.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/UdpSessionHost.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace udp;

UdpSession::UdpSession(UdpSessionHost* host, uint8_t role, int fileId)
    : m_host(host), m_role(role), m_fileId(fileId) {
    m_lastAlive = now();
}

UdpSession::~UdpSession() = default;

bool UdpSession::acceptsSource(const UdpAddress& s) const {
    // Refused first, because an address field that is not set yet would match a null source.
    if (s.isNull())
        return false;
    return s == m_peer || s == m_peerPublic || s == m_peerLocal || s == m_host->relayAddress() ||
           (!m_turn.isNull() && s == m_turn);
}

void UdpSession::setPeerPublicAddress(const UdpAddress& a) {
    m_peerPublic = a;
    m_peer = a;
}

ControlPacket UdpSession::command(uint32_t commandId) const {
    ControlPacket p(commandId);
    p.role = m_role;
    p.sessionId = m_sessionId;
    p.checked = m_peerChecks;
    return p;
}

void UdpSession::send(const ControlPacket& packet, const UdpAddress& to) { m_host->sendTo(packet, to); }

// Replaces the stored timer id without killing the old timer, so one still running would be out of
// stopRetry's reach. The count grows with each arming: after a first send and two repeats it is 3.
void UdpSession::armRetry(int timerKind, int delayMs) {
    m_retryTimer = setTimer(timerKind, delayMs);
    ++m_retryCount;
}

void UdpSession::sendWithRetry(const ControlPacket& packet, const UdpAddress& to, int timerKind,
                               int delayMs) {
    send(packet, to);
    armRetry(timerKind, delayMs);
}

void UdpSession::stopRetry() {
    if (m_retryTimer != 0)
        m_host->killTimer(m_retryTimer);
    m_retryTimer = 0;
    m_retryCount = 0;
}

void UdpSession::touch() {
    m_lastAlive = now();
    m_missed = 0;
}

int UdpSession::setTimer(int kind, int delayMs) {
    return m_host->setTimer(kind, delayMs, uint64_t(m_fileId));
}

void UdpSession::notify(int type, int result) {
    QByteArray json;
    if (type == NOTIFY_OFFER) {
        QJsonObject o;
        o.insert(QStringLiteral("uid"), QString::fromUtf8(m_peerUid));
        o.insert(QStringLiteral("file_name"), QString::fromUtf8(m_fileName));
        // Written as text, since many JSON readers hold numbers as doubles, which are exact only
        // up to 2^53.
        o.insert(QStringLiteral("file_size"), QString::number(m_fileSize));
        json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    }
    notifyJson(type, result, json);
}

void UdpSession::notifyJson(int type, int result, const QByteArray& json) {
    m_host->notify(m_fileId, type, result, json);
}

void UdpSession::removeWorker() { m_host->removeWorker(m_fileId); }

int64_t UdpSession::now() const { return m_host->clock()->nowMs(); }

void UdpSession::sendHeartBeatCmd() { send(command(CMD_HEART_BEAT), m_peer); }

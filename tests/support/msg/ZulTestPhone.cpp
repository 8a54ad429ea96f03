/*
 * Signs a client in to the messaging server and exchanges frames with it. signIn() connects and
 * runs hello, login and online through ask(), which numbers a request, writes it and waits for the
 * answer with the same id. While waitFor() turns the event loop, onReadyRead() decodes what
 * arrives into m_received, the list waitFor() searches. Failures are kept as text in m_error.
 */
#include "tests/support/msg/ZulTestPhone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include "zul/ZulCodec.h"
#include "zul/ZulCommands.h"
#include "zul/ZulFrame.h"

namespace {
// The test server puts out only an online connection of the same device_type, so 3 leaves a client
// that sent 1 online.
constexpr int kAndroid = 3;
}

ZulTestPhone::ZulTestPhone(QObject* parent)
    : QObject(parent), m_socket(std::make_unique<QTcpSocket>()),
      m_reader(std::make_unique<zul::ZulFrameReader>()) {
    connect(m_socket.get(), &QTcpSocket::readyRead, this, &ZulTestPhone::onReadyRead);
}

ZulTestPhone::~ZulTestPhone() = default;

void ZulTestPhone::onReadyRead() {
    const QByteArray data = m_socket->readAll();
    m_reader->append(data.constData(), size_t(data.size()));
    for (;;) {
        zul::FrameView f;
        const auto st = m_reader->next(&f);
        if (st == zul::ZulFrameReader::Status::NeedMore)
            return;
        // After a bad checksum the loop goes on with the next frame; after a protocol error the
        // frame boundaries are lost, so the reader is reset.
        if (st != zul::ZulFrameReader::Status::Frame) {
            m_error = QStringLiteral("unreadable frame from the server");
            if (st == zul::ZulFrameReader::Status::ProtocolError) {
                m_reader->reset();
                return;
            }
            continue;
        }
        const zul::CommandInfo* info = zul::commandInfo(f.command);
        if (!info || !*info->bodyType)
            continue;
        m_received.append(
            {f.command, zul::decodeRecord(QString::fromLatin1(info->bodyType), f.body, f.bodySize)});
    }
}

// The list is searched before the time and the socket are checked, so an answer that came just
// before the server closed is still found. Each request has its own id, so an older answer in the
// list does not match.
bool ZulTestPhone::waitFor(quint32 command, uint id, int ms, ZulRecord* out) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        for (const Frame& f : qAsConst(m_received)) {
            if (f.command == command && f.record.value(QStringLiteral("id")).toUInt() == id) {
                *out = f.record;
                return true;
            }
        }
        if (t.elapsed() > ms || m_socket->state() == QAbstractSocket::UnconnectedState)
            return false;
        // Lets the socket deliver data and, when the server lives in the same thread, lets the
        // server answer.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

ZulRecord ZulTestPhone::ask(quint32 command, ZulRecord request, quint32 answerCommand, int ms) {
    const uint id = m_nextId++;
    request.fields.insert(QStringLiteral("id"), id);
    QString error;
    const QByteArray frame = zul::buildFrame(command, request, &error);
    if (frame.isEmpty()) {
        m_error = error;
        return {};
    }
    m_socket->write(frame);
    ZulRecord answer;
    if (!waitFor(answerCommand, id, ms, &answer)) {
        m_error = QStringLiteral("no answer to %1").arg(request.type);
        return {};
    }
    return answer;
}

bool ZulTestPhone::signIn(const QString& host, quint16 port, const QString& identifier,
                          const QString& password, const QString& userId, int ms) {
    m_socket->connectToHost(host, port);
    // This blocks without an event loop, yet a server in the same thread is no obstacle: the
    // system completes the connection from the listen queue.
    if (!m_socket->waitForConnected(ms)) {
        m_error = m_socket->errorString();
        return false;
    }
    const auto ok = [this](const ZulRecord& r, const char* step) {
        // An empty type is how ask() reports failure; m_error already holds the reason.
        if (r.type.isEmpty())
            return false;
        if (r.value(QStringLiteral("errorno")).toInt() != 0) {
            m_error = QStringLiteral("%1 refused: %2")
                          .arg(QLatin1String(step))
                          .arg(r.value(QStringLiteral("errorno")).toInt());
            return false;
        }
        return true;
    };
    if (!ok(ask(ZulCmd::EHelloReq, {QStringLiteral("HelloReq"), {{"param1", 3}, {"param2", 5}}},
                ZulCmd::EHelloResp, ms),
            "hello"))
        return false;
    if (!ok(ask(ZulCmd::ELoginReq,
                {QStringLiteral("LoginReq"),
                 {{"identifier", identifier}, {"password", password}, {"login_type", 1}}},
                ZulCmd::ELoginResp, ms),
            "login"))
        return false;
    return ok(ask(ZulCmd::EOnlineReq,
                  {QStringLiteral("OnlineReq"),
                   {{"comp_uuid", QString()},
                    {"identifier", identifier},
                    {"user_uuid", userId},
                    {"status", 1},
                    {"device_type", kAndroid},
                    {"user_name", QString()}}},
                  ZulCmd::EOnlineResp, ms),
              "online");
}

/*
 * Plays the far end of peer-to-peer transfers in the demo service. Once the service has started,
 * the relay process is launched and its port goes into the settings; a timer then keeps the
 * scripted person's transport online or offline to match whether he is played. Transport notices
 * come in on other threads and reach onNotified through a queued signal, so the table of incoming
 * files is used on this object's thread alone. Chat frames lead to lookAtChats, which sends the
 * prepared document to whoever asks for it.
 */
#include "tests/support/localservice/DemoFileTransfer.h"

#include "tests/support/localservice/DemoScriptedPeer.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/UdpTransport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {
constexpr int kPrivateSession = 10001;

QString relayProgram() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/qv-relay");
    return QFileInfo::exists(beside) ? beside : QStringLiteral(QV_BUILD_DIR "/bin/qv-relay");
}
} // namespace

DemoFileTransfer::DemoFileTransfer(LocalDemoService* service) : QObject(service), m_service(service) {
    connect(service, &LocalDemoService::started, this, &DemoFileTransfer::onStarted);
    connect(this, &DemoFileTransfer::notified, this, &DemoFileTransfer::onNotified, Qt::QueuedConnection);
    connect(&m_presence, &QTimer::timeout, this, &DemoFileTransfer::followPresence);
    // The relay's error output passes through to our own, while its standard output stays readable
    // for startRelay.
    m_relay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

DemoFileTransfer::~DemoFileTransfer() {
    // The transport goes first, while the relay it uses and the object its callback receives both
    // still exist.
    m_zhangwei.reset();
    if (m_relay.state() != QProcess::NotRunning) {
        m_relay.terminate();
        if (!m_relay.waitForFinished(2000))
            m_relay.kill();
        m_relay.waitForFinished(1000);
    }
}

void DemoFileTransfer::install(LocalDemoService* service) { new DemoFileTransfer(service); }

QString DemoFileTransfer::uuid() const {
    const DemoPerson* p = m_service->findByAccount(DemoScriptedPeer::account());
    return p ? p->uuid : QString();
}

bool DemoFileTransfer::playing() const { return m_service->scriptedPeer()->playing(); }

bool DemoFileTransfer::isOnline() const { return m_zhangwei && m_zhangwei->isRunning(); }

void DemoFileTransfer::startRelay() {
    m_relay.start(relayProgram(),
                  {QStringLiteral("--listen"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                   QStringLiteral("0"), QStringLiteral("--exit-with-stdin")});
    if (!m_relay.waitForStarted(5000))
        return;
    QByteArray out;
    QElapsedTimer t;
    t.start();
    // Output may arrive in pieces, so it is gathered until a newline, the relay's exit or about
    // five seconds.
    while (!out.contains('\n') && t.elapsed() < 5000 && m_relay.state() == QProcess::Running) {
        m_relay.waitForReadyRead(100);
        out += m_relay.readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n'));
    if (line.startsWith("relay "))
        m_relayPort = quint16(line.mid(line.lastIndexOf(':') + 1).toUInt());
}

void DemoFileTransfer::onStarted() {
    m_folder = QFileInfo(m_service->settingsPath()).absolutePath() + QStringLiteral("/zhangwei-files");
    QDir().mkpath(m_folder);
    startRelay();
    if (m_relayPort == 0)
        return;
    {
        // The enclosing block ends the life of this object, whose destructor writes the two values
        // to the file.
        QSettings s(m_service->settingsPath(), QSettings::IniFormat);
        s.setValue(QStringLiteral("transfer/relayHost"), QStringLiteral("127.0.0.1"));
        s.setValue(QStringLiteral("transfer/relayPort"), int(m_relayPort));
    }
    // The document he sends when asked: a page of the redesign plan.
    m_offerFile = m_folder + QLatin1Char('/') + offeredName();
    QFile f(m_offerFile);
    if (f.open(QIODevice::WriteOnly)) {
        QByteArray text;
        for (int i = 0; i < 4000; ++i)
            text +=
                QStringLiteral("登录页改版方案：第%1条 输入框、按钮与提示文字的调整。\n").arg(i + 1).toUtf8();
        f.write(text);
    }
    connect(m_service->msg(), &ZulTestServer::frameReceived, this, &DemoFileTransfer::onFrame);
    // Chats already present count as seen, so an old request is not answered now.
    m_seenChats = m_service->msg()->chats().size();
    followPresence();
    m_presence.start(1000);
}

// Runs once at start and then every second. The transport is made the first time he is played and
// kept from then on; later changes just switch it between online and offline.
void DemoFileTransfer::followPresence() {
    if (!playing()) {
        if (m_zhangwei)
            m_zhangwei->goOffline();
        return;
    }
    if (!m_zhangwei) {
        UdpTransport::Options o;
        o.relayHost = QStringLiteral("127.0.0.1");
        o.relayPort = m_relayPort;
        o.searchFrom = 0;
        o.bindIp = UdpAddress::loopback(0).ip;
        m_zhangwei = std::make_unique<UdpTransport>(o);
        m_zhangwei->start(uuid().toUtf8(), &DemoFileTransfer::callback, this);
        return;
    }
    m_zhangwei->goOnline();
}

// The text is copied because the slot runs after this call has returned; a null pointer becomes an
// empty array.
int DemoFileTransfer::callback(int id, int type, int result, const char* json, QObject* context) {
    // On the transport's threads: handed to this object's thread.
    if (auto* self = qobject_cast<DemoFileTransfer*>(context))
        emit self->notified(id, type, result, QByteArray(json ? json : ""));
    return 0;
}

void DemoFileTransfer::say(const QString& to, const QString& text) {
    m_service->msg()->postChat(uuid(), to, kPrivateSession, DemoScriptedPeer::textBody(text).toUtf8());
}

// An offer opens an entry in m_incoming under its transfer id, and later notices are matched by
// that id. Notices for ids without an entry are dropped.
void DemoFileTransfer::onNotified(int id, int type, int result, const QByteArray& json) {
    Q_UNUSED(result);
    if (!m_zhangwei)
        return;
    if (type == udp::NOTIFY_OFFER) {
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        Incoming in;
        in.from = o.value(QStringLiteral("uid")).toString();
        // Only the last part of the offered name, numbered to keep files apart.
        in.name = o.value(QStringLiteral("file_name"))
                      .toString()
                      .replace(QLatin1Char('\\'), QLatin1Char('/'))
                      .section(QLatin1Char('/'), -1);
        if (in.name.isEmpty() || in.name == QLatin1String(".") || in.name == QLatin1String(".."))
            in.name = QStringLiteral("file");
        // Offer 7 of "C:\docs\plan.txt" is stored as "7-plan.txt" in his folder.
        in.path = m_folder + QStringLiteral("/%1-").arg(id) + in.name;
        QFile target(in.path);
        // NewOnly makes the open fail if the file already exists, so nothing is overwritten; such
        // an offer is neither recorded nor accepted.
        if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
        target.close();
        m_incoming.insert(id, in);
        m_zhangwei->postCommand(id, udp::REQ_ACCEPT, QFile::encodeName(in.path));
        return;
    }
    const auto it = m_incoming.find(id);
    if (it == m_incoming.end())
        return;
    if (type == udp::NOTIFY_DONE) {
        m_received << it->name;
        say(it->from, QStringLiteral("收到文件「%1」，谢谢！").arg(it->name));
    } else if (type == udp::NOTIFY_FAILED) {
        say(it->from, QStringLiteral("文件「%1」没有收全，麻烦再发一次。").arg(it->name));
    }
    // These four notices end a transfer and drop its entry; other types leave it for the notices
    // still to come.
    if (type == udp::NOTIFY_DONE || type == udp::NOTIFY_FAILED || type == udp::NOTIFY_CANCELLED ||
        type == udp::NOTIFY_OFFLINE)
        m_incoming.erase(it);
}

void DemoFileTransfer::onFrame(quint32) {
    // The frame is announced before the server relays it: look once it has.
    QTimer::singleShot(0, this, &DemoFileTransfer::lookAtChats);
}

void DemoFileTransfer::lookAtChats() {
    const QList<ZulTestServer::Chat> chats = m_service->msg()->chats();
    const QString me = uuid();
    // The counter moves on even for chats that are skipped, so none is looked at twice. With 3
    // seen and 5 present, chats 3 and 4 are examined.
    for (; m_seenChats < chats.size(); ++m_seenChats) {
        const ZulTestServer::Chat& c = chats.at(m_seenChats);
        if (c.sessionType != kPrivateSession || c.to != me || c.from == me || !playing() || !m_zhangwei)
            continue;
        if (!QString::fromUtf8(c.content).contains(QStringLiteral("发个文件")))
            continue;
        const QString peer = c.from;
        // The sender is captured by value since the chat list is gone when the timer fires, and
        // presence is checked again because he may have gone offline in the meantime.
        QTimer::singleShot(1200, this, [this, peer] {
            if (m_zhangwei && playing())
                m_zhangwei->sendFile(peer.toUtf8(), QFile::encodeName(m_offerFile), offeredName().toUtf8(), 0,
                                     0);
        });
    }
}

#include "tests/support/localservice/DemoScriptedPeer.h"

#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulCommands.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

namespace {
const char* const kReplies[] = {
    "好的，收到。",         "没问题，我来安排。",
    "辛苦了，谢谢！",       "明白，下午我们再碰一下。",
    "可以，就按你说的办。", "我这会儿在开会，晚点详细回你。",
};
constexpr int kReplyCount = int(sizeof(kReplies) / sizeof(kReplies[0]));

const char* const kGroupLines[] = {
    "大家下午三点开个短会，同步一下进度。", "新版本今晚发布，请留意群里的通知。",
    "本周的周报记得周五前提交。",           "测试环境已经更新，有问题在群里说。",
    "明天上午客户来访，会议室我已经订好。",
};
constexpr int kGroupLineCount = int(sizeof(kGroupLines) / sizeof(kGroupLines[0]));

constexpr int kPrivateSession = 10001;
constexpr int kGroupSession = 20001;
constexpr int kOnline = 1;
} // namespace

DemoScriptedPeer::DemoScriptedPeer(LocalDemoService* service) : QObject(service), m_service(service) {
    connect(service->msg(), &ZulTestServer::frameReceived, this, &DemoScriptedPeer::onFrame);
    connect(&m_groupTimer, &QTimer::timeout, this, [this] { writeInGroup(); });
}

void DemoScriptedPeer::setActive(bool active) {
    m_active = active && !m_realSignedIn;
    // What was said before he came on stays unanswered.
    m_seenChats = m_service->msg()->chats().size();
    setGroupInterval(m_groupIntervalMs);
    // Others see him online while he is played, as his own client's online step would show him.
    m_service->msg()->setScriptedStatus(uuid(), m_active ? kOnline : 0);
}

void DemoScriptedPeer::setGroupInterval(int ms) {
    m_groupIntervalMs = qMax(0, ms);
    m_groupTimer.stop();
    if (m_active && m_groupIntervalMs > 0)
        m_groupTimer.start(m_groupIntervalMs);
}

QString DemoScriptedPeer::uuid() const {
    const DemoPerson* me = m_service->findByAccount(account());
    return me ? me->uuid : QString();
}

bool DemoScriptedPeer::playing() const {
    const QString me = uuid();
    return m_active && !m_realSignedIn && !me.isEmpty() && !m_service->msg()->onlineUsers().contains(me);
}

void DemoScriptedPeer::noteRealSignIn() {
    if (m_realSignedIn || !m_service->msg()->onlineUsers().contains(uuid()))
        return;
    // From now on the real person is away when signed out, as anyone is: what comes for him
    // waits unread, and nobody answers or shows online in his name.
    m_realSignedIn = true;
    m_groupTimer.stop();
    m_service->msg()->setScriptedStatus(uuid(), 0);
}

QString DemoScriptedPeer::textBody(const QString& text) {
    return QStringLiteral("{\"ff\":\"微软雅黑\",\"fs\":10,\"fb\":false,\"fi\":false,\"fu\":false,\"fg\":"
                          "\"0\",\"tm\":%1}*%2")
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(text.toHtmlEscaped());
}

QString DemoScriptedPeer::replyTo(const QString& body, int turn) {
    // An offline file comes as its offer: thanked for by name.
    const QJsonObject offline = QJsonDocument::fromJson(body.toUtf8()).object();
    if (offline.value(QStringLiteral("msgopt")).toString() == QLatin1String("onlinemsg"))
        return QStringLiteral("收到文件「%1」，谢谢！")
            .arg(offline.value(QStringLiteral("data"))
                     .toObject()
                     .value(QStringLiteral("filename"))
                     .toString());
    const QString html = body.section(QLatin1Char('*'), 1);
    if (html.contains(QStringLiteral("发个文件")))
        return QStringLiteral("好的，这就发给你。");
    // A picture is anything shown that is not an emoticon.
    const bool picture = html.contains(QRegularExpression(QStringLiteral("<img[^>]*src=\"(?!faceimages)"),
                                                          QRegularExpression::CaseInsensitiveOption));
    if (picture)
        return QStringLiteral("图片收到了，很清楚，我看一下。");
    if (html.contains(QLatin1String("faceimages")))
        return QStringLiteral("哈哈，看到你的表情了。");
    if (html.contains(QChar(0xFF1F)) || html.contains(QLatin1Char('?')))
        return QStringLiteral("这个问题我想一下，稍后回复你。");
    return QString::fromUtf8(kReplies[qMax(0, turn) % kReplyCount]);
}

void DemoScriptedPeer::onFrame(quint32 command) {
    // The frame is announced before the server handles it: look once it has.
    if (command == ZulCmd::EOnlineReq)
        QTimer::singleShot(0, this, &DemoScriptedPeer::noteRealSignIn);
    if (command == ZulCmd::EChatPriReq)
        QTimer::singleShot(0, this, &DemoScriptedPeer::answerNewChats);
}

void DemoScriptedPeer::answerNewChats() {
    const QList<ZulTestServer::Chat> chats = m_service->msg()->chats();
    const QString me = uuid();
    for (; m_seenChats < chats.size(); ++m_seenChats) {
        const ZulTestServer::Chat& c = chats.at(m_seenChats);
        if (c.sessionType != kPrivateSession || c.to != me || c.from == me || !playing())
            continue;
        const QString answer = replyTo(QString::fromUtf8(c.content), m_replies++);
        const QString peer = c.from;
        const quint64 version = c.version;
        QPointer<ZulTestServer> server = m_service->msg();
        QTimer::singleShot(m_replyDelayMs, this, [this, server, me, peer, answer, version] {
            if (!server || !playing())
                return;
            // He reads before he answers, as a person would.
            server->readAs(me, peer, kPrivateSession, version);
            server->postChat(me, peer, kPrivateSession, textBody(answer).toUtf8());
        });
    }
}

QString DemoScriptedPeer::writeInGroup() {
    if (!playing())
        return QString();
    ZulTestServer* server = m_service->msg();
    const QString me = uuid();
    // He reads the group before he writes in it, so that the read marks of the others'
    // messages there count him as a reader.
    quint64 last = 0;
    for (const ZulTestServer::Chat& c : server->chats())
        if (c.sessionType == kGroupSession && c.to == DemoChatApi::groupId())
            last = c.version;
    if (last > 0)
        server->readAs(me, DemoChatApi::groupId(), kGroupSession, last);
    const QString line = QString::fromUtf8(kGroupLines[m_groupLines++ % kGroupLineCount]);
    return server->postChat(me, DemoChatApi::groupId(), kGroupSession, textBody(line).toUtf8());
}

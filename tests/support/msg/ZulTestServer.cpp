/*
 * Plays the messaging server for tests, with its whole state in memory. Bytes go from
 * onReadyRead() through the frame reader into m_received and then to handle(), which asks a test's
 * own handler first and otherwise answers itself, passing chats to relayChat() and group or
 * setting requests to handleGroupRequest(). Framed answers and pushes leave through reply() and
 * writeFrame(), where tests can damage or cut them. A connection has to log in and then go online
 * before it receives pushes. Chats, unread counters, groups and settings are shared by the
 * connections, so one client's request shows up at the others.
 */
#include "tests/support/msg/ZulTestServer.h"

#include <QDateTime>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "zul/ZulCodec.h"
#include "zul/ZulCommands.h"
#include "zul/ZulFrame.h"

// One accepted connection. The record stays in m_conns after its socket is gone, which keeps the
// raw Conn pointers held by the slots valid; loops over m_conns therefore check `socket` first, as
// the QPointer turns null when the socket is deleted.
struct ZulTestServer::Conn {
    // Counts from 1 in the order of acceptance; the messages in m_problems name the connection by
    // it.
    int index = 0;
    QPointer<QTcpSocket> socket;
    zul::ZulFrameReader reader;
    QString identifier;
    // Taken from the account at login, not from what the client claims; empty until then.
    QString userId;
    // Login alone does not make a user reachable: pushes go to connections with `online` set,
    // which takes a further request. Logout clears only `online`, so the connection may go online
    // again without a new login.
    bool loggedIn = false;
    bool online = false;
    int status = 0;
    int deviceType = 1;
    // True from the first part of a cut frame until the timer sends the rest; meanwhile
    // writeFrame() collects later frames in `held`.
    bool holding = false;
    QByteArray held;
};

namespace {
// The conversation is named as the reader sees it. When u1 writes to u2 privately the key is
// "u2|u1"; when u1 writes in group g7 it is "u2|g7".
QString unreadKey(const QString& reader, const QString& conversation) {
    return reader + QLatin1Char('|') + conversation;
}
} // namespace

ZulTestServer::ZulTestServer(QObject* parent) : QObject(parent), m_server(new QTcpServer) {
    connect(m_server.get(), &QTcpServer::newConnection, this, &ZulTestServer::onNewConnection);
}

// The signals are cut first because abort() emits disconnected(), and onDisconnected() would then
// broadcast from an object that is being destroyed. Deleting a socket here also takes it out of
// its parent, the QTcpServer, so it is not deleted a second time.
ZulTestServer::~ZulTestServer() {
    for (auto& c : m_conns) {
        if (c->socket) {
            c->socket->disconnect(this);
            c->socket->abort();
            delete c->socket;
        }
    }
}

// Port 0 lets the system choose; port() then tells which one it took.
bool ZulTestServer::start(quint16 port) { return m_server->listen(QHostAddress::LocalHost, port); }

quint16 ZulTestServer::port() const { return m_server->serverPort(); }

// Adding an identifier again replaces the account, which also clears its `left` mark. Without a
// name the identifier serves as one.
void ZulTestServer::addAccount(const QString& identifier, const QString& password, const QString& userId,
                               const QString& name) {
    m_accounts.insert(identifier, Account{password, userId, name.isEmpty() ? identifier : name, false});
}

// Takes effect at the next login; a connection already signed in stays. The contains() check keeps
// operator[] from creating an account for an unknown identifier.
void ZulTestServer::setAccountLeft(const QString& identifier, bool left) {
    if (m_accounts.contains(identifier))
        m_accounts[identifier].left = left;
}

// The first member becomes the creator with role 0; the others have no entry in `roles` and are
// reported with role 2. A member check makes the group type 100, without one it is 1. The group is
// named by its id until setGroupName(). No client is told, but the list version goes up.
void ZulTestServer::addGroup(const QString& groupId, const QStringList& members, const QString& memberCheck) {
    GroupState g;
    g.members = members;
    g.memberCheck = memberCheck;
    g.name = groupId;
    g.creator = members.value(0);
    if (!g.creator.isEmpty())
        g.roles.insert(g.creator, 0);
    g.type = memberCheck.isEmpty() ? 1 : 100;
    g.createDate = g.updateDate = quint64(QDateTime::currentMSecsSinceEpoch());
    m_groups.insert(groupId, g);
    ++m_groupListVersion;
}

// Changes the name alone: the group's version and the list version stay as they are and no push
// goes out. False for an unknown id.
bool ZulTestServer::setGroupName(const QString& groupId, const QString& name) {
    const auto it = m_groups.find(groupId);
    if (it == m_groups.end())
        return false;
    it->name = name;
    return true;
}

// Reads the key that answerSessionSetting() writes, user, contact and session type joined by bars:
// for u1, g7 and 20002 it is "u1|g7|20002". An unknown key gives an empty string.
QString ZulTestServer::sessionSetting(const QString& userId, const QString& contactId,
                                      int sessionType) const {
    return m_settings.value(QStringLiteral("%1|%2|%3").arg(userId, contactId).arg(sessionType));
}

QList<ZulTestServer::SessionSettingRow> ZulTestServer::sessionSettingsOf(const QString& userId) const {
    QList<SessionSettingRow> rows;
    for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it) {
        // The contact and the type exist only inside the key, so it is taken apart again. An id
        // that itself contains a bar makes more than three parts, and such a row is left out.
        const QStringList key = it.key().split(QLatin1Char('|'));
        if (key.size() != 3 || key.at(0) != userId)
            continue;
        rows.append({key.at(1), key.at(2).toInt(), it.value(), m_settingVersions.value(it.key())});
    }
    return rows;
}

// One handler per command; a later one replaces the earlier. It stands in for the built-in answer
// and for the state changes that go with it.
void ZulTestServer::setHandler(quint32 requestCommand, Handler handler) {
    m_handlers.insert(requestCommand, std::move(handler));
}

// Requests are still recorded and signalled while silent; they are just not handled, so neither an
// answer nor a change of state follows.
void ZulTestServer::setSilent(bool silent) { m_silent = silent; }
void ZulTestServer::setIgnoreHeartbeats(bool ignore) { m_ignoreHeartbeats = ignore; }
void ZulTestServer::setHelloError(int errorno, const QString& msg) {
    m_helloError = errorno;
    m_helloMsg = msg;
}
// Any value but 0 refuses going online with that number, even after a proper login.
void ZulTestServer::setOnlineError(int errorno) { m_onlineError = errorno; }
// Sets the count rather than adding to it: 2 and then 1 leaves one frame to damage.
void ZulTestServer::corruptNextChecksums(int count) { m_corruptCount = count; }
// Arms a single cut. It waits until a frame longer than `firstPartBytes` with the given command is
// written; command 0 accepts the next frame that is long enough.
void ZulTestServer::splitNextFrame(int firstPartBytes, int delayMs, quint32 command) {
    m_splitCommand = command;
    m_splitFirst = firstPartBytes;
    m_splitDelayMs = delayMs;
}

// abort() emits disconnected() at once, so onDisconnected() runs inside this loop. That works
// because it only changes flags and leaves m_conns as it is.
void ZulTestServer::dropConnections() {
    for (auto& c : m_conns) {
        if (c->socket)
            c->socket->abort();
    }
}

// The user id is set at login, so a connection that logged in but is not online is dropped too.
bool ZulTestServer::dropConnectionOf(const QString& userId) {
    bool any = false;
    for (auto& c : m_conns) {
        if (c->socket && c->userId == userId) {
            c->socket->abort();
            any = true;
        }
    }
    return any;
}

int ZulTestServer::connectionCount() const {
    int n = 0;
    for (const auto& c : m_conns) {
        // The state is checked because a closed socket lives on until deleteLater() takes effect.
        // Connections that have not logged in count as well.
        if (c->socket && c->socket->state() == QAbstractSocket::ConnectedState)
            ++n;
    }
    return n;
}

// Lists connections, not people: a user online on a phone and a desktop appears twice.
QStringList ZulTestServer::onlineUsers() const {
    QStringList out;
    for (const auto& c : m_conns) {
        if (c->online && c->socket)
            out << c->userId;
    }
    return out;
}

// Also holds requests that arrived while the server was silent and the read marks made by
// readAs().
QList<ZulTestServer::Received> ZulTestServer::receivedOf(quint32 command) const {
    QList<Received> out;
    for (const Received& r : m_received) {
        if (r.command == command)
            out << r;
    }
    return out;
}

// The earliest accepted connection wins when the user is online on several devices; null means the
// user has no real client online.
ZulTestServer::Conn* ZulTestServer::onlineConn(const QString& userId) const {
    for (const auto& c : m_conns) {
        if (c->online && c->socket && c->userId == userId)
            return c.get();
    }
    return nullptr;
}

void ZulTestServer::onNewConnection() {
    // One signal may stand for several waiting clients, so the queue is emptied.
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        auto conn = std::make_unique<Conn>();
        conn->index = ++m_accepted;
        conn->socket = s;
        // Frames are small and each is written whole: none may wait for the acknowledgement of
        // the one before (Nagle's algorithm against the peer's delayed ACK, about 40 ms).
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The slots need a plain pointer because `conn` is moved away on the next line; the Conn
        // itself does not move in memory.
        Conn* c = conn.get();
        m_conns.push_back(std::move(conn));
        connect(s, &QTcpSocket::readyRead, this, [this, c] { onReadyRead(c); });
        connect(s, &QTcpSocket::disconnected, this, [this, c] { onDisconnected(c); });
    }
}

// The flags are cleared before onlineConn() is asked, or this connection could count as the user's
// remaining one. Others hear of the departure only when no other device of the user is online.
// deleteLater() is needed because this runs inside a signal of that very socket.
void ZulTestServer::onDisconnected(Conn* c) {
    const bool wasOnline = c->online;
    c->online = false;
    c->loggedIn = false;
    if (c->socket)
        c->socket->deleteLater();
    if (wasOnline && !onlineConn(c->userId))
        broadcastGone(c->userId, c);
    emit clientDisconnected();
}

// One read may bring several frames or a part of one, so the loop runs until the reader asks for
// more. The frame is decoded here, while `data` is still alive.
void ZulTestServer::onReadyRead(Conn* c) {
    if (!c->socket)
        return;
    const QByteArray data = c->socket->readAll();
    c->reader.append(data.constData(), size_t(data.size()));
    for (;;) {
        zul::FrameView f;
        const auto st = c->reader.next(&f);
        if (st == zul::ZulFrameReader::Status::NeedMore)
            return;
        // Only this frame is lost; the reader goes on with the one after it.
        if (st == zul::ZulFrameReader::Status::BadChecksum) {
            m_problems << QStringLiteral("bad checksum on connection %1").arg(c->index);
            continue;
        }
        // With an unusable length the start of the next frame is unknown, so the connection ends.
        // The length goes into the message before reset() clears the reader.
        if (st == zul::ZulFrameReader::Status::ProtocolError) {
            m_problems
                << QStringLiteral("bad length %1 on connection %2").arg(c->reader.badLength()).arg(c->index);
            c->reader.reset();
            c->socket->abort();
            return;
        }
        // A command without a body type cannot be decoded, and one of kind Timeout is not taken
        // from a client. The problem text gives the command as eight hex digits, so 0x1a reads
        // 0000001a.
        const zul::CommandInfo* info = zul::commandInfo(f.command);
        if (!info || !*info->bodyType || info->kind == zul::CommandKind::Timeout) {
            m_problems << QStringLiteral("unknown command %1").arg(f.command, 8, 16, QLatin1Char('0'));
            continue;
        }
        Received r;
        r.connection = c->index;
        r.command = f.command;
        r.record = zul::decodeRecord(QString::fromLatin1(info->bodyType), f.body, f.bodySize, &r.complete);
        // This is the user before the request is handled: the first login frame of a connection is
        // recorded with an empty user id, the frames after a successful login with the account's.
        r.userId = c->userId;
        // Recording and the signal come before the answer, so a test sees the request even when
        // the server is silent or does not know how to answer.
        m_received << r;
        emit frameReceived(f.command);
        if (!m_silent)
            handle(c, f.command, r.record);
        if (!c->socket) {
            c->reader.reset(); // it may still point into `data`
            return;
        }
    }
}

// The way out for encoded frames. Damage is applied before the holding check, so a frame that has
// to wait still counts as one of the damaged ones.
void ZulTestServer::writeFrame(Conn* c, QByteArray frame) {
    if (!c->socket || frame.isEmpty())
        return;
    if (m_corruptCount > 0) {
        --m_corruptCount;
        // XOR with a value other than 0 is certain to change the last byte: 0x10 becomes 0x4a.
        frame[frame.size() - 1] = char(frame.at(frame.size() - 1) ^ 0x5a);
    }
    if (c->holding) {
        // The second part of a cut frame is still due: nothing may overtake it.
        c->held += frame;
        return;
    }
    // Bytes 4 to 7 hold the command, highest byte first: 00 00 01 02 gives 0x0102. The uchar casts
    // keep bytes from 0x80 up from being extended as negative numbers. A frame shorter than 8
    // bytes counts as command 0.
    const quint32 command = frame.size() >= 8
                                ? (quint32(uchar(frame[4])) << 24) | (quint32(uchar(frame[5])) << 16) |
                                      (quint32(uchar(frame[6])) << 8) | quint32(uchar(frame[7]))
                                : 0;
    // Both parts must be non-empty, and a frame that does not fit leaves the cut armed. With a
    // first part of 5, a frame of 30 bytes goes out as 5 now and 25 after the delay.
    if (m_splitFirst > 0 && m_splitFirst < frame.size() &&
        (m_splitCommand == 0 || m_splitCommand == command)) {
        const int first = m_splitFirst;
        // Cleared before anything is written, so that only one frame is cut.
        m_splitFirst = 0;
        c->socket->write(frame.left(first));
        // Without the flush the first part could wait in the socket's buffer and leave together
        // with the rest.
        c->socket->flush();
        c->holding = true;
        c->held = frame.mid(first);
        // The socket may be gone when the timer fires; the QPointer tells. The Conn is then looked
        // up by address before it is used.
        QPointer<QTcpSocket> s = c->socket;
        QTimer::singleShot(m_splitDelayMs, this, [this, s, c] {
            if (!s)
                return;
            for (auto& o : m_conns) {
                if (o.get() == c) {
                    c->holding = false;
                    // `held` may have grown by whole frames since the cut; they go out behind the
                    // rest of the cut one, in the order they were written.
                    s->write(c->held);
                    c->held.clear();
                }
            }
        });
        return;
    }
    c->socket->write(frame);
}

// The fields are sent as given, so the caller supplies the id. A record that cannot be encoded
// goes to m_problems and the client gets nothing.
void ZulTestServer::reply(Conn* c, quint32 command, const ZulRecord& record) {
    QString error;
    const QByteArray frame = zul::buildFrame(command, record, &error);
    if (frame.isEmpty()) {
        m_problems << QStringLiteral("cannot encode %1: %2").arg(record.type, error);
        return;
    }
    writeFrame(c, frame);
}

// Reaches the user on every device that is online, and returns false when there is none. Nothing
// is queued for later; what an offline user missed remains only in m_chats and the unread
// counters.
bool ZulTestServer::sendTo(const QString& userId, quint32 command, const ZulRecord& record) {
    bool any = false;
    for (auto& c : m_conns) {
        if (c->socket && c->online && c->userId == userId) {
            reply(c.get(), command, record);
            any = true;
        }
    }
    return any;
}

// Writes past writeFrame(), so the bytes are neither damaged, cut nor held back. This lets a test
// send something that is not a valid frame.
bool ZulTestServer::sendRawTo(const QString& userId, const QByteArray& bytes) {
    bool any = false;
    for (auto& c : m_conns) {
        if (c->socket && c->online && c->userId == userId) {
            c->socket->write(bytes);
            any = true;
        }
    }
    return any;
}

// The user's own connections are skipped along with `except`, so a second device is not told about
// its own user. Each receiver gets a push id of its own.
void ZulTestServer::broadcastStatus(const QString& userId, int status, Conn* except) {
    for (auto& o : m_conns) {
        if (o.get() == except || !o->online || !o->socket || o->userId == userId)
            continue;
        reply(o.get(), ZulCmd::EUserStatusChangePushNotify,
              {QStringLiteral("UserStatusChangePushNotify"),
               {{"id", nextPushId()}, {"user_uuid", userId}, {"status", status}, {"device_type", 1}}});
    }
}

// Gives a user without a client a status others can see; 0 takes it away. While a real client is
// online the value is only stored: colleagues keep seeing the client's status, and the scripted
// one is announced when that client leaves. Setting the present value again tells nobody.
void ZulTestServer::setScriptedStatus(const QString& userId, int status) {
    if (userId.isEmpty() || scriptedStatus(userId) == status)
        return;
    if (status == 0)
        m_scriptedStatus.remove(userId);
    else
        m_scriptedStatus.insert(userId, status);
    if (!onlineConn(userId))
        broadcastStatus(userId, status, nullptr);
}

// With the real client gone the scripted status applies again, so a scripted user falls back to
// that and not simply to offline.
void ZulTestServer::broadcastGone(const QString& userId, Conn* except) {
    broadcastStatus(userId, scriptedStatus(userId), except);
}

// A user with a real connection is already in the list with the status of that connection and must
// not appear a second time.
void ZulTestServer::appendScriptedStatuses(QVariantList& list) const {
    for (auto it = m_scriptedStatus.cbegin(); it != m_scriptedStatus.cend(); ++it) {
        if (!onlineConn(it.key()))
            list << QVariantMap{{"user_uuid", it.key()}, {"status", it.value()}, {"device_type", 1}};
    }
}

void ZulTestServer::handle(Conn* c, quint32 command, const ZulRecord& req) {
    const uint id = req.value(QStringLiteral("id")).toUInt();
    // A handler replaces the case below completely. With one for ELoginReq, for instance,
    // `loggedIn` is not set here, and the built-in online request is then refused. An empty list
    // means no answer; the handler has to put the request's id into its records itself.
    if (m_handlers.contains(command)) {
        const Reply answers = m_handlers.value(command)(req, c->userId);
        for (const auto& a : answers)
            reply(c, a.first, a.second);
        return;
    }
    // For answers that carry nothing but the request's id, by which the client matches them, and
    // an error number.
    auto status = [&](quint32 cmd, const char* type, int err = 0) {
        reply(c, cmd, {QString::fromLatin1(type), {{"id", id}, {"errorno", err}}});
    };
    switch (command) {
    case ZulCmd::EHelloReq: {
        // A hello error is only reported: the connection stays open, and a login on it is still
        // handled.
        ZulRecord r(QStringLiteral("HelloResp"), {{"id", id}, {"errorno", m_helloError}});
        if (!m_helloMsg.isEmpty())
            r.fields.insert(QStringLiteral("msg"), m_helloMsg);
        reply(c, ZulCmd::EHelloResp, r);
        break;
    }
    case ZulCmd::ELoginReq: {
        const QString ident = req.value(QStringLiteral("identifier")).toString();
        const auto it = m_accounts.constFind(ident);
        ZulRecord r(QStringLiteral("LoginResp"), {{"id", id}});
        // An unknown identifier and a wrong password get the same answer. Whether the person has
        // left is looked at only after the password matched.
        if (it == m_accounts.constEnd() || it->password != req.value(QStringLiteral("password")).toString()) {
            r.fields.insert(QStringLiteral("errorno"), 210005);
            r.fields.insert(QStringLiteral("http_result"), -20001);
            r.fields.insert(QStringLiteral("msg"), QStringLiteral("wrong password"));
        } else if (it->left) {
            r.fields.insert(QStringLiteral("errorno"), 210006);
        } else {
            r.fields.insert(QStringLiteral("errorno"), 0);
            // The user id is that of the account; later requests are judged by it, whatever user
            // they name.
            c->loggedIn = true;
            c->identifier = ident;
            c->userId = it->userId;
        }
        reply(c, ZulCmd::ELoginResp, r);
        break;
    }
    case ZulCmd::EOnlineReq: {
        // An error set by the test goes before the server's own 210004 for a client that has not
        // logged in.
        if (!c->loggedIn || m_onlineError) {
            status(ZulCmd::EOnlineResp, "OnlineResp", m_onlineError ? m_onlineError : 210004);
            break;
        }
        // The same account online elsewhere on the same kind of device is put out; a phone and
        // a desktop stay online side by side.
        const int device = req.value(QStringLiteral("device_type"), 1).toInt();
        for (auto& o : m_conns) {
            if (o.get() != c && o->online && o->socket && o->userId == c->userId && o->deviceType == device) {
                reply(o.get(), ZulCmd::EOtherPlaceLogin,
                      {QStringLiteral("OtherPlaceLogin"),
                       {{"id", nextPushId()}, {"user_uuid", o->userId}, {"device_type", 1}}});
                // Only the flag goes; the socket stays open for the client to close. When it does,
                // onDisconnected() finds it offline and does not announce the user as gone.
                o->online = false;
            }
        }
        c->online = true;
        c->status = req.value(QStringLiteral("status")).toInt();
        // Stored after the loop, which compared the older connections with the new device: types 1
        // and 3 do not meet, 1 and 1 do.
        c->deviceType = device;
        status(ZulCmd::EOnlineResp, "OnlineResp");
        broadcastStatus(c->userId, c->status, c);
        break;
    }
    case ZulCmd::EHeartBeatReq:
        if (!m_ignoreHeartbeats)
            status(ZulCmd::EHeartBeatResp, "HeartBeatResp");
        break;
    case ZulCmd::EGetUserStatusReq: {
        // The request's own fields are not looked at: the answer holds one row for each online
        // connection, so a user on two devices has two rows, followed by scripted users without a
        // client.
        QVariantList list;
        for (const auto& o : m_conns) {
            if (o->online && o->socket)
                list << QVariantMap{
                    {"user_uuid", o->userId}, {"status", o->status}, {"device_type", o->deviceType}};
        }
        appendScriptedStatuses(list);
        ZulRecord r(QStringLiteral("GetUserStatusResp"), {{"id", id}, {"errorno", 0}});
        // The field is left out, not sent empty, when nobody is online.
        if (!list.isEmpty())
            r.fields.insert(QStringLiteral("status"), list);
        reply(c, ZulCmd::EGetUserStatusResp, r);
        break;
    }
    case ZulCmd::EChangeUserStatusReq:
        // Kept even while offline, but announced only when online; the next online request brings
        // a status of its own and overwrites it.
        c->status = req.value(QStringLiteral("status")).toInt();
        status(ZulCmd::EChangeUserStatusResp, "ChangeUserStatusResp");
        if (c->online)
            broadcastStatus(c->userId, c->status, c);
        break;
    case ZulCmd::ELogoutReq: {
        // Remembered so that a second logout does not announce the departure again. The answer
        // goes first, and the connection stays open.
        const bool was = c->online;
        c->online = false;
        reply(c, ZulCmd::ELogoutResp, {QStringLiteral("LogoutResp"), {{"id", id}, {"errorno", 0}}});
        if (was)
            broadcastGone(c->userId, c);
        break;
    }
    case ZulCmd::EChatPriReq:
    case ZulCmd::EChatGrpReq:
        relayChat(c, command, req);
        break;
    case ZulCmd::EGroupNewReq:
    case ZulCmd::EGroupUpdateReq:
    case ZulCmd::EGroupDeleteReq:
    case ZulCmd::EGroupMemberAddReq:
    case ZulCmd::EGroupMemberDeleteReq:
    case ZulCmd::EGroupListGetReq:
    case ZulCmd::EGroupDetailMemberGetReq:
    case ZulCmd::EGroupExitReq:
    case ZulCmd::ESessionSettingReq:
        handleGroupRequest(c, command, req);
        break;
    case ZulCmd::ERemindReq: {
        status(ZulCmd::ERemindResp, "RemindResp", c->online ? 0 : 310001);
        if (!c->online)
            break;
        // The copy gets a push id from the server, since the original id was counted by the sender
        // and means nothing to the receiver.
        ZulRecord fwd = req;
        fwd.fields.insert(QStringLiteral("id"), nextPushId());
        sendTo(req.value(QStringLiteral("recver_uuid")).toString(), ZulCmd::ERemindReq, fwd);
        break;
    }
    case ZulCmd::EIMMessageReadedReq:
        // The reader gets the acknowledgement first, then the notices that follow from the read
        // mark.
        status(ZulCmd::EIMMessageReadedResp, "IMMessageReadedResp");
        announceRead(c->userId, req.value(QStringLiteral("contact_id")).toString(),
                     req.value(QStringLiteral("session_type")).toInt(), req.value(QStringLiteral("version")));
        break;
    case ZulCmd::EIMMessagePriGetUnReadedReq:
    case ZulCmd::EIMMessageGrpGetUnReadedReq: {
        QVariantList nums;
        // Answers in the order asked, with 0 for a conversation without unread messages: for u1
        // with two unread and u9 with none the rows are u1, 2 and u9, 0. Private and group
        // requests differ only in the names of the answer.
        for (const QVariant& v : req.value(QStringLiteral("contacts")).toList())
            nums << QVariantMap{{"contact_id", v.toString()},
                                {"count", m_unread.value(unreadKey(c->userId, v.toString()))}};
        const bool pri = command == ZulCmd::EIMMessagePriGetUnReadedReq;
        ZulRecord r(pri ? QStringLiteral("IMMessagePriGetUnReadedResp")
                        : QStringLiteral("IMMessageGrpGetUnReadedResp"),
                    {{"id", id}, {"errorno", 0}});
        if (!nums.isEmpty())
            r.fields.insert(QStringLiteral("nums"), nums);
        reply(c, pri ? ZulCmd::EIMMessagePriGetUnReadedResp : ZulCmd::EIMMessageGrpGetUnReadedResp, r);
        break;
    }
    default:
        break; // recorded; a test that needs an answer installs a handler
    }
}

// Checks the sender and the target, and only then stores the message, raises the counters, answers
// the sender and notifies the receivers. On an error nothing is stored or counted, and the answer
// carries the number with empty message fields.
void ZulTestServer::relayChat(Conn* c, quint32 command, const ZulRecord& req) {
    const bool pri = command == ZulCmd::EChatPriReq;
    const uint id = req.value(QStringLiteral("id")).toUInt();
    const QString to = req.value(QStringLiteral("chat_obj_uuid")).toString();
    const int session = req.value(QStringLiteral("session_type")).toInt();
    ZulRecord r(pri ? QStringLiteral("ChatPriResp") : QStringLiteral("ChatGrpResp"), {{"id", id}});
    int err = 0;
    QStringList receivers;
    int memberCheckResult = 0;
    if (!c->online) {
        err = 310001;
    } else if (pri) {
        bool known = false;
        // The target of a private message is a user id, while accounts are kept by login
        // identifier, hence the search. Being known is enough; the receiver need not be online.
        for (const Account& a : qAsConst(m_accounts))
            known = known || a.userId == to;
        if (!known)
            err = 310003;
        else
            receivers << to;
    } else {
        const auto g = m_groups.constFind(to);
        // A dissolved group still exists here but has no members, so it is refused by the same
        // condition.
        if (g == m_groups.constEnd() || !g->members.contains(c->userId)) {
            err = 310002;
        } else {
            for (const QString& m : g->members) {
                if (m != c->userId)
                    receivers << m;
            }
            // An outdated member check does not stop the message: it is stored and delivered, and
            // the answer's member_check_result of 1 tells the sender that its member list differs
            // from the server's.
            if (session == 20002 && req.value(QStringLiteral("member_check")).toString() != g->memberCheck)
                memberCheckResult = 1;
        }
    }
    // These values stand when the message is refused; on success the inserts further down replace
    // them.
    r.fields.insert(QStringLiteral("errorno"), err);
    r.fields.insert(QStringLiteral("msg_uuid"), QString());
    r.fields.insert(QStringLiteral("msg_time"), 0);
    r.fields.insert(QStringLiteral("msg_version"), 0);
    r.fields.insert(QStringLiteral("msg_pre_version"), 0);
    if (err == 0) {
        Chat chat;
        chat.from = c->userId;
        chat.to = to;
        chat.sessionType = session;
        chat.msgType = req.value(QStringLiteral("msg_type")).toInt();
        chat.content = req.value(QStringLiteral("msg_content")).toByteArray();
        chat.clientMsgId = req.value(QStringLiteral("msg_uuid")).toString();
        chat.serverMsgId = QStringLiteral("srv-%1").arg(++m_serverMsg);
        // Keeps a request without the field apart from one that sent it empty; the text alone
        // would look the same.
        chat.hasMemberCheck = req.has(QStringLiteral("member_check"));
        chat.memberCheck = req.value(QStringLiteral("member_check")).toString();
        // The version counter is shared by all conversations. If it stands at 4, this message gets
        // version 5 and previous version 4, even when message 4 was in another chat.
        const quint64 pre = m_version;
        chat.version = ++m_version;
        m_chats << chat;
        // In a private chat the receiver files the message under the writer, in a group under the
        // group; unreadKey() and the later read mark rely on the same choice.
        const QString conversation = pri ? c->userId : to;
        for (const QString& rcv : receivers)
            ++m_unread[unreadKey(rcv, conversation)];
        // The message's unread mark counts people: nobody it went to has read it yet.
        const int unread = receivers.size();
        r.fields.insert(QStringLiteral("msg_uuid"), chat.serverMsgId);
        r.fields.insert(QStringLiteral("msg_time"), qulonglong(QDateTime::currentMSecsSinceEpoch()));
        r.fields.insert(QStringLiteral("msg_version"), qulonglong(chat.version));
        r.fields.insert(QStringLiteral("msg_pre_version"), qulonglong(pre));
        r.fields.insert(QStringLiteral("unread_number"), unread);
        if (!pri && session == 20002)
            r.fields.insert(QStringLiteral("member_check_result"), memberCheckResult);
        // The sender learns the server's message id before the receivers are notified.
        reply(c, command == ZulCmd::EChatPriReq ? ZulCmd::EChatPriResp : ZulCmd::EChatGrpResp, r);
        // The notice names the message but does not carry its content. A receiver who is offline
        // gets none, though the unread counter has already been raised.
        for (const QString& rcv : receivers)
            sendTo(rcv, ZulCmd::EChatNotify,
                   {QStringLiteral("ChatNotify"),
                    {{"id", nextPushId()},
                     {"msg_uuid", chat.serverMsgId},
                     {"msg_version", qulonglong(chat.version)},
                     {"session_type", session}}});
        return;
    }
    reply(c, pri ? ZulCmd::EChatPriResp : ZulCmd::EChatGrpResp, r);
}

// Puts a message into the history quietly: no unread counter changes and no client is told.
// postChat() builds on it where both are wanted.
QString ZulTestServer::storeChat(const QString& from, const QString& to, int sessionType,
                                 const QByteArray& content, int msgType) {
    Chat chat;
    chat.from = from;
    chat.to = to;
    chat.sessionType = sessionType;
    chat.msgType = msgType;
    chat.content = content;
    // Both ids carry the same number: with the counter at 4 they become seed-5 and srv-5. The +1
    // here is needed because the counter rises only on the next line.
    chat.clientMsgId = QStringLiteral("seed-%1").arg(m_serverMsg + 1);
    chat.serverMsgId = QStringLiteral("srv-%1").arg(++m_serverMsg);
    chat.version = ++m_version;
    m_chats << chat;
    return chat.serverMsgId;
}

// Writes as a user who needs no connection, with the counters and notices of a relayed chat. An
// empty result means the group is unknown or the writer is not in it, and nothing was stored. For
// type 10001 the receiver is not checked.
QString ZulTestServer::postChat(const QString& from, const QString& to, int sessionType,
                                const QByteArray& content, int msgType) {
    QStringList receivers;
    if (sessionType == 10001) {
        receivers << to;
    } else {
        const auto g = m_groups.constFind(to);
        if (g == m_groups.constEnd() || !g->members.contains(from))
            return QString();
        for (const QString& m : g->members)
            if (m != from)
                receivers << m;
    }
    const QString id = storeChat(from, to, sessionType, content, msgType);
    const Chat& chat = m_chats.last();
    const QString conversation = sessionType == 10001 ? from : to;
    for (const QString& rcv : receivers) {
        ++m_unread[unreadKey(rcv, conversation)];
        sendTo(rcv, ZulCmd::EChatNotify,
               {QStringLiteral("ChatNotify"),
                {{"id", nextPushId()},
                 {"msg_uuid", chat.serverMsgId},
                 {"msg_version", qulonglong(chat.version)},
                 {"session_type", sessionType}}});
    }
    return id;
}

// Plays a reader without a client: the mark enters m_received as if it had been sent, so
// receivedOf() finds it, and then takes the same path as a real one. There is no request to
// answer, so no IMMessageReadedResp goes out.
void ZulTestServer::readAs(const QString& reader, const QString& contactId, int sessionType,
                           quint64 version) {
    Received r;
    r.command = ZulCmd::EIMMessageReadedReq;
    r.record = ZulRecord(QStringLiteral("IMMessageReadedReq"), {{"id", nextPushId()},
                                                                {"contact_id", contactId},
                                                                {"session_type", sessionType},
                                                                {"version", qulonglong(version)}});
    r.complete = true;
    r.userId = reader;
    m_received << r;
    announceRead(reader, contactId, sessionType, qulonglong(version));
}

// A client's read mark and a scripted reader's are told alike: the writers' open conversations
// learn of it at once.
void ZulTestServer::announceRead(const QString& reader, const QString& contactId, int sessionType,
                                 const QVariant& version) {
    // The read notice is the reader's own: it tells the reader's other sign-ins that this
    // conversation was read. Sent to the writer it would mark the writer's own unread messages
    // from the reader as read.
    const int count = m_unread.take(unreadKey(reader, contactId));
    // The count was removed from m_unread when it was read: three unread messages give 3, and
    // reading again straight away gives 0.
    sendTo(reader, ZulCmd::EIMMessageReadedNotify,
           {QStringLiteral("IMMessageReadedNotify"),
            {{"id", nextPushId()},
             {"contact_id", contactId},
             {"readed_number", count},
             {"version", version},
             {"session_type", sessionType}}});
    // The writer's open conversation asks for its unread numbers again; in a group every other
    // member may have written there, and the conversation is the group's.
    if (sessionType == 10001) {
        // The ids change sides: when u2 has read what u1 wrote, u1 is told with contact_id u2, the
        // name of that conversation at u1's end.
        sendTo(contactId, ZulCmd::ERecverReadPushNotify,
               {QStringLiteral("RecverReadPushNotify"),
                {{"id", nextPushId()}, {"contact_id", reader}, {"session_type", sessionType}}});
        return;
    }
    // An unknown group ends here, after the reader's own devices have already been told.
    const auto g = m_groups.constFind(contactId);
    if (g == m_groups.constEnd())
        return;
    for (const QString& member : g->members)
        if (member != reader)
            sendTo(member, ZulCmd::ERecverReadPushNotify,
                   {QStringLiteral("RecverReadPushNotify"),
                    {{"id", nextPushId()}, {"contact_id", contactId}, {"session_type", sessionType}}});
}

// ---- chat groups and session settings ----

bool ZulTestServer::handleGroupRequest(Conn* c, quint32 command, const ZulRecord& req) {
    // Returns whether the command was one of these, not whether it succeeded; a refusal is told to
    // the client by the answer itself.
    switch (command) {
    case ZulCmd::EGroupNewReq:
        answerGroupNew(c, req);
        return true;
    case ZulCmd::EGroupUpdateReq:
        answerGroupUpdate(c, req);
        return true;
    case ZulCmd::EGroupDeleteReq:
        answerGroupDelete(c, req);
        return true;
    case ZulCmd::EGroupMemberAddReq:
    case ZulCmd::EGroupMemberDeleteReq:
        answerGroupMembers(c, req, command == ZulCmd::EGroupMemberAddReq);
        return true;
    case ZulCmd::EGroupListGetReq:
        answerGroupList(c, req);
        return true;
    case ZulCmd::EGroupDetailMemberGetReq:
        answerGroupDetailMember(c, req);
        return true;
    case ZulCmd::EGroupExitReq:
        answerGroupExit(c, req);
        return true;
    case ZulCmd::ESessionSettingReq:
        answerSessionSetting(c, req);
        return true;
    default:
        return false;
    }
}

// An unknown id gives the values of an empty group, so callers check that the group exists. The
// version is the one at the time of the call, which is why touchGroup() has to run first.
QVariantMap ZulTestServer::groupDetail(const QString& groupId) const {
    const GroupState g = m_groups.value(groupId);
    return {{"uuid", groupId},
            {"creator_uuid", g.creator},
            {"version", qulonglong(g.version)},
            {"name", g.name},
            {"ico", g.ico},
            {"type", g.type},
            {"summary", g.summary},
            {"create_date", qulonglong(g.createDate)},
            {"last_up_date", qulonglong(g.updateDate)}};
}

// 0 means the user may act on the group. A dissolved group is reported as missing, not as one the
// user is no longer in.
int ZulTestServer::groupCheck(const QString& groupId, const QString& userId) const {
    const auto g = m_groups.constFind(groupId);
    if (g == m_groups.constEnd() || g->deleted)
        return kNoSuchGroup;
    return g->members.contains(userId) ? 0 : kNotMember;
}

// To be called after a change and before its version is reported. It raises the group's version
// and the version of the whole list, so a client can notice the change in either place. The group
// must exist, as operator[] would create it.
void ZulTestServer::touchGroup(const QString& groupId) {
    GroupState& g = m_groups[groupId];
    ++g.version;
    g.updateDate = quint64(QDateTime::currentMSecsSinceEpoch());
    ++m_groupListVersion;
}

// The caller passes the receivers because the group's own list may already lack those who need to
// hear. The operator is skipped and learns the result from the answer. `relation` selects the push
// for changed membership over the one for the group itself.
void ZulTestServer::pushGroupChange(const QString& groupId, const QStringList& to, const QString& operation,
                                    const QString& operatorId, bool relation) {
    for (const QString& user : to) {
        if (user == operatorId)
            continue;
        sendTo(user, relation ? ZulCmd::EGroupRelPushNotify : ZulCmd::EGroupPushNotify,
               {relation ? QStringLiteral("GroupRelPushNotify") : QStringLiteral("GroupPushNotify"),
                {{"id", nextPushId()},
                 {"group_uuid", groupId},
                 {"operation", operation},
                 {"operator_id", operatorId}}});
    }
}

void ZulTestServer::answerGroupNew(Conn* c, const ZulRecord& req) {
    const uint id = req.value(QStringLiteral("id")).toUInt();
    if (!c->online) {
        reply(c, ZulCmd::EGroupNewResp,
              {QStringLiteral("GroupNewResp"), {{"id", id}, {"errorno", int(kNotOnline)}}});
        return;
    }
    // The number only goes up, so the ids of created groups do not repeat: grp-1, grp-2 and so on.
    const QString groupId = QStringLiteral("grp-%1").arg(++m_newGroups);
    GroupState g;
    g.name = req.value(QStringLiteral("name")).toString();
    g.ico = req.value(QStringLiteral("ico")).toString();
    g.summary = req.value(QStringLiteral("summary")).toString();
    g.type = req.value(QStringLiteral("type")).toInt();
    g.creator = c->userId;
    g.roles.insert(c->userId, 0);
    g.members << c->userId;
    // The creator is already in the list, and repeated ids are dropped: u1 asking for u1, u2, u2
    // gets a group of u1 and u2.
    for (const QVariant& m : req.value(QStringLiteral("members")).toList()) {
        if (!g.members.contains(m.toString()))
            g.members << m.toString();
    }
    g.createDate = g.updateDate = quint64(QDateTime::currentMSecsSinceEpoch());
    // Must come before the answer, since groupDetail() looks the group up by its id.
    m_groups.insert(groupId, g);
    ++m_groupListVersion;
    reply(c, ZulCmd::EGroupNewResp,
          {QStringLiteral("GroupNewResp"), {{"id", id}, {"errorno", 0}, {"detail", groupDetail(groupId)}}});
    pushGroupChange(groupId, g.members, QStringLiteral("ADD"), c->userId, false);
}

void ZulTestServer::answerGroupUpdate(Conn* c, const ZulRecord& req) {
    const uint id = req.value(QStringLiteral("id")).toUInt();
    const QString groupId = req.value(QStringLiteral("group_uuid")).toString();
    // Being a member is enough to change the group; only dissolving it asks for the creator.
    const int err = groupCheck(groupId, c->userId);
    ZulRecord r(QStringLiteral("GroupUpdateResp"), {{"id", id}, {"errorno", err}});
    if (err == 0) {
        // The four fields are replaced together, so a client has to send the unchanged ones again.
        GroupState& g = m_groups[groupId];
        g.name = req.value(QStringLiteral("name")).toString();
        g.ico = req.value(QStringLiteral("ico")).toString();
        g.summary = req.value(QStringLiteral("summary")).toString();
        g.type = req.value(QStringLiteral("type")).toInt();
        // Ahead of groupDetail(), so that the answer shows the new version.
        touchGroup(groupId);
        r.fields.insert(QStringLiteral("detail"), groupDetail(groupId));
    } else {
        r.fields.insert(QStringLiteral("msg"), QStringLiteral("群组不可修改"));
    }
    reply(c, ZulCmd::EGroupUpdateResp, r);
    if (err == 0)
        pushGroupChange(groupId, m_groups.value(groupId).members, QStringLiteral("UPDATE"), c->userId, false);
}

void ZulTestServer::answerGroupDelete(Conn* c, const ZulRecord& req) {
    const uint id = req.value(QStringLiteral("id")).toUInt();
    const QString groupId = req.value(QStringLiteral("group_uuid")).toString();
    int err = groupCheck(groupId, c->userId);
    // Checked after groupCheck(), so a missing group or a stranger gets that more exact error and
    // not kNotCreator.
    if (err == 0 && m_groups.value(groupId).creator != c->userId)
        err = kNotCreator;
    ZulRecord r(QStringLiteral("GroupDeleteResp"), {{"id", id}, {"errorno", err}});
    if (err != 0)
        r.fields.insert(QStringLiteral("msg"), QStringLiteral("只有群主可以解散群组"));
    reply(c, ZulCmd::EGroupDeleteResp, r);
    if (err != 0)
        return;
    // Copied before the list is cleared, or the closing push would reach nobody.
    const QStringList members = m_groups.value(groupId).members;
    GroupState& g = m_groups[groupId];
    // The entry stays in m_groups because answerGroupDetailMember() still gives its name to those
    // who ask. The mark hides it from lists and the empty member list stops further chat.
    g.deleted = true;
    g.members.clear();
    touchGroup(groupId);
    pushGroupChange(groupId, members, QStringLiteral("DEL"), c->userId, false);
}

void ZulTestServer::answerGroupMembers(Conn* c, const ZulRecord& req, bool add) {
    const uint id = req.value(QStringLiteral("id")).toUInt();
    const QString groupId = req.value(QStringLiteral("group_uuid")).toString();
    const int err = groupCheck(groupId, c->userId);
    const QString type = add ? QStringLiteral("GroupMemberAddResp") : QStringLiteral("GroupMemberDeleteResp");
    const quint32 command = add ? ZulCmd::EGroupMemberAddResp : ZulCmd::EGroupMemberDeleteResp;
    if (err != 0) {
        reply(c, command, {type, {{"id", id}, {"errorno", err}, {"msg", QStringLiteral("群组不可修改")}}});
        return;
    }
    // A copy from before the change, needed below to reach the people who are being removed.
    const QStringList before = m_groups.value(groupId).members;
    GroupState& g = m_groups[groupId];
    for (const QVariant& v : req.value(QStringLiteral("members")).toList()) {
        const QString user = v.toString();
        if (add && !g.members.contains(user))
            g.members << user;
        // The role goes too; someone added again later starts with the default role 2. Ids that
        // are not in the group are passed over, as are those already in it when adding.
        if (!add) {
            g.members.removeAll(user);
            g.roles.remove(user);
        }
    }
    touchGroup(groupId);
    reply(
        c, command,
        {type, {{"id", id}, {"errorno", 0}, {"group_version", qulonglong(m_groups.value(groupId).version)}}});
    // Old and new members together. Adding c to a and b tells a, b and c; removing b from a and b
    // still tells both. The operator is left out by pushGroupChange().
    QStringList told = before;
    for (const QString& m : m_groups.value(groupId).members) {
        if (!told.contains(m))
            told << m;
    }
    pushGroupChange(groupId, told, add ? QStringLiteral("ADD") : QStringLiteral("DEL"), c->userId, true);
}

void ZulTestServer::answerGroupList(Conn* c, const ZulRecord& req) {
    const uint id = req.value(QStringLiteral("id")).toUInt();
    QVariantList details;
    QStringList ids = m_groups.keys();
    // Gives the same order on each call. It compares text, so grp-10 comes before grp-2.
    ids.sort();
    for (const QString& gid : ids) {
        const GroupState& g = m_groups[gid];
        if (!g.deleted && g.members.contains(c->userId))
            details << QVariantMap{{"uuid", gid}, {"version", qulonglong(g.version)}, {"name", g.name}};
    }
    // This version belongs to the server's whole list, so it also rises when a group the user is
    // not in changes.
    ZulRecord r(QStringLiteral("GroupListGetResp"),
                {{"id", id}, {"errorno", 0}, {"version", qulonglong(m_groupListVersion)}});
    if (!details.isEmpty())
        r.fields.insert(QStringLiteral("details"), details);
    reply(c, ZulCmd::EGroupListGetResp, r);
}

// `stat` tells three cases apart: 1 for an id the server does not know, 2 for a current member,
// who gets the details and the members, and 3 for a group that is gone for this user, with only
// its name. Case 3 is not an error: errorno is 0.
void ZulTestServer::answerGroupDetailMember(Conn* c, const ZulRecord& req) {
    const uint id = req.value(QStringLiteral("id")).toUInt();
    const QString groupId = req.value(QStringLiteral("group_uuid")).toString();
    const auto g = m_groups.constFind(groupId);
    ZulRecord r(QStringLiteral("GroupDetailMemberGetResp"), {{"id", id}});
    if (g == m_groups.constEnd()) {
        r.fields.insert(QStringLiteral("errorno"), int(kNoSuchGroup));
        r.fields.insert(QStringLiteral("msg"), QStringLiteral("群组不存在"));
        r.fields.insert(QStringLiteral("stat"), 1);
    } else if (g->deleted || !g->members.contains(c->userId)) {
        // Dissolved, or left: what the user may still see of it.
        r.fields.insert(QStringLiteral("errorno"), 0);
        r.fields.insert(QStringLiteral("stat"), 3);
        r.fields.insert(QStringLiteral("history"),
                        QVariantMap{{"group_uuid", groupId}, {"group_name", g->name}});
    } else {
        QVariantList rel;
        // Roles are stored only where they were set, the creator's as 0; a member without an entry
        // is given 2.
        for (const QString& m : g->members)
            rel << QVariantMap{{"user_uuid", m}, {"role", g->roles.value(m, 2)}};
        r.fields.insert(QStringLiteral("errorno"), 0);
        r.fields.insert(QStringLiteral("stat"), 2);
        r.fields.insert(QStringLiteral("detail"), groupDetail(groupId));
        r.fields.insert(QStringLiteral("rel"), rel);
    }
    reply(c, ZulCmd::EGroupDetailMemberGetResp, r);
}

void ZulTestServer::answerGroupExit(Conn* c, const ZulRecord& req) {
    const uint id = req.value(QStringLiteral("id")).toUInt();
    const QString groupId = req.value(QStringLiteral("group_uuid")).toString();
    const int err = groupCheck(groupId, c->userId);
    if (err != 0) {
        reply(c, ZulCmd::EGroupExitResp,
              {QStringLiteral("GroupExitResp"),
               {{"id", id}, {"errorno", err}, {"msg", QStringLiteral("不在该群组中")}}});
        return;
    }
    GroupState& g = m_groups[groupId];
    // From here on the user counts as an outsider: chats to the group are refused, and its details
    // come back as history.
    g.members.removeAll(c->userId);
    g.roles.remove(c->userId);
    touchGroup(groupId);
    reply(c, ZulCmd::EGroupExitResp,
          {QStringLiteral("GroupExitResp"),
           {{"id", id}, {"errorno", 0}, {"group_version", qulonglong(m_groups.value(groupId).version)}}});
    // The list no longer holds the one who left, so the push goes to those who remain.
    pushGroupChange(groupId, m_groups.value(groupId).members, QStringLiteral("DEL"), c->userId, true);
}

void ZulTestServer::answerSessionSetting(Conn* c, const ZulRecord& req) {
    const uint id = req.value(QStringLiteral("id")).toUInt();
    if (!c->online) {
        reply(c, ZulCmd::ESessionSettingResp,
              {QStringLiteral("SessionSettingResp"), {{"id", id}, {"errorno", int(kNotOnline)}}});
        return;
    }
    // Has to match the key built in sessionSetting(); sessionSettingsOf() takes it apart again.
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(c->userId, req.value(QStringLiteral("contact_id")).toString())
                            .arg(req.value(QStringLiteral("session_type")).toInt());
    // The text is kept as it came, without being interpreted; a new value for the same
    // conversation replaces the old one.
    m_settings.insert(key, req.value(QStringLiteral("pc")).toString());
    // One counter serves all users and conversations, so versions grow but may have gaps for a
    // single user: if u1 saves, then u2, then u1 again, u1 sees 1 and 3.
    m_settingVersions.insert(key, ++m_settingVersion);
    reply(c, ZulCmd::ESessionSettingResp,
          {QStringLiteral("SessionSettingResp"),
           {{"id", id}, {"errorno", 0}, {"version", qulonglong(m_settingVersion)}}});
    // The user's other clients hear which conversation changed; they ask for the settings.
    for (auto& o : m_conns) {
        // sendTo() would also reach the connection that asked, which already has its answer, so
        // the user's other connections are picked out here.
        if (o.get() == c || !o->online || !o->socket || o->userId != c->userId)
            continue;
        reply(o.get(), ZulCmd::ESessionSettingNotify,
              {QStringLiteral("SessionSettingNotify"),
               {{"id", nextPushId()},
                {"contact_id", req.value(QStringLiteral("contact_id")).toString()},
                {"session_type", req.value(QStringLiteral("session_type")).toInt()},
                {"version", qulonglong(m_settingVersion)}}});
    }
}

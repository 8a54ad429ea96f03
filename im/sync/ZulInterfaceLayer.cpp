/*
 * Turns group and session calls into engine requests and engine answers into group store changes
 * and result signals. Each send method builds a ZulRecord and hands it to post, which numbers it
 * and, when the answer will need values from the request, keeps them as a Context under that
 * number. The engine announces an answer with sigNewGrpRsp; slotNewResp takes it and picks the
 * handler by command. A handler fetches its context, if it has one, writes to the store and then
 * emits a signal with the same number. Timeouts arrive by the same path and discard the context.
 */
#include "im/sync/ZulInterfaceLayer.h"
#include "app/FileLogger.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QVariantList>

#include "app/SessionValues.h"
#include "im/sync/ZulGroupStore.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMessage.h"
#include "zul/ZulMsgManager.h"
#include "zul/ZulRecord.h"

namespace {

// Guards g_layer wherever it is set, cleared or read.
QMutex g_createMutex;
// The first layer constructed while none is registered; not owned. A layer built while another is
// registered works normally but is not returned by instance().
ZulInterfaceLayer* g_layer = nullptr;

// The send methods test these lists before building a record, so a type outside them returns -1
// without using up a sequence number.
bool isGroupType(int t) { return t == 0 || t == 1 || t == 2 || t == 3 || t == 100; }
bool isSessionType(int t) { return t == 0 || t == 10001 || t == 20001 || t == 20002 || t == 30001; }

// This is the number post returned for the request; it ties the answer to its context and lets the
// receiver of a signal match it to its own call.
int sequenceOf(const ZulRecord& r) { return r.value(QStringLiteral("id")).toInt(); }
int errorOf(const ZulRecord& r) { return r.value(QStringLiteral("errorno")).toInt(); }
QString msgOf(const ZulRecord& r) { return r.value(QStringLiteral("msg")).toString(); }

// Reads milliseconds since 1970, so 1000 is one second past the epoch. An absent key gives a null
// QDateTime, which stays distinguishable from a real value of 0.
QDateTime dateOf(const QVariantMap& m, const char* key) {
    const QString k = QString::fromLatin1(key);
    return m.contains(k) ? QDateTime::fromMSecsSinceEpoch(qint64(m.value(k).toULongLong())) : QDateTime();
}

// The store keeps 32-bit versions: the low half of the server's.
qint32 low32(const QVariant& v) { return qint32(quint32(v.toULongLong() & 0xffffffffULL)); }

// An absent type counts as 1. isDelete keeps its default of false, so saving this detail also
// makes a group live again that was stored as deleted.
ZulGroupStore::Detail detailFrom(const QVariantMap& m) {
    ZulGroupStore::Detail d;
    d.id = m.value(QStringLiteral("uuid")).toString();
    d.name = m.value(QStringLiteral("name")).toString();
    d.ico = m.value(QStringLiteral("ico")).toString();
    d.type = m.value(QStringLiteral("type"), 1).toInt();
    d.summary = m.value(QStringLiteral("summary")).toString();
    d.creatorId = m.value(QStringLiteral("creator_uuid")).toString();
    d.createDate = dateOf(m, "create_date");
    d.updateDate = dateOf(m, "last_up_date");
    d.version = low32(m.value(QStringLiteral("version")));
    return d;
}

// Gives every id of the request the same role, since the request itself carries none.
QList<ZulGroupStore::Member> membersOf(const GroupMembersContext& c, int role) {
    QList<ZulGroupStore::Member> out;
    for (const QString& id : c.memberIds)
        out << ZulGroupStore::Member{c.groupId, id, role};
    return out;
}

QVariantList listOf(const QStringList& ids) {
    QVariantList out;
    for (const QString& id : ids)
        out << id;
    return out;
}

} // namespace

// Without an engine the object can still be built and registered, but its send methods return -1.
ZulInterfaceLayer::ZulInterfaceLayer(ZulMsgManager* engine, ZulGroupStore* store, QObject* parent)
    : QObject(parent), m_engine(engine), m_store(store) {
    {
        QMutexLocker l(&g_createMutex);
        if (!g_layer)
            g_layer = this;
    }
    if (engine) {
        // Connected before the engine is told that a consumer is attached, so the slot is in place
        // for whatever the engine signals from then on. If the engine signals from another thread,
        // Qt queues the call to this object's thread.
        connect(engine, &ZulMsgManager::sigNewGrpRsp, this, &ZulInterfaceLayer::slotNewResp);
        engine->setGroupConsumerAttached(true);
    }
}

// Tells the engine that nobody takes group answers any more, then gives up the registration if
// this layer holds it. No other living layer moves up in its place.
ZulInterfaceLayer::~ZulInterfaceLayer() {
    if (m_engine)
        m_engine->setGroupConsumerAttached(false);
    QMutexLocker l(&g_createMutex);
    if (g_layer == this)
        g_layer = nullptr;
}

ZulInterfaceLayer* ZulInterfaceLayer::instance() {
    QMutexLocker l(&g_createMutex);
    return g_layer;
}

// Counts stored contexts, not all open requests: group creation, the group list and session
// settings are posted without one.
int ZulInterfaceLayer::pendingCount() const {
    QMutexLocker l(&m_mutex);
    return m_pendingRequests.size();
}

// Read at each post, so a change affects later requests and not those already sent.
void ZulInterfaceLayer::setTimeoutMs(int ms) { m_timeoutMs = ms; }

// Returns the sequence number, or -1 when there is no engine or it refuses the request. A null
// context means the answer can be handled from its own content.
int ZulInterfaceLayer::post(const ZulRecord& request, int command, const Context* context) {
    ZulMsgManager* engine = m_engine;
    if (!engine)
        return -1;
    const int seq = ZulMsgManager::nextSequence();
    if (context) {
        // Stored before the request is posted, because an answer could otherwise be handled before
        // its context is there. The lock ends with this block and is not held during the engine
        // call.
        QMutexLocker l(&m_mutex);
        m_pendingRequests.insert(seq, *context);
    }
    // The engine accepts a request by returning the same number; any other result is a refusal.
    if (engine->postRequest(request, command, seq, m_timeoutMs) != seq) {
        // Refused by the engine: no answer will ever come for this context.
        QMutexLocker l(&m_mutex);
        m_pendingRequests.remove(seq);
        return -1;
    }
    return seq;
}

// Looks up and removes in one locked step, so each context is used once. A second answer with the
// same number, or one with an unknown number, gets nullopt, and the handlers then leave the store
// alone.
std::optional<ZulInterfaceLayer::Context> ZulInterfaceLayer::takeContext(int sequence) {
    QMutexLocker l(&m_mutex);
    auto it = m_pendingRequests.find(sequence);
    if (it == m_pendingRequests.end())
        return std::nullopt;
    // Copied out first, since erase invalidates the iterator.
    Context c = it.value();
    m_pendingRequests.erase(it);
    return c;
}

// ---- requests ----

int ZulInterfaceLayer::sendGroupNew(const GroupNewParam& p) {
    if (!isGroupType(p.type))
        return -1;
    ZulRecord r(QStringLiteral("GroupNewReq"),
                {{"name", p.name}, {"ico", p.ico}, {"summary", p.summary}, {"type", p.type}});
    // The members field is left out altogether when nobody is named.
    if (!p.memberIds.isEmpty())
        r.fields.insert(QStringLiteral("members"), listOf(p.memberIds));
    // No context is needed, because handleGroupNewResp stores what the answer's detail says.
    return post(r, int(ZulCmd::EGroupNewReq), nullptr);
}

int ZulInterfaceLayer::sendGroupUpdate(const GroupUpdateParam& p) {
    if (!isGroupType(p.type))
        return -1;
    const ZulRecord r(QStringLiteral("GroupUpdateReq"), {{"group_uuid", p.groupId},
                                                         {"name", p.name},
                                                         {"ico", p.ico},
                                                         {"summary", p.summary},
                                                         {"type", p.type}});
    // The kind of value put into the Context must be the one the answer's handler asks for with
    // std::get: the parameters for an update, the group id for delete, exit and detail,
    // GroupMembersContext for member changes. A mismatch would throw std::bad_variant_access.
    const Context c = p;
    return post(r, int(ZulCmd::EGroupUpdateReq), &c);
}

int ZulInterfaceLayer::sendGroupDelete(const QString& groupId) {
    const Context c = groupId;
    return post({QStringLiteral("GroupDeleteReq"), {{"group_uuid", groupId}}}, int(ZulCmd::EGroupDeleteReq),
                &c);
}

int ZulInterfaceLayer::sendGroupMemberAdd(const QString& groupId, const QStringList& memberIds) {
    ZulRecord r(QStringLiteral("GroupMemberAddReq"), {{"group_uuid", groupId}});
    if (!memberIds.isEmpty())
        r.fields.insert(QStringLiteral("members"), listOf(memberIds));
    // Kept because the handler takes the group and the changed members from here and not from the
    // answer.
    const Context c = GroupMembersContext{groupId, memberIds};
    return post(r, int(ZulCmd::EGroupMemberAddReq), &c);
}

int ZulInterfaceLayer::sendGroupMemberDelete(const QString& groupId, const QStringList& memberIds) {
    ZulRecord r(QStringLiteral("GroupMemberDeleteReq"), {{"group_uuid", groupId}});
    if (!memberIds.isEmpty())
        r.fields.insert(QStringLiteral("members"), listOf(memberIds));
    const Context c = GroupMembersContext{groupId, memberIds};
    return post(r, int(ZulCmd::EGroupMemberDeleteReq), &c);
}

int ZulInterfaceLayer::sendGroupListGet() {
    // Tested here as well as in post, so that the store is not read for a request that cannot be
    // sent.
    if (!m_engine)
        return -1;
    ZulGroupStore* s = m_store;
    // The server is sent the version of the stored list; without a store it is 0, the same as for
    // a store that has no list yet.
    const quint64 version = s ? s->getGroupVersion() : 0;
    return post(
        {QStringLiteral("GroupListGetReq"), {{"user_uuid", getUserId()}, {"version", qulonglong(version)}}},
        int(ZulCmd::EGroupListGetReq), nullptr);
}

int ZulInterfaceLayer::sendGroupDetailMemberGet(const QString& groupId) {
    // The id is kept for the answer that says the group does not exist, where the handler writes a
    // row under the requested id.
    const Context c = groupId;
    return post({QStringLiteral("GroupDetailMemberGetReq"), {{"group_uuid", groupId}}},
                int(ZulCmd::EGroupDetailMemberGetReq), &c);
}

int ZulInterfaceLayer::sendGroupExit(const QString& groupId) {
    const Context c = groupId;
    return post({QStringLiteral("GroupExitReq"), {{"group_uuid", groupId}}}, int(ZulCmd::EGroupExitReq), &c);
}

int ZulInterfaceLayer::sendSessionSetting(const SessionSettingParam& p) {
    if (!isSessionType(p.sessionType))
        return -1;
    // The setting travels as JSON text inside a string field: one compact object with the single
    // key no_disturb.
    const QByteArray pc = QJsonDocument(QJsonObject{{QStringLiteral("no_disturb"), p.noDisturb}})
                              .toJson(QJsonDocument::Compact);
    return post({QStringLiteral("SessionSettingReq"),
                 {{"contact_id", p.contactId},
                  {"session_type", p.sessionType},
                  {"common", QString()},
                  {"pc", QString::fromUtf8(pc)}}},
                int(ZulCmd::ESessionSettingReq), nullptr);
}

// ---- answers ----

void ZulInterfaceLayer::slotNewResp() {
    ZulMsgManager* engine = m_engine;
    if (!engine)
        return;
    // Takes one answer per signal and owns it from here on, so it is freed on every way out. A
    // null result means there is nothing to handle.
    std::unique_ptr<ZulMessage> item(engine->takeGroupResp());
    if (!item)
        return;
    const ZulRecord r = item->record();
    switch (quint32(item->command)) {
    case ZulCmd::EGroupNewResp:
        handleGroupNewResp(r);
        break;
    case ZulCmd::EGroupUpdateResp:
        handleGroupUpdateResp(r);
        break;
    case ZulCmd::EGroupDeleteResp:
        handleGroupDeleteResp(r);
        break;
    case ZulCmd::EGroupMemberAddResp:
        handleGroupMemberAddResp(r);
        break;
    case ZulCmd::EGroupMemberDeleteResp:
        handleGroupMemberDeleteResp(r);
        break;
    case ZulCmd::EGroupListGetResp:
        handleGroupListResp(r);
        break;
    case ZulCmd::EGroupDetailMemberGetResp:
        handleGroupDetailMemberResp(r);
        break;
    case ZulCmd::EGroupExitResp:
        handleGroupExitResp(r);
        break;
    case ZulCmd::ESessionSettingResp:
        handleSessionSettingResp(r);
        break;
    case ZulCmd::ETimeout:
        handleRequestTimeout(r);
        break;
    // An answer with any other command has already been taken from the engine and is dropped here.
    default:
        break;
    }
}

void ZulInterfaceLayer::handleGroupNewResp(const ZulRecord& r) {
    QString groupId;
    if (errorOf(r) == 0 && r.has(QStringLiteral("detail"))) {
        const ZulGroupStore::Detail d = detailFrom(r.value(QStringLiteral("detail")).toMap());
        groupId = d.id;
        // Only the signed-in user is written, as creator (role 0); other people invited in the
        // request are not added here.
        if (m_store)
            m_store->saveGroupWithMembers(d, {ZulGroupStore::Member{d.id, getUserId(), 0}});
    }
    // groupId is empty when the request failed or the answer had no detail, so a receiver must
    // check it even when the error is 0.
    emit sigGrpNew(sequenceOf(r), errorOf(r), msgOf(r), groupId);
}

void ZulInterfaceLayer::handleGroupUpdateResp(const ZulRecord& r) {
    const std::optional<Context> c = takeContext(sequenceOf(r));
    ZulGroupStore* s = m_store;
    if (errorOf(r) == 0 && c && s) {
        // The reference points into c, which has to outlive its use here.
        const GroupUpdateParam& p = std::get<GroupUpdateParam>(*c);
        ZulGroupStore::Detail d;
        // A group this client never stored stays unknown: the answer's detail is not used.
        if (s->getGroupDetail(p.groupId, &d)) {
            // Only the four requested values change on the row just read; creator, dates and
            // version stay as stored.
            d.name = p.name;
            d.ico = p.ico;
            d.summary = p.summary;
            d.type = p.type;
            s->saveGroupDetail(d);
        }
    }
    // Emitted on success and failure alike, and after the store write, so a directly connected
    // slot that reads the store finds the new values.
    emit sigGrpUpdate(sequenceOf(r), errorOf(r), msgOf(r));
}

void ZulInterfaceLayer::handleGroupDeleteResp(const ZulRecord& r) {
    const std::optional<Context> c = takeContext(sequenceOf(r));
    ZulGroupStore* s = m_store;
    if (errorOf(r) == 0 && c && s) {
        const QString groupId = std::get<QString>(*c);
        ZulGroupStore::Detail d;
        // The result is not needed: for a group that is not stored, d keeps its defaults and a row
        // with just the id and the deleted mark is saved.
        s->getGroupDetail(groupId, &d);
        d.id = groupId;
        d.isDelete = true;
        // The row stays, marked as deleted, while the empty list removes its members.
        s->saveGroupWithMembers(d, {});
    }
    emit sigGrpDelete(sequenceOf(r), errorOf(r), msgOf(r));
}

void ZulInterfaceLayer::handleGroupExitResp(const ZulRecord& r) {
    const std::optional<Context> c = takeContext(sequenceOf(r));
    ZulGroupStore* s = m_store;
    if (errorOf(r) == 0 && c && s) {
        const QString groupId = std::get<QString>(*c);
        ZulGroupStore::Detail stored;
        s->getGroupDetail(groupId, &stored);
        // Unlike a delete, leaving a group carries over only the name. The other fields return to
        // their defaults, such as type 1 and version 0.
        ZulGroupStore::Detail d;
        d.id = groupId;
        d.name = stored.name;
        d.isDelete = true;
        s->saveGroupWithMembers(d, {});
    }
    emit sigQuitGroup(sequenceOf(r), errorOf(r), r.value(QStringLiteral("group_version"), 0).toULongLong(),
                      msgOf(r));
}

void ZulInterfaceLayer::handleGroupMemberAddResp(const ZulRecord& r) {
    const std::optional<Context> c = takeContext(sequenceOf(r));
    ZulGroupStore* s = m_store;
    if (errorOf(r) == 0 && c && s) {
        const auto& m = std::get<GroupMembersContext>(*c);
        // Added people get role 2, plain member.
        s->addGroupMembers(m.groupId, membersOf(m, 2));
    }
    emit sigGrpMemAdd(sequenceOf(r), errorOf(r), msgOf(r));
}

void ZulInterfaceLayer::handleGroupMemberDeleteResp(const ZulRecord& r) {
    const std::optional<Context> c = takeContext(sequenceOf(r));
    ZulGroupStore* s = m_store;
    if (errorOf(r) == 0 && c && s) {
        const auto& m = std::get<GroupMembersContext>(*c);
        // The Member type needs some role, so 2 is filled in here whatever role the person had.
        s->removeGroupMembers(m.groupId, membersOf(m, 2));
    }
    emit sigGrpMemDel(sequenceOf(r), errorOf(r), msgOf(r));
}

void ZulInterfaceLayer::handleGroupListResp(const ZulRecord& r) {
    int error = errorOf(r);
    QString text = msgOf(r);
    // Kept at the full 64 bits for the store and the signal, while the version of each list entry
    // below is cut to 32.
    const quint64 version = r.value(QStringLiteral("version"), 0).toULongLong();
    if (error == 0) {
        QList<ZulGroupStore::ListItem> items;
        for (const QVariant& v : r.value(QStringLiteral("details")).toList()) {
            const QVariantMap m = v.toMap();
            items << ZulGroupStore::ListItem{m.value(QStringLiteral("uuid")).toString(),
                                             m.value(QStringLiteral("name")).toString(),
                                             low32(m.value(QStringLiteral("version")))};
        }
        ZulGroupStore* s = m_store;
        // A server success that cannot be stored, for want of a store or because saving failed, is
        // reported as an error. The signal still carries the server's version.
        if (!s || !s->saveGroupList(items, version)) {
            error = kListNotSavedError;
            text = QStringLiteral("数据库操作失败！");
        }
    }
    emit sigGrpList(sequenceOf(r), error, version, text);
}

void ZulInterfaceLayer::handleGroupDetailMemberResp(const ZulRecord& r) {
    const std::optional<Context> c = takeContext(sequenceOf(r));
    ZulGroupStore* s = m_store;
    // An absent stat is no statement about the group: protobuf would read it as its first value,
    // GS_NO_EXISTS, and a failed answer without one must not mark a live group deleted.
    const bool hasStat = r.has(QStringLiteral("stat"));
    const int stat = r.value(QStringLiteral("stat")).toInt();
    // Three answers change the store: success with stat 2 and a detail, success with stat 3 and a
    // history, and failure with stat 1. Every other combination leaves it as it was and only emits
    // the signal.
    if (c && s) {
        const QString groupId = std::get<QString>(*c);
        if (errorOf(r) == 0) {
            // A live group: its row and its whole member list are replaced by what the answer
            // holds, so a member missing from rel disappears locally.
            if (hasStat && stat == 2 && r.has(QStringLiteral("detail"))) {
                const ZulGroupStore::Detail d = detailFrom(r.value(QStringLiteral("detail")).toMap());
                QList<ZulGroupStore::Member> members;
                for (const QVariant& v : r.value(QStringLiteral("rel")).toList()) {
                    const QVariantMap m = v.toMap();
                    members << ZulGroupStore::Member{d.id, m.value(QStringLiteral("user_uuid")).toString(),
                                                     m.value(QStringLiteral("role")).toInt()};
                }
                s->saveGroupWithMembers(d, members);
            } else if (hasStat && stat == 3 && r.has(QStringLiteral("history"))) {
                // A group that is gone but still known to the server: id and name come from its
                // history, and the row is saved as deleted without members.
                const QVariantMap h = r.value(QStringLiteral("history")).toMap();
                ZulGroupStore::Detail d;
                d.id = h.value(QStringLiteral("group_uuid")).toString();
                d.name = h.value(QStringLiteral("group_name")).toString();
                d.isDelete = true;
                s->saveGroupWithMembers(d, {});
            }
        } else if (hasStat && stat == 1) {
            qvLog(LogName::Msg)->print(3, "[im] group does not exist: %s", groupId.toUtf8().constData());
            // Built from the requested id with a placeholder name, which replaces the name of a
            // stored group too. A group that was never stored gets a row marked as deleted.
            ZulGroupStore::Detail d;
            d.id = groupId;
            d.name = QStringLiteral("未知群组");
            d.isDelete = true;
            s->saveGroupWithMembers(d, {});
        }
    }
    emit sigGrpDetailMem(sequenceOf(r), errorOf(r), msgOf(r));
}

void ZulInterfaceLayer::handleSessionSettingResp(const ZulRecord& r) {
    // Nothing is stored here and no context was kept; the outcome is only passed on.
    emit sigSessionSetting(sequenceOf(r), errorOf(r), msgOf(r));
}

void ZulInterfaceLayer::handleRequestTimeout(const ZulRecord& r) {
    const int seq = sequenceOf(r);
    // The answer can no longer come (the engine drops late ones): its context goes now.
    takeContext(seq);
    const QString timout = QStringLiteral("timout");
    const QString timeout = QStringLiteral("timeout");
    // The type field holds the command of the request that timed out, not that of an answer, so
    // the cases name the Req commands. Each emits the signal its normal answer would have, letting
    // callers wait for one signal whatever happens.
    switch (r.value(QStringLiteral("type")).toUInt()) {
    case ZulCmd::EGroupNewReq:
        emit sigGrpNew(seq, kTimeoutError, timout, QString());
        break;
    case ZulCmd::EGroupUpdateReq:
        emit sigGrpUpdate(seq, kTimeoutError, timout);
        break;
    case ZulCmd::EGroupDeleteReq:
        emit sigGrpDelete(seq, kTimeoutError, timout);
        break;
    case ZulCmd::EGroupMemberAddReq:
        emit sigGrpMemAdd(seq, kTimeoutError, timout);
        break;
    case ZulCmd::EGroupMemberDeleteReq:
        emit sigGrpMemDel(seq, kTimeoutError, timout);
        break;
    case ZulCmd::EGroupListGetReq:
        // kNoVersion fills the version argument, as a timeout brings none from the server.
        emit sigGrpList(seq, kTimeoutError, kNoVersion, timout);
        break;
    case ZulCmd::EGroupDetailMemberGetReq:
        emit sigGrpDetailMem(seq, kTimeoutError, timout);
        break;
    case ZulCmd::EGroupExitReq:
        emit sigQuitGroup(seq, kTimeoutError, kNoVersion, timeout);
        break;
    case ZulCmd::ESessionSettingReq:
        emit sigSessionSetting(seq, kTimeoutError, timeout);
        break;
    default:
        break;
    }
}

/*
 * Brings the local chat and conversation stores level with the server and hands new records to the
 * chat view through sigRecvMsg. A successful login resets the state and asks for the changed
 * conversations; their reply stores the latest records, starts a fetch for those with several
 * unread messages, then releases message notices that came too early and begins filling history
 * gaps, one page at a time. Private and group replies are worked on in the m_jobs pool, and
 * queueSlot brings the next step back to the manager's own thread. The lists and maps shared
 * between those threads are guarded by m_listMutex, while the pending and sync-again flags are
 * taken with an atomic exchange. m_contactSynced is the gate: until it is set, a notice only asks
 * for the conversations and leaves a pending flag.
 */
#include "sync/ImSyncMngr.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMap>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/actions/ActIMSyncGroupAllMsg.h"
#include "im/actions/ActIMSyncGroupBetweenVer.h"
#include "im/actions/ActIMSyncPrivateAllMsg.h"
#include "im/actions/ActIMSyncPrivateBetweenVer.h"
#include "im/actions/ActImSyncContactInfo.h"
#include "im/actions/ActImSyncOAAllMsg.h"
#include "im/actions/ActImSyncOaBetweenVer.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"
#include "zul/ZulMsgManager.h"

namespace {

// Guards g_manager, which the first manager constructed claims and gives up only in its own
// destructor. A second manager built meanwhile works but is not returned by instance().
QMutex g_createMutex;
ImSyncMngr* g_manager = nullptr;

constexpr qint64 kDayMs = 86400000;
constexpr int kEarlyPageSize = 50;
constexpr int kUnreadFetchLimit = 10;

// Where a conversation's gap filling goes on: its kind and id.
QString earlyKey(int kind, const QString& chatObjectId) {
    // Kind 2 with id 57 gives "2|57", so two conversations of different kinds that share an id
    // keep separate bounds.
    return QStringLiteral("%1|%2").arg(kind).arg(chatObjectId);
}

// The result serves both as the store's kind argument and as an index into the four-element arrays
// of processContacts. 0 means an unknown session type, and departments count as groups.
int kindOfSession(int sessionType) {
    switch (sessionType) {
    case ChatPrivate:
        return 1;
    case ChatGroup:
    case ChatDepartment:
        return 2;
    case ChatOa:
        return 3;
    default:
        return 0;
    }
}

// The ids and temporary ids of `list` that `store` (null: none) holds, read at once. A record the
// chat view was handed once, by an earlier sync of this or a previous login, is not handed again.
QSet<QString> storedKeys(DBChatRecord* store, int kind, const QList<ActRecordInfo>& list) {
    QSet<QString> keys;
    if (!store || list.isEmpty())
        return keys;
    // Both ids of a record go into one list, so a single read answers for either; isStored then
    // accepts a match on one of them.
    QStringList ids;
    for (const ActRecordInfo& r : list) {
        ids << r.id;
        if (!r.tempId.isEmpty())
            ids << r.tempId;
    }
    // A failed read counts nothing as stored.
    if (!store->getStoredIds(kind, ids, keys))
        keys.clear();
    return keys;
}

// An empty temporary id is not looked up, so a record without one is matched by its id alone.
bool isStored(const QSet<QString>& keys, const ActRecordInfo& r) {
    return keys.contains(r.id) || (!r.tempId.isEmpty() && keys.contains(r.tempId));
}

// Takes the pointer by reference so that the member itself becomes null, which the sync methods
// test before they use an action. Null is accepted, so syncInit can call this on its first run as
// well as on later ones.
template <class Act> void dropAction(Act*& act) {
    if (act) {
        act->cancel();
        act->deleteLater();
        act = nullptr;
    }
}

} // namespace

// Null before the first manager exists and again once that one is destroyed, so callers have to
// check the result.
ImSyncMngr* ImSyncMngr::instance() {
    QMutexLocker l(&g_createMutex);
    return g_manager;
}

// Claims the process-wide pointer if it is free, makes the one contact action that serves every
// login, and connects the notices. The message actions are not made here but in syncInit, so the
// message syncs do nothing until a login has succeeded.
ImSyncMngr::ImSyncMngr(UserStoreSource& stores, ZulMsgManager* engine)
    : m_stores(stores), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    {
        QMutexLocker l(&g_createMutex);
        if (!g_manager)
            g_manager = this;
    }
    // Signals carrying these types are emitted from pool threads, and Qt can queue an argument to
    // a receiver in another thread only if its type is registered.
    qRegisterMetaType<QList<ActRecordInfo>>("QList<ActRecordInfo>");
    qRegisterMetaType<QList<IMSyncContactInfo>>("QList<IMSyncContactInfo>");
    qRegisterMetaType<QList<IMSyncReadedInfo>>("QList<IMSyncReadedInfo>");
    qRegisterMetaType<MsgOriginProperty>("MsgOriginProperty");
    qRegisterMetaType<ActIMSyncContactRsp>("ActIMSyncContactRsp");
    qRegisterMetaType<ActIMSyncGroupAllMsgRsp>("ActIMSyncGroupAllMsgRsp");
    qRegisterMetaType<ActIMSyncGroupBetweenVerRsp>("ActIMSyncGroupBetweenVerRsp");
    m_contactAct = new ActImSyncContactInfo;
    connect(m_contactAct, &ActImSyncContactInfo::sigGetHttpResult, this, &ImSyncMngr::slotActGetContact);
    // Its own pool must finish while the application still stands, should the manager outlive
    // it: a job that outlives it writes to a store whose crypto library the exit has torn down.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(
            app, &QObject::destroyed, this, [this] { m_jobs.waitForDone(); }, Qt::DirectConnection);
    // Without an engine no notice arrives by signal, but the on_recv slots can still be called
    // directly.
    if (engine) {
        connect(engine, &ZulMsgManager::sigUserChatNotify, this, &ImSyncMngr::on_recvUserMsgNotify);
        connect(engine, &ZulMsgManager::sigGroupChatNotify, this, &ImSyncMngr::on_recvGroupMsgNotify);
        connect(engine, &ZulMsgManager::sigOAChatNotify, this, &ImSyncMngr::on_recvOAMsgNotify);
        connect(engine, &ZulMsgManager::sigIMMsgReadedNotify, this, &ImSyncMngr::on_recvIMMsgReadedNotify);
    }
}

// Actions are given up first and the pool is waited for afterwards, so jobs already started can
// still use the members they touch. The global pointer is cleared last.
ImSyncMngr::~ImSyncMngr() {
    m_contactAct->cancel();
    m_contactAct->deleteLater();
    {
        QMutexLocker l(&m_listMutex);
        for (ActIMSyncPrivateBetweenVer* a : m_priUnreadActs)
            a->deleteLater();
        m_priUnreadActs.clear();
    }
    dropAction(m_grpAllMsgAct);
    dropAction(m_priAllMsgAct);
    dropAction(m_oaAllMsgAct);
    dropAction(m_grpEarlyAct);
    dropAction(m_priEarlyAct);
    dropAction(m_oaEarlyAct);
    // Reply jobs hold this manager; none may outlive it.
    m_jobs.waitForDone();
    // Only the manager that claimed the pointer clears it; another one being destroyed leaves it
    // in place.
    QMutexLocker l(&g_createMutex);
    if (g_manager == this)
        g_manager = nullptr;
}

void ImSyncMngr::setClock(Clock clock) { m_clock = std::move(clock); }

int ImSyncMngr::earlyQueueSize() const {
    QMutexLocker l(&m_listMutex);
    return m_earlyContacts.size();
}

// Queued so that a reply job's thread hands the next step to this manager's own thread; a typed
// member, so a renamed step fails to compile.
void ImSyncMngr::queueSlot(void (ImSyncMngr::*step)()) {
    QMetaObject::invokeMethod(this, step, Qt::QueuedConnection);
}

// Returns to the state before a login: notices are held back again, remembered reruns and gap
// lists are emptied, and each message action is replaced by a new one. It must run before
// syncContact, because the reply of that request sets m_contactSynced and releases the work that
// needs these actions.
void ImSyncMngr::syncInit() {
    m_contactSynced = false;
    m_priMsgPending = false;
    m_grpMsgPending = false;
    m_oaMsgPending = false;
    {
        QMutexLocker l(&m_listMutex);
        while (!m_priUnreadActs.isEmpty())
            m_priUnreadActs.takeFirst()->deleteLater();
    }
    m_priSyncAgain = false;
    m_grpSyncAgain = false;
    m_oaSyncAgain = false;

    dropAction(m_grpAllMsgAct);
    m_grpAllMsgAct = new ActIMSyncGroupAllMsg;
    // The action is its own context object, so the connection goes away with it when dropAction
    // releases it. The direct connection runs the lambda in the emitting thread, where it only
    // copies the reply into a pool job; parsing out new records and writing them happens there.
    connect(
        m_grpAllMsgAct, &ActIMSyncGroupAllMsg::sigGetHttpResult, m_grpAllMsgAct,
        [this](ActIMSyncGroupAllMsgRsp rsp) {
            m_jobs.start([this, rsp] { processMessages(rsp.success, rsp.records, KindGroup); });
        },
        Qt::DirectConnection);
    dropAction(m_priAllMsgAct);
    m_priAllMsgAct = new ActIMSyncPrivateAllMsg;
    dropAction(m_oaAllMsgAct);
    // This action is given the stores themselves, which is why syncOAMsg passes it no version.
    m_oaAllMsgAct = new ActImSyncOAAllMsg(m_stores);

    {
        QMutexLocker l(&m_listMutex);
        m_earlyContacts.clear();
        m_earlyBounds.clear();
    }
    dropAction(m_grpEarlyAct);
    m_grpEarlyAct = new ActIMSyncGroupBetweenVer;
    connect(
        m_grpEarlyAct, &ActIMSyncGroupBetweenVer::sigGetHttpResult, m_grpEarlyAct,
        [this](ActIMSyncGroupBetweenVerRsp rsp) {
            m_jobs.start([this, rsp] {
                processEarly(rsp.success, rsp.records, rsp.nextVersion, rsp.rightVersion, KindGroup);
            });
        },
        Qt::DirectConnection);
    dropAction(m_priEarlyAct);
    m_priEarlyAct = new ActIMSyncPrivateBetweenVer;
    dropAction(m_oaEarlyAct);
    m_oaEarlyAct = new ActImSyncOaBetweenVer;
}

// Asks for the conversations changed since the highest version stored. A call while a request is
// running is dropped, not remembered. The version stays -1 when there is no contact store or its
// read fails; with 120 stored it is 120, unless the chat store holds no records, in which case it
// becomes 0.
void ImSyncMngr::syncContact() {
    if (m_contactAct->isBusy())
        return;
    ActIMSyncContactReq req;
    req.version = -1;
    QList<ChatContactKey> unread;
    if (DBChatContact* store = m_stores.chatContactDb()) {
        qint64 v = 0;
        if (store->getMaxVersion(v))
            req.version = v;
        store->getUnreadContacts(unread);
    }
    // The conversation versions say what was fetched into the chat store; a chat store that is
    // new or empty (deleted, or set aside as damaged) holds none of it, so every conversation is
    // asked for again and its history filled anew.
    if (req.version > 0) {
        DBChatRecord* chats = m_stores.chatRecordDb();
        if (chats && chats->holdsNoRecords())
            req.version = 0;
    }
    for (const ChatContactKey& k : unread)
        req.users.append(IMSyncContactUser{k.id, k.groupType});
    req.uuid = apiUserId();
    m_contactAct->setParam(req);
    m_contactAct->start();
}

// The end step is queued from within the job, after processContacts has returned, so it sees the
// m_contactSynced value that this reply left. It is queued after a failed reply too.
void ImSyncMngr::slotActGetContact(ActIMSyncContactRsp rsp) {
    m_jobs.start([this, rsp] {
        processContacts(rsp);
        queueSlot(&ImSyncMngr::slotSyncContactEnd);
    });
}

// Works in three passes: find out which latest records are already stored, decide for each
// conversation whether to show its latest record or fetch its unread ones, then write everything.
// A failed reply changes nothing and leaves m_contactSynced as it was.
void ImSyncMngr::processContacts(const ActIMSyncContactRsp& rsp) {
    if (!rsp.success)
        return;
    QList<ActRecordInfo> toShow;
    QList<ActContactInfo> rows;
    // Indexed by kind, 1 to 3. Slot 0 takes unknown session types and is never read back.
    QList<ActLastRecordInfo> lastOf[4];
    // Which latest records the store holds, one read per kind.
    QList<ActRecordInfo> latest[4];
    for (const IMSyncContactInfo& info : rsp.listContactInfo)
        latest[kindOfSession(info.groupType)].append(info.lastRecord);
    QSet<QString> stored[4];
    // This read has to come before updateLastRecordForSync below. Once the latest records are
    // written they would all count as stored, and none would be shown.
    for (int kind = 1; kind <= 3; ++kind)
        stored[kind] = storedKeys(m_stores.chatRecordDb(), kind, latest[kind]);
    for (const IMSyncContactInfo& info : rsp.listContactInfo) {
        const ActContactInfo contact = info; // the conversation part
        const int kind = kindOfSession(contact.groupType);
        if (kind != 0) {
            // Records of the local types come only from this client: a server's copy of one is
            // neither stored nor shown (the fetch below skips them too).
            const bool takeLast = !isClientOnlyMsgType(info.lastRecord.recordType);
            const bool lastIsNew = takeLast && !isStored(stored[kind], info.lastRecord);
            // With at most one unread message the latest record is all there is to show. With
            // three, a fetch is started instead and the latest record is left to its reply, so
            // that it is not shown twice.
            if (contact.msgNum < 2) {
                if (lastIsNew)
                    toShow.append(info.lastRecord);
            } else {
                // The fetch below brings this latest record too; the chat view has not had it.
                if (lastIsNew) {
                    // By the time the fetch is answered this record may already be in the store,
                    // where isStored would hold it back. Its id is noted before the fetch is
                    // queued, so processUnread finds it there.
                    QMutexLocker l(&m_listMutex);
                    m_unshownLast.insert(QStringLiteral("%1|%2").arg(kind).arg(contact.id),
                                         info.lastRecord.id);
                }
                const qint64 v = info.lastRecord.version;
                // The fetch objects live on the main thread; they are made there.
                QMetaObject::invokeMethod(
                    this,
                    [this, contact, v, kind] {
                        if (kind == KindPrivate)
                            startGetPrivateBetweenVar(contact, v);
                        else if (kind == KindGroup)
                            startGetGrpBetweenVar(contact, v);
                        else
                            startGetOABetweenVar(contact, v);
                    },
                    Qt::QueuedConnection);
            }
            if (takeLast) {
                // Only the record part is copied from the latest record; the previous version
                // belongs to the conversation's entry and is added separately.
                ActLastRecordInfo last;
                static_cast<ActRecordInfo&>(last) = info.lastRecord;
                last.prevVersion = info.prevVersion;
                lastOf[kind].append(last);
            }
        }
        // Conversations of an unknown kind are still written to the contact store; only their
        // records are passed over.
        rows.append(contact);
    }
    if (!rsp.listContactInfo.isEmpty()) {
        if (DBChatContact* store = m_stores.chatContactDb())
            store->UpdateContactListForSync(rows);
        if (DBChatRecord* store = m_stores.chatRecordDb()) {
            for (int kind = 1; kind <= 3; ++kind)
                store->updateLastRecordForSync(lastOf[kind], kind);
        }
        if (!toShow.isEmpty())
            emit sigRecvMsg(toShow, MSG_ORIGIN_SYNC);
    }
    // Runs even when no conversation changed, and after the rows above were written, so the unread
    // number set here is the later one. A version that does not parse as a number is passed on as
    // 0.
    for (const IMSyncReadedInfo& read : rsp.listReadedInfo) {
        const int kind = kindOfSession(read.sessionType);
        bool ok = false;
        const qint64 version = read.readedVersion.toLongLong(&ok);
        if (DBChatRecord* store = m_stores.chatRecordDb())
            store->setReadedBeforeVersion(kind, read.contactId, ok ? version : 0);
        if (DBChatContact* store = m_stores.chatContactDb())
            store->setMsgNum(read.contactId, read.sessionType, read.unreadNum);
    }
    // Set only now, when the conversations are stored: from here on a notice starts its message
    // sync directly.
    m_contactSynced = true;
    emit sigRecvContactInfo(rsp.listContactInfo, rsp.listReadedInfo);
}

// Releases what waited for the conversations. If the reply failed during a login the flag is still
// false, so the pending marks stay and the next notice asks for the conversations again. The
// exchange reads and clears a mark in one step, so several early notices of one kind lead to one
// sync.
void ImSyncMngr::slotSyncContactEnd() {
    if (!m_contactSynced)
        return;
    emit sigGetContactFinish();
    if (m_priMsgPending.exchange(false))
        queueSlot(&ImSyncMngr::syncPrivateMsg);
    if (m_grpMsgPending.exchange(false))
        queueSlot(&ImSyncMngr::syncGroupMsg);
    if (m_oaMsgPending.exchange(false))
        queueSlot(&ImSyncMngr::syncOAMsg);
    QList<ActContactInfo> all;
    if (DBChatContact* store = m_stores.chatContactDb())
        store->getContacts(all);
    {
        QMutexLocker l(&m_listMutex);
        m_earlyContacts.append(all);
        m_earlyBounds.clear(); // gaps passed over are asked for again
    }
    queueSlot(&ImSyncMngr::syncEarlyRecords);
}

// Only status 0 starts a sync; other values leave the running state untouched.
void ImSyncMngr::on_userLogin(int status, UserStatus loginstat, QString describe) {
    Q_UNUSED(loginstat);
    Q_UNUSED(describe);
    if (status != 0)
        return;
    syncInit();
    syncContact();
}

// The notice serves only as a trigger: its id and version are ignored, because the sync works from
// what the store already holds. Before the conversations are synced it asks for them and leaves a
// mark for slotSyncContactEnd. If that request is already running, syncContact returns at once and
// the mark alone remains. The group and OA notices work the same way.
void ImSyncMngr::on_recvUserMsgNotify(QString msgId, qlonglong msgVer) {
    Q_UNUSED(msgId);
    Q_UNUSED(msgVer);
    if (m_contactSynced) {
        syncPrivateMsg();
    } else {
        syncContact();
        m_priMsgPending = true;
    }
}

void ImSyncMngr::on_recvGroupMsgNotify(QString msgId, qlonglong msgVer) {
    Q_UNUSED(msgId);
    Q_UNUSED(msgVer);
    if (m_contactSynced) {
        syncGroupMsg();
    } else {
        syncContact();
        m_grpMsgPending = true;
    }
}

void ImSyncMngr::on_recvOAMsgNotify(QString msgId, qlonglong msgVer) {
    Q_UNUSED(msgId);
    Q_UNUSED(msgVer);
    if (m_contactSynced) {
        syncOAMsg();
    } else {
        syncContact();
        m_oaMsgPending = true;
    }
}

// Entry for callers that know only the session type. A department message takes the group path,
// and an unknown type is ignored.
void ImSyncMngr::on_recvMsgNotify(QString msgId, qlonglong msgVer, int sessionType) {
    switch (kindOfSession(sessionType)) {
    case KindPrivate:
        on_recvUserMsgNotify(msgId, msgVer);
        break;
    case KindGroup:
        on_recvGroupMsgNotify(msgId, msgVer);
        break;
    case KindOa:
        on_recvOAMsgNotify(msgId, msgVer);
        break;
    default:
        break;
    }
}

// Messages were read elsewhere or here, and both stores follow: the conversation's unread count
// drops by `size`, and its records up to the version are marked. The signal goes out even when the
// stores are closed.
void ImSyncMngr::on_recvIMMsgReadedNotify(QString id, UserChatWidgetType chatType, qlonglong version,
                                          int size) {
    if (DBChatContact* store = m_stores.chatContactDb())
        store->decreaseMsgNum(id, chatType, size);
    // The whole 64-bit version: its low half alone would mark the wrong records or none.
    if (DBChatRecord* store = m_stores.chatRecordDb())
        store->setReadedBeforeVersion(kindOfSession(chatType), id, version);
    emit Qv_PublicSignal::instance()->sigUnreadMsgNumUpdate(chatType, id);
}

// Asks for messages from the highest private version stored, or from 0 without a store. While a
// request runs, a further call only sets the rerun flag, so five notices during one request cause
// one more request, which processMessages starts after handling the reply.
void ImSyncMngr::syncPrivateMsg() {
    if (!m_priAllMsgAct)
        return;
    if (m_priAllMsgAct->isBusy()) {
        m_priSyncAgain = true;
        return;
    }
    ActIMSyncAllMsgReq req;
    req.uuid = apiUserId();
    req.version = 0;
    if (DBChatRecord* store = m_stores.chatRecordDb())
        store->getMaxVersion(KindPrivate, req.version);
    req.devType = 1;
    m_priAllMsgAct->setParam(req, &ImSyncMngr::actGetPrivateMsgCb, this);
    m_priAllMsgAct->start();
}

void ImSyncMngr::syncGroupMsg() {
    if (!m_grpAllMsgAct)
        return;
    if (m_grpAllMsgAct->isBusy()) {
        m_grpSyncAgain = true;
        return;
    }
    ActIMSyncAllMsgReq req;
    req.uuid = apiUserId();
    req.version = 0;
    if (DBChatRecord* store = m_stores.chatRecordDb())
        store->getMaxVersion(KindGroup, req.version);
    req.devType = 1;
    m_grpAllMsgAct->setParam(req);
    m_grpAllMsgAct->start();
}

// Differs from the other two kinds in that the reply is processed directly in the action's
// callback and not in a pool job. The busy check and the rerun flag work the same.
void ImSyncMngr::syncOAMsg() {
    if (!m_oaAllMsgAct)
        return;
    if (m_oaAllMsgAct->isBusy()) {
        m_oaSyncAgain = true;
        return;
    }
    m_oaAllMsgAct->setCallback(
        [this](const ActImSyncOAAllMsgRsp& rsp) { processMessages(rsp.success, rsp.records, KindOa); });
    m_oaAllMsgAct->start();
}

// Static because the action takes a plain function and a user pointer; that pointer is the manager
// syncPrivateMsg passed in.
void ImSyncMngr::actGetPrivateMsgCb(const ActIMSyncPrivateAllMsgRsp& rsp, void* userData) {
    auto* me = static_cast<ImSyncMngr*>(userData);
    me->m_jobs.start([me, rsp] { me->processMessages(rsp.success, rsp.records, KindPrivate); });
}

// Stores a batch, updates the conversation rows and shows the new records, then looks at the rerun
// flag. That last step also runs after a failed or empty reply, so a notice that came during the
// request is not lost.
void ImSyncMngr::processMessages(bool success, const QList<ActRecordInfo>& batch, int kind) {
    if (success && !batch.isEmpty()) {
        // The whole batch counts as new when there is no store or the write fails, so the messages
        // still reach the view.
        QList<ActRecordInfo> newRecords = batch;
        if (DBChatRecord* store = m_stores.chatRecordDb()) {
            QList<ActRecordInfo> stored;
            if (store->updateRecordForSync(batch, kind, stored))
                newRecords = stored;
        }
        // Counts come from the records new to the store only: a batch fetched twice (a notice
        // while the first copy was being stored) is counted once.
        QMap<QString, ActContactInfo> rows;
        // Folds the records into one row per conversation. Two records of one chat with times 100
        // and 140, the second already read, give a row with time 140 and msgNum 1.
        for (const ActRecordInfo& r : newRecords) {
            auto it = rows.find(r.chatObjectId);
            if (it == rows.end()) {
                ActContactInfo c;
                c.id = r.chatObjectId;
                c.time = r.recordTime;
                c.version = 0;
                c.msgNum = 0;
                c.groupType = r.sessionType;
                it = rows.insert(r.chatObjectId, c);
            }
            it->time = qMax(it->time, r.recordTime);
            if (!r.isReaded)
                ++it->msgNum;
        }
        if (!rows.isEmpty()) {
            if (DBChatContact* store = m_stores.chatContactDb())
                store->UpdateContactForSync(rows.values());
        }
        // Sent even when the store reported none of the batch as new; receivers must accept an
        // empty list.
        emit sigRecvMsg(newRecords, MSG_ORIGIN_SYNC);
    }
    void (ImSyncMngr::*again)() = kind == KindPrivate ? &ImSyncMngr::syncPrivateMsg
                                  : kind == KindGroup ? &ImSyncMngr::syncGroupMsg
                                                      : &ImSyncMngr::syncOAMsg;
    std::atomic_bool& flag = kind == KindPrivate ? m_priSyncAgain
                             : kind == KindGroup ? m_grpSyncAgain
                                                 : m_oaSyncAgain;
    // Queued because this may be a pool thread, while the sync methods use actions that belong to
    // the manager's thread.
    if (flag.exchange(false))
        queueSlot(again);
}

// Asks for the newest unread records up to and including the latest. For a latest version of 500
// and 25 unread messages the range is 0 to 501 with a limit of 10; the added 1 keeps record 500
// itself within the range.
ActIMSyncBetweenVerReq ImSyncMngr::unreadRequest(const ActContactInfo& contact, qint64 msgVersion) {
    ActIMSyncBetweenVerReq req;
    req.uuid = apiUserId();
    req.chatObjectId = contact.id;
    req.leftVersion = 0;
    req.rightVersion = msgVersion + 1;
    req.limit = qMin(contact.msgNum, kUnreadFetchLimit);
    req.devType = 1;
    return req;
}

// Each conversation gets its own action, so several fetches can run side by side. The list keeps
// the private ones until dropPrivateUnreadAct releases them; the group and OA ones are set to
// delete themselves.
void ImSyncMngr::startGetPrivateBetweenVar(const ActContactInfo& contact, qint64 msgVersion) {
    auto* act = new ActIMSyncPrivateBetweenVer;
    {
        QMutexLocker l(&m_listMutex);
        m_priUnreadActs.append(act);
    }
    act->setParam(unreadRequest(contact, msgVersion), &ImSyncMngr::actGetPrivateUnreadCb, this);
    act->start();
}

void ImSyncMngr::startGetGrpBetweenVar(const ActContactInfo& contact, qint64 msgVersion) {
    auto* act = new ActIMSyncGroupBetweenVer;
    act->setAutoDelete(true);
    act->setParam(unreadRequest(contact, msgVersion));
    // Connected in this manager's name: a reply that comes after the manager is released (at
    // quit) finds no one to call.
    connect(
        act, &ActIMSyncGroupBetweenVer::sigGetHttpResult, this,
        [this](ActIMSyncGroupBetweenVerRsp rsp) {
            m_jobs.start([this, rsp] {
                processUnread(rsp.success, rsp.records, rsp.nextVersion, KindGroup, rsp.chatObjectId);
            });
        },
        Qt::DirectConnection);
    act->start();
}

void ImSyncMngr::startGetOABetweenVar(const ActContactInfo& contact, qint64 msgVersion) {
    auto* act = new ActImSyncOaBetweenVer;
    act->setAutoDelete(true);
    // The action deletes itself after its reply, which may come after this manager is released.
    const QPointer<ImSyncMngr> self(this);
    // The reply is processed in the callback itself, without a pool job.
    act->setParam(unreadRequest(contact, msgVersion), [self](const ActIMSyncOABetweenVerRsp& rsp) {
        if (self)
            self->processUnread(rsp.success, rsp.records, rsp.nextVersion, KindOa, rsp.chatObjectId);
    });
    act->start();
}

void ImSyncMngr::actGetPrivateUnreadCb(const ActIMSyncPrivateBetweenVerRsp& rsp, void* userData) {
    auto* me = static_cast<ImSyncMngr*>(userData);
    me->m_jobs.start([me, rsp] {
        me->processUnread(rsp.success, rsp.records, rsp.nextVersion, KindPrivate, rsp.chatObjectId);
        // Comes after processUnread and also follows a failed reply, so an answered action does
        // not stay in the list.
        me->dropPrivateUnreadAct(rsp.chatObjectId);
    });
}

// Stores the unread records of one conversation and shows those the view lacks. If the
// conversation sync noted m9 and the batch is m7, m8, m9, then m9 is shown although it is stored
// already, while m7 and m8 are shown only if they are new.
void ImSyncMngr::processUnread(bool success, const QList<ActRecordInfo>& batch, qint64 nextVersion, int kind,
                               const QString& chatObjectId) {
    QString unshown;
    {
        // The note is taken out before the reply is judged, so a failed fetch does not leave it
        // behind for a later one.
        QMutexLocker l(&m_listMutex);
        unshown = m_unshownLast.take(QStringLiteral("%1|%2").arg(kind).arg(chatObjectId));
    }
    if (!success || batch.isEmpty())
        return;
    // Only what the chat view has not been handed: records new to the store, and the latest
    // one the conversation sync stored without showing.
    QList<ActRecordInfo> fresh;
    // Must be read before updateUnreadRecordForSync writes the batch, or every record would look
    // stored.
    const QSet<QString> stored = storedKeys(m_stores.chatRecordDb(), kind, batch);
    for (const ActRecordInfo& r : batch) {
        if (r.id == unshown || !isStored(stored, r))
            fresh.append(r);
    }
    if (DBChatRecord* store = m_stores.chatRecordDb())
        store->updateUnreadRecordForSync(batch, nextVersion, kind);
    if (!fresh.isEmpty())
        emit sigRecvMsg(fresh, MSG_ORIGIN_SYNC);
}

// Called from a pool thread, hence the lock, and deleteLater so that the action is destroyed in
// the thread it lives in.
void ImSyncMngr::dropPrivateUnreadAct(const QString& chatObjectId) {
    QMutexLocker l(&m_listMutex);
    for (int i = 0; i < m_priUnreadActs.size(); ++i) {
        if (m_priUnreadActs.at(i)->chatObjId() == chatObjectId) {
            m_priUnreadActs.takeAt(i)->deleteLater();
            return;
        }
    }
}

// One step of the gap filling: takes the first conversation, has the store find a gap, and
// requests one page of it. The conversation stays at the head while the request runs, because
// processEarly relies on finding it there. Without a gap it leaves the list and the next one gets
// its turn; an empty list ends the chain.
void ImSyncMngr::syncEarlyRecords() {
    ActContactInfo contact;
    {
        QMutexLocker l(&m_listMutex);
        if (m_earlyContacts.isEmpty())
            return;
        contact = m_earlyContacts.first();
    }
    // Unlike kindOfSession this has no unknown case: whatever is neither private nor OA is treated
    // as a group.
    const int kind = contact.groupType == ChatPrivate ? KindPrivate
                     : contact.groupType == ChatOa    ? KindOa
                                                      : KindGroup;
    qint64 bound = -1;
    {
        QMutexLocker l(&m_listMutex);
        bound = m_earlyBounds.value(earlyKey(kind, contact.id), -1);
    }
    qint64 maxVersion = 0;
    qint64 rightVersion = 0;
    qint64 leftVersion = 0;
    DBChatRecord* store = m_stores.chatRecordDb();
    // The search starts at the highest version of the kind, or lower if an empty page left a
    // bound. With a highest version of 900 and a bound of 399 it starts at 399; with no bound (-1)
    // it starts at 900. A missing store or a failed read counts as having no gap.
    const bool read =
        store && store->getMaxVersion(kind, maxVersion) &&
        store->getLastGapVersion(kind, contact.id, bound >= 0 ? qMin(bound, maxVersion) : maxVersion,
                                 rightVersion) &&
        store->getLastSerialVersion(kind, contact.id, rightVersion, leftVersion);
    const bool action = kind == KindPrivate ? bool(m_priEarlyAct)
                        : kind == KindGroup ? bool(m_grpEarlyAct)
                                            : bool(m_oaEarlyAct);
    // Only a left version below the right one leaves something to ask for. The request's reply
    // continues the chain, so this path returns without queueing the next step.
    if (read && action && leftVersion < rightVersion) {
        ActIMSyncBetweenVerReq req;
        req.uuid = apiUserId();
        req.chatObjectId = contact.id;
        req.leftVersion = leftVersion;
        req.rightVersion = rightVersion;
        req.limit = kEarlyPageSize;
        req.devType = 1;
        if (kind == KindPrivate) {
            m_priEarlyAct->setParam(req, &ImSyncMngr::actGetPrivateEarlyRecordCb, this);
            m_priEarlyAct->start();
        } else if (kind == KindGroup) {
            m_grpEarlyAct->setParam(req);
            m_grpEarlyAct->start();
        } else {
            m_oaEarlyAct->setParam(req, [this](const ActIMSyncOABetweenVerRsp& rsp) {
                processEarly(rsp.success, rsp.records, rsp.nextVersion, rsp.rightVersion, KindOa);
            });
            m_oaEarlyAct->start();
        }
        return;
    }
    {
        QMutexLocker l(&m_listMutex);
        // The lock was released since the head was read, and syncInit may have emptied the list
        // meanwhile.
        if (!m_earlyContacts.isEmpty())
            m_earlyContacts.removeFirst();
    }
    // Queued, not called, so a long list of conversations without gaps does not deepen the stack.
    queueSlot(&ImSyncMngr::syncEarlyRecords);
}

void ImSyncMngr::actGetPrivateEarlyRecordCb(const ActIMSyncPrivateBetweenVerRsp& rsp, void* userData) {
    auto* me = static_cast<ImSyncMngr*>(userData);
    me->m_jobs.start([me, rsp] {
        me->processEarly(rsp.success, rsp.records, rsp.nextVersion, rsp.rightVersion, KindPrivate);
    });
}

// Takes in one page for the conversation at the head of the list, stores it, shows its recent part
// and queues the next step.
void ImSyncMngr::processEarly(bool success, const QList<ActRecordInfo>& page, qint64 nextVersion,
                              qint64 rightVersion, int kind) {
    // A failed page rests the filling until the next login's conversation sync.
    if (!success)
        return;
    {
        QMutexLocker l(&m_listMutex);
        // An empty page for a right version of 400 sets the bound to 399, so the next search
        // starts below this gap instead of finding it again. The bound is set before the list is
        // turned, while first() is still the conversation the page belongs to.
        if (!m_earlyContacts.isEmpty()) {
            // An empty page ends this gap's step only: the conversation's older gaps are still
            // filled, and this one is asked for again at the next sign-in.
            if (page.isEmpty())
                m_earlyBounds.insert(earlyKey(kind, m_earlyContacts.first().id), rightVersion - 1);
            // With A, B, C in the list, a page for A leaves B, C, A, so a chat with a long history
            // does not hold up the others.
            m_earlyContacts.append(m_earlyContacts.takeFirst()); // conversations take turns
        }
    }
    if (!page.isEmpty()) {
        // Has to be finished before the next step is queued, since that step works out the
        // remaining gap from what the store holds.
        if (DBChatRecord* store = m_stores.chatRecordDb())
            store->updateEarlyRecord(page, nextVersion, rightVersion, kind);
        const qint64 now = m_clock();
        QList<ActRecordInfo> recent;
        // Older records are only stored. At a clock value of 100000000 a record must be later than
        // 13600000 to be shown; one at exactly that time is not.
        for (const ActRecordInfo& r : page) {
            if (r.recordTime > now - kDayMs)
                recent.append(r);
        }
        if (!recent.isEmpty())
            emit sigRecvMsg(recent, MSG_ORIGIN_EARLY);
    }
    queueSlot(&ImSyncMngr::syncEarlyRecords);
}

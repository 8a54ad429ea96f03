// Received messages: held until the contacts are loaded, checked against the directory, then
// sent down the no-disturb, read or unread path; window shakes, read marks and unread refreshes.

#include "im/chatmgr/MsgChatManager.h"

#include "app/ChatListHelpers.h"
#include "app/ChatMessageHtml.h"
#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/MessageSummary.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/ChatDirectory.h"
#include "im/chatmgr/ChatMgrLog.h"
#include "im/chatmgr/ChatMgrStore.h"
#include "im/chatmgr/ChatNoticeOps.h"
#include "im/chatmgr/ChatNoticePopup.h"
#include "im/chatwin/ChatCarrierRecords.h"
#include "im/store/DBChatRecord.h"
#include "im/sync/NoticePopup.h"
#include "zul/ChatSender.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Takes incoming records from arrival to the screen. Before the contacts are ready, records are
// parked in two lists by origin, and recvOrgTreeInitFinish later feeds them back in. A record is
// checked against the directory by its session type and converted, and dispatchRecvMsg then picks
// one of three paths that differ in opening the window, sounding and popping up. A group missing
// from the cache goes to a lookup queue; a department record that cannot be converted waits for
// one timed retry. Window shakes build and store their own row, and read marks clear the unread
// count locally and on the server.
bool sameRecord(const ActRecordInfo& a, const ActRecordInfo& b) {
    return a.id == b.id && a.tempId == b.tempId && a.chatObjectId == b.chatObjectId &&
           a.senderId == b.senderId && a.body == b.body && a.recordType == b.recordType &&
           a.devType == b.devType && a.isReaded == b.isReaded && a.isSendSucc == b.isSendSucc &&
           a.isSerial == b.isSerial && a.recordTime == b.recordTime && a.version == b.version &&
           a.sessionType == b.sessionType;
}

// The same five types drawMessage handles. RecvOnlineUnreadMsg asks here before drawing, sounding
// or popping up, so a type added to drawMessage alone would stay undrawn on that path.
bool isDrawnType(int type) {
    return type == MSG_TEXT || type == MSG_VOICE || type == MSG_TRANSFER || type == MSG_OA ||
           type == MSG_SYS_GROUP_NOTIFY;
}

} // namespace

void MsgChatManager::slotRecvMsg(QList<ActRecordInfo> msgList, MsgOriginProperty mProperty) {
    chatmgrlog::info()->print(3, "[im] slotRecvMsg: count=%d", int(msgList.size()));
    const int origin = int(mProperty);
    // Without contacts the directory checks below would reject records that are in fact known. The
    // two origins are kept apart because the release has to pass the right one on; a batch of
    // another origin is not kept.
    if (!m_contactsReady) {
        if (origin == MSG_ORIGIN_SYNC)
            m_heldSync.append(msgList);
        else if (origin == MSG_ORIGIN_EARLY)
            m_heldEarly.append(msgList);
        return;
    }
    // Sorts the slot's own copy, so the sender's list keeps its order.
    if (msgList.size() > 1)
        sortChatItems(msgList);
    for (const ActRecordInfo& record : qAsConst(msgList)) {
        MsgInformation msg;
        switch (record.sessionType) {
        case USER_CHAT_WIDGET:
            // Checking and converting both have to succeed; a record from an unknown user is
            // skipped and the loop goes on with the next.
            if (m_directory->getUser(record.chatObjectId, nullptr) &&
                recordToMsgInformation(m_directoryLookup, record, USER_CHAT_WIDGET, msg))
                dispatchRecvMsg(msg, origin);
            break;
        case GROUP_CHAT_WIDGET: {
            // The cached group supplies the chat type needed for conversion. Without it the record
            // is queued with its origin, so that routing can resume later as if there had been no
            // wait.
            const auto it = m_groupCache.constFind(record.chatObjectId);
            if (it != m_groupCache.constEnd())
                routeGroupRecord(record, it.value(), origin);
            else
                queueRecordForGroup(LookupReceived, record.chatObjectId, record, origin);
            break;
        }
        case DEPT_CHAT_WIDGET:
            if (!m_directory->findDept(record.chatObjectId, nullptr))
                break;
            if (recordToMsgInformation(m_directoryLookup, record, DEPT_CHAT_WIDGET, msg)) {
                dispatchRecvMsg(msg, origin);
            } else {
                bool held = false;
                // A record counts as held already when the fields sameRecord compares all match.
                // This keeps a repeated delivery from being stored twice and from arming a second
                // timer.
                for (const ActRecordInfo& r : qAsConst(m_heldSync))
                    held = held || sameRecord(r, record);
                if (!held) {
                    // The origin is not kept with the record: the retry dispatches it as
                    // MSG_ORIGIN_SYNC, even if it came in as an early one.
                    m_heldSync.append(record);
                    QTimer::singleShot(kDeptRetryMs, this, &MsgChatManager::slotHandleUnCheckRecord);
                }
            }
            break;
        case APP_CHAT_WIDGET:
            // Here the conversation and the sender are different things, an OA and an app, and
            // both must be known.
            if (m_directory->findOA(record.chatObjectId, nullptr) &&
                m_directory->findApp(record.senderId, nullptr) &&
                recordToMsgInformation(m_directoryLookup, record, APP_CHAT_WIDGET, msg))
                dispatchRecvMsg(msg, origin);
            break;
        default:
            break;
        }
    }
}

// Converts with the chat type of the cached group and not the record's own sessionType, so the
// message may leave here under another kind than it arrived with.
void MsgChatManager::routeGroupRecord(const ActRecordInfo& record, const ChatGroupInfo& group, int origin) {
    MsgInformation msg;
    if (recordToMsgInformation(m_directoryLookup, record, UserChatWidgetType(group.chatType), msg))
        dispatchRecvMsg(msg, origin);
}

// The flag has to be set before the lists are released: the release runs through slotRecvMsg and
// slotRecvRemindMsg, which would otherwise hold the records again. Synchronised records go first,
// then the early ones.
void MsgChatManager::recvOrgTreeInitFinish() {
    m_contactsReady = true;
    recvDealWithUncheckedRecords(m_heldSync, MSG_ORIGIN_SYNC);
    recvDealWithUncheckedRecords(m_heldEarly, MSG_ORIGIN_EARLY);
}

void MsgChatManager::recvDealWithUncheckedRecords(QList<ActRecordInfo>& list, MsgOriginProperty mProperty) {
    // Taken out before routing: a department record that cannot be drawn yet goes back into the
    // held list with its retry armed; left in, it would find itself held and never be retried.
    QList<ActRecordInfo> pending;
    pending.swap(list);
    if (pending.size() > 1)
        sortChatItems(pending);
    for (const ActRecordInfo& record : qAsConst(pending)) {
        switch (record.sessionType) {
        case USER_CHAT_WIDGET:
            // A shake held by slotRecvRemindMsg. It goes back there with type 1, the one value
            // that slot accepts, because slotRecvMsg would neither build its text nor store its
            // row.
            if (record.recordType == MSG_LOCAL_NOTICE_103) {
                slotRecvRemindMsg(record.chatObjectId, 1, record.devType);
                break;
            }
            Q_FALLTHROUGH();
        case GROUP_CHAT_WIDGET:
        case DEPT_CHAT_WIDGET:
        case APP_CHAT_WIDGET:
            // Passed on one at a time because the list may mix ordinary records with shakes; the
            // order set by the sort above is kept.
            slotRecvMsg(QList<ActRecordInfo>{record}, mProperty);
            break;
        default:
            break;
        }
    }
}

// Runs when a department retry timer fires, and empties the whole list. If A is held at 0 and B
// half a retry period later, A's timer handles both, and B's finds the list empty and returns.
void MsgChatManager::slotHandleUnCheckRecord() {
    if (!m_contactsReady || m_heldSync.isEmpty())
        return;
    if (m_heldSync.size() > 1)
        sortChatItems(m_heldSync);
    while (!m_heldSync.isEmpty()) {
        // Taken out before it is tried and not put back, so the loop ends even if the department
        // is still unknown; a record gets one retry.
        const ActRecordInfo record = m_heldSync.takeFirst();
        MsgInformation msg;
        if (m_directory->findDept(record.chatObjectId, nullptr) &&
            recordToMsgInformation(m_directoryLookup, record, DEPT_CHAT_WIDGET, msg))
            dispatchRecvMsg(msg, MSG_ORIGIN_SYNC);
    }
}

// --- The three paths ---

void MsgChatManager::dispatchRecvMsg(const MsgInformation& msg, int origin) {
    // The no-disturb setting is tested first and wins over the read state, so that path has to
    // look at isReaded itself.
    if (hasSessionSetting(msg.chatObjId, msg.chatType))
        RecvOnlineMsgNoDisturb(msg, origin);
    else if (msg.isReaded)
        RecvOnlineReadedMsg(msg, origin);
    else
        RecvOnlineUnreadMsg(msg, origin);
}

// Picks the drawing call by message type and ignores types it does not list. Without a window
// nothing is drawn, so callers need not check for one.
void MsgChatManager::drawMessage(const MsgInformation& msg) {
    ChatCarrierRecords* w = carrierRecords();
    if (!w)
        return;
    if (msg.msgType == MSG_TEXT || msg.msgType == MSG_VOICE || msg.msgType == MSG_TRANSFER ||
        msg.msgType == MSG_OA)
        w->showRecvMsg(msg);
    else if (msg.msgType == MSG_SYS_GROUP_NOTIFY)
        w->showCenterNotice(msg);
}

void MsgChatManager::announceLast(const MsgInformation& msg, bool markSelect) {
    // A synchronisation brings a conversation in more than one batch (its newest message with the
    // conversation list, its history after it): a message older than the newest one stored would
    // put an old summary back on the conversation's row.
    // Only the version is read: the newest body may be long, and a first synchronisation announces
    // many messages.
    const int table = chatTypeCategory(msg.chatType);
    // Kinds without a table, a missing store or a failed lookup leave nothing to compare with, and
    // the message is then announced.
    DBChatRecord* records = table > 0 ? m_window.stores.chatRecordDb() : nullptr;
    qint64 newest = 0;
    // With 120 as the newest stored version, a message of version 115 is passed over, while one of
    // version 120 is announced, since equal versions let the newest message itself through.
    if (records && records->getNewestVersion(table, msg.chatObjId, newest) && newest > msg.version)
        return;
    if (Qv_PublicSignal* hub = m_sources.hub)
        emit hub->sigLastSimpleChatMsg(msg.chatObjId, msg.chatType, msg.senderId, msg.body, msg.msgType,
                                       markSelect);
}

namespace {
void emitRead(Qv_PublicSignal* hub, int kind, const QString& id) {
    if (hub)
        emit hub->sigChatObjMsgReaded(UserChatWidgetType(kind), id);
}
void emitUnread(Qv_PublicSignal* hub, int kind, const QString& id) {
    if (hub)
        emit hub->sigUnreadMsgNumUpdate(UserChatWidgetType(kind), id);
}
} // namespace

// The quiet path: a conversation already open is drawn into, but none is opened, and there is no
// sound or pop-up. The unread figure is still kept up to date.
void MsgChatManager::RecvOnlineMsgNoDisturb(const MsgInformation& msg, int origin) {
    chatmgrlog::info()->print(3, "[im] RecvOnlineMsgNoDisturb: msgId=%s", qPrintable(msg.msgId));
    const bool front = isChatOpen(msg.chatType, msg.chatObjId) && isChatInFront(msg.chatType, msg.chatObjId);
    if (isChatOpen(msg.chatType, msg.chatObjId))
        drawMessage(msg);
    // Messages of the early origin leave the conversation's summary alone on all three paths.
    if (origin == MSG_ORIGIN_SYNC)
        announceLast(msg, front);
    // A message already read needs neither signal, as it does not change the unread figure.
    if (!msg.isReaded) {
        if (front)
            emitRead(m_sources.hub, msg.chatType, msg.chatObjId);
        else
            emitUnread(m_sources.hub, msg.chatType, msg.chatObjId);
    }
}

// Draws into an open conversation and updates the summary. It sends no read or unread signal,
// because the message arrives already read.
void MsgChatManager::RecvOnlineReadedMsg(const MsgInformation& msg, int origin) {
    chatmgrlog::info()->print(3, "[im] RecvOnlineReadedMsg: msgId=%s", qPrintable(msg.msgId));
    const bool open = isChatOpen(msg.chatType, msg.chatObjId);
    if (open)
        drawMessage(msg);
    if (origin == MSG_ORIGIN_SYNC)
        announceLast(msg, open && isChatInFront(msg.chatType, msg.chatObjId));
}

// The one path of the three that may open a conversation, sound and pop up. A type that is not
// drawn skips those last two steps but still updates the summary and the unread figure.
void MsgChatManager::RecvOnlineUnreadMsg(const MsgInformation& msg, int origin) {
    chatmgrlog::info()->print(3, "[im] RecvOnlineUnreadMsg: msgId=%s", qPrintable(msg.msgId));
    bool wasOpen = false;
    showChatWinForRecvChatMsg(msg.chatType, msg.chatObjId, wasOpen);
    if (isDrawnType(msg.msgType)) {
        drawMessage(msg);
        if (getHintVoiceNotice())
            playSound(QStringLiteral(":/sound/msg.wav"));
        // The summary only feeds the pop-up: a message of an open conversation need not make it.
        if (!wasOpen && getGetMessageNotice()) {
            const QString summary = messageSummaryText(m_directoryLookup, msg.chatType, msg.msgType,
                                                       msg.senderId, msg.body, msg.chatObjId, false);
            showMsgNotice(msg.chatObjId, msg.chatType, summary, msg.headImage, msg.senderName);
        }
    }
    // Asked after the conversation has been shown, because showing it may change what is in front;
    // an earlier answer could send the wrong one of the two signals.
    const bool front = isChatInFront(msg.chatType, msg.chatObjId);
    if (origin == MSG_ORIGIN_SYNC)
        announceLast(msg, front);
    if (front)
        emitRead(m_sources.hub, msg.chatType, msg.chatObjId);
    else
        emitUnread(m_sources.hub, msg.chatType, msg.chatObjId);
}

void MsgChatManager::playSound(const QString& resource) {
    if (m_noticeOps)
        m_noticeOps->playSound(resource);
}

// --- Notice pop-ups ---

QString MsgChatManager::noticeTextFromHtml(const QString& html) {
    static const QRegularExpression re(QStringLiteral("<img[^>]*?src\\s*=\\s*\"([^\"]*?)\"[^>]*?>"),
                                       QRegularExpression::InvertedGreedinessOption);
    QString out;
    int from = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(from, m.capturedStart() - from);
        const QString src = m.captured(1);
        out += (src.startsWith(QLatin1String(":/")) || src.startsWith(QLatin1String("qrc:/"))) ? tr("[表情]")
                                                                                               : tr("[图片]");
        from = m.capturedEnd();
    }
    // Adds the text after the last image; with no image at all, from is still 0 and the input
    // comes back whole.
    out += html.mid(from);
    return out;
}

void MsgChatManager::showMsgNotice(const QString& id, int kind, const QString& text, const QString& photo,
                                   const QString& title) {
    // One pop-up per conversation id: a further message updates the one on screen instead of
    // stacking another. The id alone is compared, not the kind.
    for (ChatNoticePopup* n : qAsConst(m_notices)) {
        if (n->noticeInfo().id == id) {
            n->setNoticeInfo(ChatNoticeInfo{id, kind, photo, title, text, QString()});
            n->activatePopup();
            return;
        }
    }
    ChatNoticePopup* n = m_noticeOps ? m_noticeOps->makeNoticePopup() : nullptr;
    if (!n)
        return;
    // Listed before it is shown, so that the close signal finds it in the list and the next
    // message of the conversation can reuse it.
    m_notices.append(n);
    connect(n->popup(), &NoticePopup::releaseSelf, this, &MsgChatManager::slotCloseMessageNotice);
    connect(n->popup(), &NoticePopup::sig_mnWidgetClick, this, &MsgChatManager::slotNoticeMessageClick);
    n->setNoticeInfo(ChatNoticeInfo{id, kind, photo, title, noticeTextFromHtml(text), QString()});
    n->startDisappearTimer(kNoticeMs);
    n->showPopup();
}

void MsgChatManager::slotCloseMessageNotice() {
    QObject* from = sender();
    for (int i = 0; i < m_notices.size(); ++i) {
        if (m_notices.at(i)->popup() == from) {
            // Leaves the list first, so no later message can reuse a closing pop-up. deleteLater
            // is needed because the pop-up is the sender of the signal being handled, and deleting
            // it directly would destroy it inside its own call.
            m_notices.takeAt(i)->popup()->deleteLater();
            return;
        }
    }
}

// --- Window shake ---

void MsgChatManager::slotRecvRemindMsg(QString sid, int type, int devtp) {
    if (type != 1)
        return;
    if (!m_contactsReady) {
        // Packs the shake into a record that can wait with the others; the local notice type is
        // what marks it as a shake when the list is released. Only the user's id and the device
        // type need to survive the wait.
        ActRecordInfo held;
        held.chatObjectId = sid;
        held.senderId = sid;
        held.recordType = MSG_LOCAL_NOTICE_103;
        held.devType = devtp;
        held.sessionType = USER_CHAT_WIDGET;
        m_heldSync.append(held);
        return;
    }
    DirectoryItem user;
    if (!m_directory->findUser(sid, &user))
        return;
    MsgInformation msg;
    msg.msgId = createUuidString();
    msg.tempId = createUuidString();
    msg.msgType = MSG_LOCAL_NOTICE_103;
    msg.chatObjId = sid;
    msg.chatType = USER_CHAT_WIDGET;
    msg.senderId = sid;
    msg.senderName = user.name;
    msg.headImage = user.headImage;
    msg.body = user.name + tr("给您发送了一个窗口抖动。");
    // The name is chosen by another user, so it is escaped for display: a name of A<b> is drawn as
    // A&lt;b&gt; and not taken for markup. The plain body stays for the pop-up and the summary.
    msg.displayHtml = msg.body.toHtmlEscaped();
    msg.version = chatmgrstore::maxVersion(m_window.stores, 1);
    msg.time = QDateTime::currentDateTime();
    chatmgrstore::updateContact(m_window.stores, sid, msg.time.toMSecsSinceEpoch(), msg.version, 1,
                                USER_CHAT_WIDGET);
    MsgSendInfo row;
    row.id = msg.msgId;
    row.tempId = msg.tempId;
    row.recordType = MSG_LOCAL_NOTICE_103;
    row.chatObjectId = sid;
    row.devType = 1;
    row.sessionType = USER_CHAT_WIDGET;
    row.senderId = sid;
    // Stored as display text: the history shows local notices as written.
    row.body = msg.displayHtml;
    row.recordTime = msg.time.toMSecsSinceEpoch();
    row.isSendSucc = true;
    row.isSerial = true;
    // Unread until the check further down finds the conversation in view; updateContact gets 1 to
    // match.
    row.isReaded = false;
    row.version = msg.version;
    if (DBChatRecord* db = m_window.stores.chatRecordDb())
        db->insertRecord(1, row);
    bool wasOpen = false;
    showChatWinForRecvChatMsg(USER_CHAT_WIDGET, sid, wasOpen);
    if (ChatCarrierRecords* w = carrierRecords())
        w->showSysTip(msg);
    if (getHintVoiceNotice())
        playSound(QStringLiteral(":/sound/shake.wav"));
    // wasOpen is meant as the state before the conversation was shown, so a shake in a
    // conversation the user already has open makes no pop-up.
    if (!wasOpen && getGetMessageNotice())
        showMsgNotice(sid, USER_CHAT_WIDGET, msg.body, msg.headImage, msg.senderName);
    if (isChatInView(USER_CHAT_WIDGET, sid))
        emitRead(m_sources.hub, USER_CHAT_WIDGET, sid);
    else
        emitUnread(m_sources.hub, USER_CHAT_WIDGET, sid);
    if (Qv_PublicSignal* hub = m_sources.hub)
        emit hub->sigLastSimpleChatMsg(sid, USER_CHAT_WIDGET, sid, msg.body, MSG_LOCAL_NOTICE_103, true);
}

// --- Read marks and unread refresh ---

void MsgChatManager::slotChatObjMsgReaded(UserChatWidgetType type, QString id) {
    if (id.isEmpty())
        return;
    int unread = 0;
    if (DBChatContact* db = m_window.stores.chatContactDb()) {
        if (!db->getMsgNum(id, type, unread))
            unread = 0;
    }
    // With nothing unread the server is not told again and the store is not touched; just the
    // refresh signal at the end goes out.
    if (unread > 0) {
        const int kind = int(type);
        // Maps the chat kind to the store's record kind: 1 for users, 3 for apps, 2 for groups and
        // departments. The order of the tests matters, since the comparison with DEPT_CHAT_WIDGET
        // relies on enum values and would give 0 to an app kind lying above it.
        const int recordKind = kind == USER_CHAT_WIDGET  ? 1
                               : kind == APP_CHAT_WIDGET ? 3
                               : kind > DEPT_CHAT_WIDGET ? 0
                                                         : 2;
        // The version of the newest stored record, or 0 if there is none. The server and the local
        // rows are given the same value, so both mark the conversation read up to the same point.
        qint64 v = 0;
        DBChatRecord* records = m_window.stores.chatRecordDb();
        MsgSendInfo last;
        if (records && records->getLastRecord(recordKind, id, last))
            v = last.version;
        if (ChatSender* engine = chatSender())
            engine->sendMessageReaded(id, kind, QString::number(v));
        if (DBChatContact* db = m_window.stores.chatContactDb())
            db->setMsgNum(id, kind, 0);
        if (records)
            records->setReadedBeforeVersion(recordKind, id, v);
    }
    // Sent after the count has been set to 0, so a listener that reads it back finds the new
    // value; it also goes out when nothing was unread.
    emitUnread(m_sources.hub, type, id);
}

void MsgChatManager::slotRefreshMsgUnreadNum(UserChatWidgetType type, QString id) {
    ChatCarrierRecords* w = carrierRecords();
    if (!w)
        return;
    int curKind = USER_CHAT_WIDGET;
    QString curId;
    currentChat(curKind, curId);
    chatmgrlog::info()->print(3, "[IM] slotRefreshMsgUnreadNum objId=%s objType=%d curId=%s curType=%d",
                              qPrintable(id), int(type), qPrintable(curId), curKind);
    // Both id and kind must match the conversation on show, so an equal id under another kind does
    // not trigger a redraw.
    if (id == curId && int(type) == curKind)
        w->refreshUnreadNum(type, id);
}

// Own messages: the engine's acknowledgements applied to the stored record and the drawn message,
// automatic resends, messages marked failed, and forwarding a stored message.

#include "im/chatmgr/MsgChatManager.h"

#include "app/ChatListHelpers.h"
#include "app/ChatMessageHtml.h"
#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/ChatDirectory.h"
#include "im/chatmgr/ChatMgrLog.h"
#include "im/chatmgr/ChatMgrStore.h"
#include "im/chatwin/ChatCarrierRecords.h"
#include "ui/frame/MessageBoxes.h"
#include "zul/ChatSender.h"

#include <QDateTime>

namespace {

// Settles what becomes of a message this client sent. An acknowledgement looks the row up by its
// temporary id; success writes the server's values into the row and then the drawn message, while
// failure resends until a counter reaches its limit and then hands over to giveUpMessage. Failed
// image uploads reach giveUpMessage without a resend. Forwarding stores a fresh unsent row and
// sends it through sendByKind, so its outcome comes back along the same acknowledgement path. The
// row has to be stored before sending, because an acknowledgement that finds no row is logged and
// dropped.
bool convertStored(DirectoryLookup& directory, const MsgSendInfo& r, int kind, MsgInformation& msg) {
    return storedRecordToMsgInformation(directory, r, UserChatWidgetType(kind), msg);
}

void closeBox(const QString& title, const QString& text) { execCloseBox(nullptr, title, text, 0); }

} // namespace

// The three slots differ in the AckKind they pass, which picks the table, the window kind and the
// directory check in applyChatResp.
void MsgChatManager::slotUserChatResp(QString msgid, int errorno, QString newMsgId, qlonglong createTime,
                                      qlonglong version, qlonglong preVer, int unreadNum) {
    applyChatResp(AckKind::Private, msgid, errorno, newMsgId, createTime, version, preVer, unreadNum);
}

void MsgChatManager::slotGroupChatResp(QString msgid, int errorno, QString newMsgId, qlonglong createTime,
                                       qlonglong version, qlonglong preVer, int unreadNum) {
    applyChatResp(AckKind::Group, msgid, errorno, newMsgId, createTime, version, preVer, unreadNum);
}

void MsgChatManager::slotDeptChatResp(QString msgid, int errorno, QString newMsgId, qlonglong createTime,
                                      qlonglong version, qlonglong preVer, int unreadNum) {
    applyChatResp(AckKind::Dept, msgid, errorno, newMsgId, createTime, version, preVer, unreadNum);
}

// Applied whether or not a chat window exists: the store must learn the server's id and state, or
// the message would stay unsent locally and a manual resend deliver it twice. Only the redraw and
// opening the conversation need the window.
void MsgChatManager::applyChatResp(AckKind ack, const QString& msgid, int errorno, const QString& newMsgId,
                                   qlonglong createTime, qlonglong version, qlonglong preVer, int unreadNum) {
    // take removes the entry and yields 0 when the id has none. A success or a final failure thus
    // leaves no count behind, and the resend branch has to put the raised count back.
    const int count = m_resendCounts.take(msgid);
    // Groups and departments share table 2, so from here on kind, not table, tells them apart.
    const int table = ack == AckKind::Private ? 1 : 2;
    const int kind = ack == AckKind::Private ? USER_CHAT_WIDGET
                     : ack == AckKind::Group ? GROUP_CHAT_WIDGET
                                             : DEPT_CHAT_WIDGET;
    DBChatRecord* db = m_window.stores.chatRecordDb();
    MsgSendInfo record;
    if (!db || !db->getRecordById(table, msgid, record)) {
        chatmgrlog::info()->print(3, "sendmsg error:record not find:msgid=%s", qPrintable(msgid));
        return;
    }
    ChatCarrierRecords* w = carrierRecords();
    if (errorno == 0) {
        // The row takes over the server's id, time and version before it is converted, so the
        // drawn message is built from the acknowledged values and not the local ones.
        record.id = newMsgId;
        record.isSendSucc = true;
        record.recordTime = createTime;
        record.version = version;
        // A private row whose unread number is already 0 keeps it, since an acknowledgement
        // carrying 1 would otherwise raise it again. For groups and departments the server's
        // number replaces the stored one.
        if (ack != AckKind::Private || record.unreadNum != 0)
            record.unreadNum = unreadNum;
        db->updateRecordForRsp(record, preVer, table);
        MsgInformation msg;
        if (w && convertStored(m_directoryLookup, record, kind, msg))
            w->applySendAck(msg);
        return;
    }

    // A department row is left as stored; its message gets a new time and version further down,
    // once the resends are used up.
    if (ack != AckKind::Dept) {
        // Sorted last, where the user sees it again.
        record.recordTime = QDateTime::currentMSecsSinceEpoch();
        record.version = chatmgrstore::maxVersion(m_window.stores, table);
        db->updateRecord(table, record);
    }
    // The conversation must be in the directory, and for groups and departments the sender too.
    // Otherwise the message is neither resent nor shown as failed.
    bool known = false;
    switch (ack) {
    case AckKind::Private:
        known = m_directory->findUser(record.chatObjectId, nullptr);
        break;
    case AckKind::Group:
        known = m_directory->findGroup(record.chatObjectId, nullptr) &&
                m_directory->findUser(record.senderId, nullptr);
        break;
    case AckKind::Dept:
        known = m_directory->findDept(record.chatObjectId, nullptr) &&
                m_directory->findUser(record.senderId, nullptr);
        break;
    }
    if (!known)
        return;
    MsgInformation msg;
    convertStored(m_directoryLookup, record, kind, msg);
    // Counts start at 0, so the limit equals the number of automatic resends. If it were 3,
    // failures with counts 0, 1 and 2 would resend and store 1, 2 and 3, and the fourth failure
    // would give up.
    if (count < kMaxResends) {
        m_resendCounts.insert(msgid, count + 1);
        // The resend goes out under the stored temporary id, so its answer finds this same row and
        // the raised count.
        sendByKind(kind, msg.chatObjId, msg.msgType, msg.tempId, msg.body);
        return;
    }
    if (ack == AckKind::Dept) {
        msg.time = QDateTime::currentDateTime();
        msg.version = chatmgrstore::maxVersion(m_window.stores, 2);
    }
    giveUpMessage(msg, kind, tr("该消息可能并未送达，您可以"));
}

void MsgChatManager::giveUpMessage(MsgInformation& msg, int kind, const QString& failText) {
    msg.isSendFailed = true;
    msg.isSending = false;
    msg.failText = failText;
    // Done before the window check, so the contact entry is updated with or without a window.
    chatmgrstore::updateContact(m_window.stores, msg.chatObjId, msg.time.toMSecsSinceEpoch(), msg.version, 1,
                                kind);
    if (!carrierForm()) {
        // The stored record stays unsent; the conversation shows it failed when it next opens.
        if (Qv_PublicSignal* hub = m_sources.hub)
            emit hub->sigUnreadMsgNumUpdate(UserChatWidgetType(kind), msg.chatObjId);
        return;
    }
    bool wasOpen = false;
    // The records are fetched after this call, so the redraw goes to the window as it stands once
    // the conversation has been shown.
    showChatWinForRecvChatMsg(kind, msg.chatObjId, wasOpen);
    if (ChatCarrierRecords* w = carrierRecords())
        w->refreshSentMsg(msg);
    Qv_PublicSignal* hub = m_sources.hub;
    if (!hub)
        return;
    // A conversation in view is reported as read at once, under the kind and id that currentChat
    // gives; otherwise its unread figure is refreshed.
    if (isChatInView(kind, msg.chatObjId)) {
        int curKind = USER_CHAT_WIDGET;
        QString curId;
        currentChat(curKind, curId);
        emit hub->sigChatObjMsgReaded(UserChatWidgetType(curKind), curId);
    } else {
        emit hub->sigUnreadMsgNumUpdate(UserChatWidgetType(kind), msg.chatObjId);
    }
}

// Hands one message to the engine and leaves the store alone, so callers store the row themselves.
// Departments add a member check string, other kinds pass an empty one. With no engine nothing is
// sent and the caller is not told.
void MsgChatManager::sendByKind(int kind, const QString& chatId, int msgType, const QString& uuid,
                                const QString& body) {
    if (ChatSender* engine = chatSender())
        engine->sendTo(kind, getUserId(), chatId, msgType, uuid, body,
                       kind == DEPT_CHAT_WIDGET ? deptMemberCheck(m_directoryLookup, chatId) : QString());
}

// --- Image upload failures ---

void MsgChatManager::slotUserMsgSendFail(QString msgid) {
    DBChatRecord* db = m_window.stores.chatRecordDb();
    MsgSendInfo record;
    // Unlike applyChatResp this needs the window: without one it returns before the row is
    // changed. No resend is tried, and the resend counts stay untouched.
    if (!db || !db->getRecordById(1, msgid, record) || !carrierForm())
        return;
    record.recordTime = QDateTime::currentMSecsSinceEpoch();
    record.version = chatmgrstore::maxVersion(m_window.stores, 1);
    db->updateRecord(1, record);
    if (!m_directory->findUser(record.chatObjectId, nullptr))
        return;
    MsgInformation msg;
    convertStored(m_directoryLookup, record, USER_CHAT_WIDGET, msg);
    giveUpMessage(msg, USER_CHAT_WIDGET, tr("图片上传失败，您可以"));
}

void MsgChatManager::slotGroupMsgSendFail(QString msgid) {
    DBChatRecord* db = m_window.stores.chatRecordDb();
    MsgSendInfo record;
    if (!db || !db->getRecordById(2, msgid, record) || !carrierForm())
        return;
    record.recordTime = QDateTime::currentMSecsSinceEpoch();
    record.version = chatmgrstore::maxVersion(m_window.stores, 2);
    db->updateRecord(2, record);
    // Table 2 does not say whether the row belongs to a group or a department, so the directory
    // decides, groups first. A kind left at 0 means neither knows the id.
    int kind = 0;
    if (m_directory->findGroup(record.chatObjectId, nullptr))
        kind = GROUP_CHAT_WIDGET;
    else if (m_directory->findDept(record.chatObjectId, nullptr))
        kind = DEPT_CHAT_WIDGET;
    if (!kind || !m_directory->findUser(record.senderId, nullptr))
        return;
    MsgInformation msg;
    convertStored(m_directoryLookup, record, kind, msg);
    giveUpMessage(msg, kind, tr("图片上传失败，您可以"));
}

// --- Forwarding ---

void MsgChatManager::forwardMsg(const QString& msgId, int sourceKind, int targetKind,
                                const QString& targetId) {
    if (int(getUserStatus()) == 0) {
        closeBox(tr("提示"), tr("您现在离线,无法发送消息,请上线后再次尝试。"));
        return;
    }
    DBChatRecord* db = m_window.stores.chatRecordDb();
    MsgSendInfo stored;
    // The source kind picks the table read here and the target kind the one written later, so a
    // private message can be forwarded into a group.
    if (!db || !db->getRecordById(chatTypeCategory(sourceKind), msgId, stored)) {
        closeBox(tr("提示"), tr("消息转发失败：获取消息内容失败"));
        return;
    }
    // Of the original just the body and the type are carried over; ids, sender, time and state are
    // set anew in sendForwardedRecord.
    ActRecordInfo record;
    record.body = stored.body;
    record.recordType = stored.recordType;
    record.chatObjectId = targetId;
    record.sessionType = targetKind;
    // A group missing from the cache has to be looked up first. The record waits in the queue
    // under LookupForward, which tells it from received records waiting for the same kind of
    // lookup.
    if (targetKind == GROUP_CHAT_WIDGET && !m_groupCache.contains(targetId))
        queueRecordForGroup(LookupForward, targetId, record, MSG_ORIGIN_SYNC);
    else
        sendForwardedRecord(record, targetId, targetKind);
}

void MsgChatManager::sendForwardedRecord(ActRecordInfo record, const QString& targetId, int kind) {
    const int table = chatTypeCategory(kind);
    // Two separate ids: the first gives way to the server's id on success, the second goes out
    // with the message and stays.
    record.id = createUuidString();
    record.tempId = createUuidString();
    record.chatObjectId = targetId;
    record.devType = 1;
    record.sessionType = kind;
    record.senderId = getUserId();
    record.recordTime = QDateTime::currentMSecsSinceEpoch();
    record.isReaded = true;
    record.isSendSucc = false;
    record.isSerial = true;
    // The highest version known for the table places the row last until the server assigns its
    // own.
    record.version = chatmgrstore::maxVersion(m_window.stores, table);

    MsgInformation msg;
    const bool drawable = recordToMsgInformation(m_directoryLookup, record, UserChatWidgetType(kind), msg);
    // Passes 0, in line with the row being stored as read; giveUpMessage and the unread notices
    // pass 1.
    chatmgrstore::updateContact(m_window.stores, targetId, record.recordTime, record.version, 0, kind);
    MsgSendInfo row;
    row.id = record.id;
    row.tempId = record.tempId;
    row.recordType = record.recordType;
    row.chatObjectId = targetId;
    row.devType = 1;
    row.sessionType = kind;
    row.senderId = record.senderId;
    row.body = record.body;
    row.recordTime = record.recordTime;
    row.isSendSucc = false;
    row.isSerial = true;
    row.isReaded = true;
    row.version = record.version;
    if (DBChatRecord* db = m_window.stores.chatRecordDb())
        db->insertRecord(table, row);
    bool wasOpen = false;
    showChatWinForRecvChatMsg(kind, targetId, wasOpen);
    // This test limits the drawing alone: the row is stored and sent whatever its type. The
    // message is shown as sending until its acknowledgement arrives.
    if (drawable && (record.recordType == MSG_TEXT || record.recordType == MSG_VOICE ||
                     record.recordType == MSG_TRANSFER)) {
        msg.isSending = true;
        msg.isSendFailed = false;
        msg.failText.clear();
        if (ChatCarrierRecords* w = carrierRecords())
            w->showRecvMsg(msg);
    }
    // The uuid is the temporary id: the acknowledgement finds the row by it.
    sendByKind(kind, targetId, record.recordType, record.tempId, record.body);
    if (Qv_PublicSignal* hub = m_sources.hub)
        emit hub->sigLastSimpleChatMsg(targetId, UserChatWidgetType(kind), record.senderId, record.body,
                                       UserChatMsgType(record.recordType), true);
}

// The reason is shown to the user as well as logged, so it has to be text fit for display.
void MsgChatManager::reportForwardFailure(const QString& why) {
    chatmgrlog::info()->print(3, "[im] forward dropped: %s", qPrintable(why));
    closeBox(tr("提示"), tr("消息转发失败：%1").arg(why));
}

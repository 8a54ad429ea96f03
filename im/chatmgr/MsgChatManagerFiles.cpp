// File-transfer reports turned into lines of the conversation, and the offline-file message sent
// once its upload is complete.

#include "im/chatmgr/MsgChatManager.h"

#include "app/ChatListHelpers.h"
#include "app/ChatMessageHtml.h"
#include "app/CommonHelpers.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/ChatDirectory.h"
#include "im/chatmgr/ChatMgrStore.h"
#include "im/chatmgr/FileNoticeText.h"
#include "im/chatview/MsgScriptNotifyManager.h"
#include "im/chatwin/ChatCarrierRecords.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Turns the progress of file transfers into rows of a conversation. The visible slots check the
// conversation, ask FileNoticeText for the wording and pass a finished row to
// storeAndShowFileNotice, which stores, draws and signals it; the hidden ones use
// storeLocalNotice, which stores and signals without opening a window. An empty text means the
// state has no line to show. A finished offline upload also sends a message: its row is stored
// unsent and then given to the engine, whose acknowledgement later finds it by id.
MsgSendInfo noticeRecord(UserStoreSource& stores, const QString& uid, int kind, const QString& body, int type,
                         bool sent) {
    MsgSendInfo r;
    r.id = createUuidString();
    // Both ids are the same, so a caller can send under record.id and the acknowledgement, which
    // searches by temporary id, still finds the row.
    r.tempId = r.id;
    r.chatObjectId = uid;
    r.senderId = getUserId();
    r.body = body;
    r.recordType = type;
    r.devType = 1;
    r.sessionType = kind;
    r.isSendSucc = sent;
    r.isSerial = true;
    r.isReaded = false;
    r.recordTime = QDateTime::currentMSecsSinceEpoch();
    r.version = chatmgrstore::maxVersion(stores, chatTypeCategory(kind));
    return r;
}

// Only the files and folders of this client's own notices may be opened from the transcript.
void allowOpening(const QString& filePath) {
    MsgScriptNotifyManager::allowOpenPath(filePath);
    // The containing folder is released too: for D:/in/a.txt both that path and D:/in become
    // openable.
    MsgScriptNotifyManager::allowOpenPath(QFileInfo(filePath).path());
}

} // namespace

// Asks the directory for mere existence, hence the null out-pointers. A kind outside the four
// cases counts as unknown, which makes the offline slots drop the report.
bool MsgChatManager::knowsConversation(int kind, const QString& id) const {
    switch (kind) {
    case USER_CHAT_WIDGET:
        return m_directory->getUser(id, nullptr);
    case GROUP_CHAT_WIDGET:
        return m_directory->getGroup(id, nullptr);
    case DEPT_CHAT_WIDGET:
        return m_directory->findDept(id, nullptr);
    case APP_CHAT_WIDGET:
        return m_directory->findOA(id, nullptr);
    default:
        return false;
    }
}

void MsgChatManager::slotFileOnlineTransfer(int stat, QString uid, QString filepath, QString size) {
    if (!m_directory->findUser(uid, nullptr))
        return;
    // Filled in by FileNoticeText together with the text, and then used as the row's record type.
    int type = 0;
    const QString text = FileNoticeText::online(stat, filepath, size, type);
    if (text.isEmpty())
        return;
    // The path is released in these two states, and before the line is drawn, so it is already
    // openable when the user sees the notice.
    if (stat == 0 || stat == 1)
        allowOpening(filepath);
    // Stored as sent because nothing goes to the server, so no acknowledgement would come to set
    // the flag.
    storeAndShowFileNotice(noticeRecord(m_window.stores, uid, USER_CHAT_WIDGET, text, type, true));
}

void MsgChatManager::slotFileOfflineTransfer(int stat, QString uid, QString filepath, qulonglong size,
                                             QString url, QString fileId, FileTransferObjectType ftObjType) {
    // The transfer's object type is translated to a chat kind first, since the directory check,
    // the table and the signals all go by kind.
    const int kind = chatKindToType(int(ftObjType));
    if (!knowsConversation(kind, uid))
        return;
    if (stat == 0) {
        // The body carries the bare file name, so D:/out/a.zip is announced as a.zip and the local
        // folder stays out of the message.
        const QString body =
            FileNoticeText::offlineFileBody(fileId, QFileInfo(filepath).fileName(), url, qint64(size));
        // Unsent, and stored before sendByKind runs, because the server's answer is applied to
        // this row.
        const MsgSendInfo record = noticeRecord(m_window.stores, uid, kind, body, MSG_TRANSFER, false);
        storeAndShowFileNotice(record);
        sendByKind(kind, uid, MSG_TRANSFER, record.id, body);
        return;
    }
    int type = 0;
    const QString text = FileNoticeText::offline(stat, filepath, formatFileSize(size), type);
    if (text.isEmpty())
        return;
    if (stat == 1)
        allowOpening(filepath);
    storeAndShowFileNotice(noticeRecord(m_window.stores, uid, kind, text, type, true));
}

// Stores first and draws second. A record that cannot be converted stays in the store, but the
// window, the sound and the signals are then skipped.
void MsgChatManager::storeAndShowFileNotice(const MsgSendInfo& record) {
    const int kind = record.sessionType;
    chatmgrstore::updateContact(m_window.stores, record.chatObjectId, record.recordTime, record.version, 1,
                                kind);
    const int table = chatTypeCategory(kind);
    // A kind for which chatTypeCategory gives 0 or less gets no row, yet it is still drawn and
    // signalled.
    if (table > 0) {
        if (DBChatRecord* db = m_window.stores.chatRecordDb())
            db->insertRecord(table, record);
    }
    MsgInformation msg;
    if (!storedRecordToMsgInformation(m_directoryLookup, record, UserChatWidgetType(kind), msg))
        return;
    // A transfer message still waits for its acknowledgement, so it is drawn as sending; the other
    // notices are final when made.
    if (record.recordType == MSG_TRANSFER) {
        msg.isSending = true;
        msg.isSendFailed = false;
        msg.failText.clear();
    }
    bool wasOpen = false;
    showChatWinForRecvChatMsg(kind, record.chatObjectId, wasOpen);
    if (ChatCarrierRecords* w = carrierRecords())
        w->showSysNotice(msg);
    if (getHintVoiceNotice())
        playSound(QStringLiteral(":/sound/shake.wav"));
    Qv_PublicSignal* hub = m_sources.hub;
    if (!hub)
        return;
    if (isChatInView(kind, record.chatObjectId)) {
        int curKind = USER_CHAT_WIDGET;
        QString curId;
        currentChat(curKind, curId);
        emit hub->sigChatObjMsgReaded(UserChatWidgetType(curKind), curId);
    } else {
        emit hub->sigUnreadMsgNumUpdate(UserChatWidgetType(kind), record.chatObjectId);
    }
    emit hub->sigLastSimpleChatMsg(record.chatObjectId, UserChatWidgetType(kind), record.senderId,
                                   record.body, UserChatMsgType(record.recordType), true);
}

// Opens no conversation and plays no sound: the line goes into the store as already read, and the
// summary signal alone tells the rest of the program.
void MsgChatManager::slotNoShowOnlineTransfer(int stat, QString uid, QString filepath, QString size) {
    if (!m_directory->findUser(uid, nullptr))
        return;
    const QString text = FileNoticeText::onlineHidden(stat, filepath, size);
    if (text.isEmpty())
        return;
    MsgInformation msg;
    msg.msgId = createUuidString();
    msg.tempId = createUuidString();
    msg.msgType = MSG_LOCAL_NOTICE_102;
    msg.chatObjId = uid;
    msg.chatType = USER_CHAT_WIDGET;
    msg.body = text;
    msg.displayHtml = text;
    msg.version = chatmgrstore::maxVersion(m_window.stores, 1);
    storeLocalNotice(msg);
}

void MsgChatManager::slotNoShowOfflineTransfer(int stat, QString uid, QString filepath, qulonglong size,
                                               FileTransferObjectType ftObjType) {
    const int kind = chatKindToType(int(ftObjType));
    if (!knowsConversation(kind, uid))
        return;
    const QString text = FileNoticeText::offlineHidden(stat, filepath, formatFileSize(size));
    if (text.isEmpty())
        return;
    MsgInformation msg;
    msg.msgId = createUuidString();
    msg.tempId = createUuidString();
    msg.msgType = MSG_LOCAL_NOTICE_102;
    msg.chatObjId = uid;
    msg.chatType = UserChatWidgetType(kind);
    msg.body = text;
    msg.displayHtml = text;
    // The table follows the kind here, where the online variant is fixed to table 1 because it
    // serves users only.
    msg.version = chatmgrstore::maxVersion(m_window.stores, chatTypeCategory(kind));
    storeLocalNotice(msg);
}

// The contact entry and the row get the same time and version, so the conversation list and the
// history agree on the newest line.
void MsgChatManager::storeLocalNotice(const MsgInformation& msg) {
    const qint64 time = msg.time.toMSecsSinceEpoch();
    chatmgrstore::updateContact(m_window.stores, msg.chatObjId, time, msg.version, 0, msg.chatType);
    MsgSendInfo row;
    row.id = msg.msgId;
    row.tempId = msg.tempId;
    row.recordType = msg.msgType;
    row.chatObjectId = msg.chatObjId;
    row.devType = 1;
    row.sessionType = msg.chatType;
    row.senderId = msg.senderId;
    row.body = msg.body;
    row.recordTime = time;
    // Sent and read from the start, so the row waits for no acknowledgement and does not count as
    // unread, matching the 0 given to updateContact.
    row.isSendSucc = true;
    row.isSerial = true;
    row.isReaded = true;
    row.version = msg.version;
    const int table = chatTypeCategory(msg.chatType);
    if (table > 0) {
        if (DBChatRecord* db = m_window.stores.chatRecordDb())
            db->insertRecord(table, row);
    }
    if (Qv_PublicSignal* hub = m_sources.hub)
        emit hub->sigLastSimpleChatMsg(msg.chatObjId, msg.chatType, msg.senderId, msg.body, msg.msgType,
                                       true);
}

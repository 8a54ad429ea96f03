#pragma once
// Chat messages and conversations as the message syncs deliver them, the chat stores keep them
// and the chat views show them. Plain values: copied into lists and across queued signals.

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "app/CommonTypes.h"

// Where a batch of received records comes from.
enum MsgOriginProperty : qint32 {
    MSG_ORIGIN_EARLY = 0, // fetched to fill a gap in earlier history
    MSG_ORIGIN_SYNC = 1,  // the regular synchronisation
};
Q_DECLARE_METATYPE(MsgOriginProperty)
// Conversation kinds of the messaging schema, under the names the parsers use.
constexpr qint32 ChatPrivate = USER_CHAT_WIDGET;
constexpr qint32 ChatGroup = GROUP_CHAT_WIDGET;
constexpr qint32 ChatDepartment = DEPT_CHAT_WIDGET;
constexpr qint32 ChatOa = APP_CHAT_WIDGET;

// One chat message as synchronised and delivered.
struct ActRecordInfo {
    QString id;
    QString tempId;
    QString chatObjectId;
    QString senderId;
    QString body;
    qint32 recordType = 1;
    qint32 devType = 1;
    bool isReaded = false;
    bool isSendSucc = false;
    bool isSerial = false;
    qint64 recordTime = 0;
    qint64 version = 0;
    qint32 unreadNum = -1;
    qint32 sessionType = USER_CHAT_WIDGET;
};
Q_DECLARE_METATYPE(ActRecordInfo)
Q_DECLARE_METATYPE(QList<ActRecordInfo>)

// The newest message of a conversation from the conversation-list sync, with the version of the
// message before it (-1 when the server named none).
struct ActLastRecordInfo : ActRecordInfo {
    qint64 prevVersion = -1;
};
Q_DECLARE_METATYPE(ActLastRecordInfo)

// One row of a chat record table, with the unread count of its unread row (-1 without one).
struct MsgSendInfo {
    QString id;
    QString tempId;
    QString chatObjectId;
    QString senderId;
    QString body;
    qint32 recordType = 1;
    qint32 devType = 1;
    qint32 sessionType = USER_CHAT_WIDGET;
    bool isSendSucc = false;
    bool isSerial = false;
    bool isReaded = false;
    qint64 recordTime = 0;
    qint64 version = 0;
    qint32 unreadNum = -1;
};
Q_DECLARE_METATYPE(MsgSendInfo)
Q_DECLARE_METATYPE(QList<MsgSendInfo>)

// The display form of a message (MsgInformation) and its parts are in app/MsgRecords.h.

// One recent conversation. A negative unread count is never stored.
struct ActContactInfo {
    QString id;
    qint64 time = 0;
    qint64 version = 0;
    qint32 msgNum = 0;
    qint32 groupType = USER_CHAT_WIDGET;
};
Q_DECLARE_METATYPE(ActContactInfo)
Q_DECLARE_METATYPE(QList<ActContactInfo>)

// One conversation without its values.
struct ChatContactKey {
    QString id;
    qint32 groupType = USER_CHAT_WIDGET;
};
Q_DECLARE_METATYPE(ChatContactKey)

// One range of the server's unread counts of own messages: versions to..from, both included.
struct IMUnreadNumInfo {
    qint64 from = 0;
    qint64 to = 0;
    qint32 num = 0;
};
Q_DECLARE_METATYPE(IMUnreadNumInfo)

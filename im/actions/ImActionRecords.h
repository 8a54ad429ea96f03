#pragma once
// Requests and replies of the message API calls. Plain values; a reply lives only for the call
// that delivers it, receivers copy what they keep.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "app/ImRecords.h"

// The messages above a version, one kind of chat.
struct ActIMSyncAllMsgReq {
    QString uuid;
    qint64 version = 0;
    qint32 devType = 1;
};

// At most `limit` messages of one conversation between two versions.
struct ActIMSyncBetweenVerReq {
    QString uuid;
    QString chatObjectId;
    qint64 leftVersion = 0;
    qint64 rightVersion = 0;
    qint32 limit = 0;
    qint32 devType = 1;
};

struct ActIMSyncPrivateAllMsgRsp {
    QString msg;
    bool success = false;
    QList<ActRecordInfo> records;
};
Q_DECLARE_METATYPE(ActIMSyncPrivateAllMsgRsp)

struct ActIMSyncGroupAllMsgRsp {
    QString msg;
    bool success = false;
    QList<ActRecordInfo> records;
};
Q_DECLARE_METATYPE(ActIMSyncGroupAllMsgRsp)

// nextVersion: the version of the next older message; -1 when the reply named none.
struct ActIMSyncPrivateBetweenVerRsp {
    QString msg;
    QString chatObjectId;
    QList<ActRecordInfo> records;
    qint64 nextVersion = -1;
    qint64 rightVersion = 0;
    bool success = false;
};
Q_DECLARE_METATYPE(ActIMSyncPrivateBetweenVerRsp)

struct ActIMSyncGroupBetweenVerRsp {
    QString msg;
    QString chatObjectId;
    QList<ActRecordInfo> records;
    qint64 nextVersion = -1;
    qint64 rightVersion = 0;
    bool success = false;
};
Q_DECLARE_METATYPE(ActIMSyncGroupBetweenVerRsp)

struct ActImSyncOAAllMsgRsp {
    bool success = false;
    QString msg;
    QList<ActRecordInfo> records;
};
Q_DECLARE_METATYPE(ActImSyncOAAllMsgRsp)

// As the private and group windows, but nextVersion is 0 when the reply named none.
struct ActIMSyncOABetweenVerRsp {
    QString msg;
    QString chatObjectId;
    QList<ActRecordInfo> records;
    qint64 nextVersion = 0;
    qint64 rightVersion = 0;
    bool success = false;
};
Q_DECLARE_METATYPE(ActIMSyncOABetweenVerRsp)

// A conversation whose read state is asked for.
struct IMSyncContactUser {
    QString id;
    qint32 sessionType = 10001;
};

struct ActIMSyncContactReq {
    qint64 version = -1;
    QString uuid;
    QList<IMSyncContactUser> users;
};

// A changed conversation (its ActContactInfo part goes to the conversation store as it is) with
// its latest message and the version of the message before that one.
struct IMSyncContactInfo : ActContactInfo {
    ActRecordInfo lastRecord;
    qint64 prevVersion = -1;
};

// How far the user has read in a conversation; the version as the server sent it.
struct IMSyncReadedInfo {
    QString readedVersion;
    QString contactId;
    qint32 unreadNum = 0;
    qint32 sessionType = 0;
};

struct ActIMSyncContactRsp {
    QString msg;
    QList<IMSyncContactInfo> listContactInfo;
    QList<IMSyncReadedInfo> listReadedInfo;
    bool success = false;
};
Q_DECLARE_METATYPE(ActIMSyncContactRsp)

// Deletes one message, or every message of a conversation when messageId is empty.
struct ActIMDeleteAllReq {
    QString uuid;
    QString chatObjectId;
    QString messageId;
    qint32 sessionType = 10001;
    qint32 devType = 1;
};

struct ActIMDeleteAllRsp {
    QString msg;
    bool success = false;
    QString chatObjectId;
    QString messageId;
    qint32 sessionType = 10001;
};
Q_DECLARE_METATYPE(ActIMDeleteAllRsp)

struct ActIMGetUnreadNumRsp {
    bool success = false;
    QString msg;
    QList<IMUnreadNumInfo> listUnreadNum;
};
Q_DECLARE_METATYPE(ActIMGetUnreadNumRsp)

struct IMUnreadUserInfo {
    QString messageId;
    QStringList readUsers;
    QStringList unreadUsers;
};

struct ActIMGetUnreadUserRsp {
    bool success = false;
    QString msg;
    QList<IMUnreadUserInfo> listUnreadUser;
};
Q_DECLARE_METATYPE(ActIMGetUnreadUserRsp)

// One page of older history below the oldest message a chat window shows.
struct ActGetChatRecordReq {
    QString chatObjectId;
    QString anchorMsgId;
    qint64 version = 0;
    qint32 count = 0;
    qint32 sessionType = 10001;
};

struct ActGetChatRecordRsp {
    bool success = false;
    bool isLocal = false;
    QString msg;
    QList<MsgSendInfo> localRecords;
    QList<ActRecordInfo> records;
};
Q_DECLARE_METATYPE(ActGetChatRecordRsp)

// Message types only this client writes (local notices and lines, drawn as HTML): a server
// record claiming one is never taken in.
inline bool isClientOnlyMsgType(qint32 type) { return type >= 100 && type <= 104; }

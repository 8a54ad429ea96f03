#pragma once
// One chat message as the message syncs deliver it.

#include <QList>
#include <QMetaType>
#include <QString>

// Conversation kinds of the messaging schema.
enum UserChatWidgetType : qint32 {
    ChatPrivate = 10001,
    ChatGroup = 20001,
    ChatDepartment = 20002,
    ChatOa = 30001,
};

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
    qint32 sessionType = ChatPrivate;
};
Q_DECLARE_METATYPE(ActRecordInfo)
Q_DECLARE_METATYPE(QList<ActRecordInfo>)

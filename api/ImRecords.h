#pragma once
// One chat message as the message syncs deliver it.

#include <QList>
#include <QMetaType>
#include <QString>

#include "app/CommonTypes.h"

// Conversation kinds of the messaging schema, under the names the parsers use.
constexpr qint32 ChatPrivate = USER_CHAT_WIDGET;
constexpr qint32 ChatGroup = GROUP_CHAT_WIDGET;
constexpr qint32 ChatDepartment = DEPT_CHAT_WIDGET;
constexpr qint32 ChatOa = APP_CHAT_WIDGET;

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

#pragma once
// The chat manager's cached record of a chat group; the chat window reads it to label group
// tabs and headers.

#include <QDateTime>
#include <QList>
#include <QString>

#include "org/GroupRecords.h"

struct ChatGroupInfo {
    QList<GroupMemberInfo> members;
    QString id;
    QString name;
    QString headImage = QStringLiteral(":/defaultHeadImg/Group.png");
    qint32 chatType = 20001;
    QString summary;
    QDateTime createTime;
    QDateTime updateTime;
    bool flag = false;
    qint32 number = 0;
};

#pragma once
// A chat message as stored in a record table and as prepared for display. Plain copyable values:
// kept in lists by value and carried by queued signals.

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

#include "app/CommonTypes.h"
#include "app/ImRecords.h"

class ChatBodyRest;

// A row of a chat record table (MsgSendInfo) is in app/ImRecords.h.

// Font of a text message.
struct MsgFontInfo {
    QString family = QStringLiteral("微软雅黑");
    qint32 pointSize = 10;
    quint32 color = 0; // as QColor::rgba gives it
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct MsgVoiceInfo {
    QString fileId;
    QString fileName;
    QString url;
    qint32 duration = 0; // seconds
    qint64 fileSize = 0;
};

// System notice of a group or department.
struct GroupNoticeInfo {
    QString group; // "group_user_rel", "group" or "dept_user_rel"
    QString operation;
    QString operatorId;
    QStringList users;
};

// Card of an application notice.
struct AppNoticeInfo {
    QString headText;
    QStringList headLabels;
    QString headBgColor;
    QString title;
    QString image;
    QString content;
    QList<QPair<QString, QString>> form;
    QString fileCount;
    QString richNum;
    QString richUnit;
    QString author;
    QString strongColor;
    QString strongText;
    bool hasDetail = false;
    QString detailUrl;
    QString detailParams;
};

// One message prepared for display.
struct MsgInformation {
    QString msgId;
    QString tempId;
    QString chatObjId;
    QString body;
    QString displayHtml;
    // A long text body's cut past the page displayHtml holds, shared by every copy; null for a
    // body displayHtml holds whole.
    std::shared_ptr<const ChatBodyRest> bodyRest;
    UserChatWidgetType chatType = USER_CHAT_WIDGET;
    QString senderName;
    QString senderId;
    QString headImage;
    UserChatMsgType msgType = MSG_TEXT;
    QDateTime time = QDateTime::currentDateTime();
    qint64 version = 0;
    bool isReaded = false;
    bool isSending = false;
    bool isSendFailed = false;
    QString failText;
    qint32 unreadNum = -1;
    MsgFontInfo font;
    // File transfer.
    QString fileId;
    QString fileName;
    qint64 fileSize = 0;
    QString fileUrl;
    MsgVoiceInfo voice;
    GroupNoticeInfo groupNotice;
    AppNoticeInfo appNotice;
};
Q_DECLARE_METATYPE(MsgInformation)

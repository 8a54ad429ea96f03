#pragma once
// How the chat window describes a conversation to its page, header and member list: plain
// records copied by value, and the sort key of group members.

#include <QDateTime>
#include <QMap>
#include <QString>

struct MsgChatUserInfo {
    QString name;
    QString pinyin;
    QString userId;
    QString headImage;
    bool phoneOnline = false; // has the mobile app
    QString signature;
    int ordinal = 0;
    int onlineState = 0;
    int deviceType = 0;
};

struct MsgGroupMemberInfo {
    int role = 2; // 0 creator, 1 manager, 2 member
    QString name;
    QString pinyin;
    QString userId;
    QString headImage;
    bool phoneOnline = false;
    QString signature;
    int ordinal = 0;
    int onlineState = 0;
    int deviceType = 0;
};

struct MsgGroupChatInfo {
    int chatType = 20001;
    QString name;
    QString id;
    QString headImage;
    QString summary;
    QDateTime createTime;
    // Several members may share a key: insert with QMultiMap semantics.
    QMultiMap<QString, MsgGroupMemberInfo> members;
};

struct MsgOAChatInfo {
    int chatType = 30001;
    QString id;
    QString name;
    QString headImage;
};

// Role digit (3 for an unknown role), then online before offline, then pinyin.
inline QString memberSortKey(int role, int onlineState, const QString& pinyin) {
    const QString roleDigit = (role >= 0 && role <= 2) ? QString::number(role) : QStringLiteral("3");
    return roleDigit + (onlineState != 0 ? QStringLiteral("0") : QStringLiteral("1")) + pinyin;
}

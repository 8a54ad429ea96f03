#pragma once
// How the chat window describes a conversation to the page, header and member list it makes:
// plain records copied by value, and the key that orders the members of a group or department.

#include <QDateTime>
#include <QMultiMap>
#include <QString>

struct MsgChatUserInfo {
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

struct MsgGroupMemberInfo {
    int role = 2;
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

// Members sharing a key each keep an entry of their own.
using MsgMemberMap = QMultiMap<QString, MsgGroupMemberInfo>;

struct MsgGroupChatInfo {
    int chatType = 20001;
    QString name;
    QString id;
    QString headImage;
    QString summary;
    QDateTime createTime;
    MsgMemberMap members;
};

struct MsgOAChatInfo {
    int chatType = 30001;
    QString id;
    QString name;
    QString headImage;
};

// Role digit (creator, manager, member, anything else), then online before offline, then pinyin.
QString memberSortKey(const MsgGroupMemberInfo& member);
// The member fields a user record shares, role kept.
void copyUserIntoMember(const MsgChatUserInfo& user, MsgGroupMemberInfo& member);

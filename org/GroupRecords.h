#pragma once
// The IM chat groups as the organisation store keeps them: a group's details, its members and
// the items of the group list the IM server sends. Role and type values are the IM protocol's.

#include <QDateTime>
#include <QMetaType>
#include <QString>

enum GroupMemRole {
    GROUP_ROLE_CREATOR = 0,
    GROUP_ROLE_MANAGER = 1,
    GROUP_ROLE_MEMBER = 2,
};

enum GroupType {
    GROUP_NONE = 0,
    GROUP_NORMAL = 1,
    GROUP_TEMP = 2,
    GROUP_TASK = 3,
    GROUP_DEPT = 100,
};

struct GroupDetailInfo {
    QString id;
    QString name;
    QString ico;
    int type = GROUP_NORMAL;
    QString summary;
    QString creatorId;
    QDateTime createDate;
    QDateTime updateDate;
    int version = 0;       // compared with the version of the group's list item
    bool isDelete = false; // the user left the group, or it was dissolved
};
Q_DECLARE_METATYPE(GroupDetailInfo)

struct GroupMemberInfo {
    QString groupId;
    QString userId;
    int role = GROUP_ROLE_MEMBER;
};
Q_DECLARE_METATYPE(GroupMemberInfo)

struct GroupListItem {
    QString id;
    QString name;
    int version = 0;
};
Q_DECLARE_METATYPE(GroupListItem)

#pragma once
// Results of the engine's group and session-setting actions. A record lives only for the
// callback call; receivers copy what they keep.

#include <QList>
#include <QString>

#include "app/SessionValues.h"
#include "org/GroupRecords.h"

struct GroupNewInfo {
    QString name;
    QString ico;
    QString summary;
    int type = GROUP_NORMAL;
};

struct ActGroupRsp {
    QString msg;
    bool isSucceed = false;
};

struct ActGroupNewRsp {
    QString msg;
    bool isSucceed = false;
    GroupDetailInfo detail;
};

struct ActGroupUpdateMemRsp {
    bool isSucceed = false;
    QString msg;
};

struct ActGroupCheckDataRsp {
    bool isSucceed = false;
    QString msg;
};

struct ActGroupGetAllRsp {
    QString msg;
    bool isSucceed = false;
    QList<GroupListItem> groups;
};

struct ActGroupDetailMemRsp {
    QString msg;
    QString groupId;
    bool isSucceed = false;
    GroupDetailInfo detail;
    QList<GroupMemberInfo> members;
};

// One conversation's server-side settings as the settings store keeps them.
using SessionSettingItem = SettingContactInfo;

struct ActQmsgSettingGetRsp {
    bool success = false;
    QString msg;
    QList<SessionSettingItem> list;
};
Q_DECLARE_METATYPE(ActQmsgSettingGetRsp)

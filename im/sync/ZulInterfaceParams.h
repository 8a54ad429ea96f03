#pragma once
// Arguments of the engine's group and session-setting requests, filled by the group and
// setting actions.

#include <QString>
#include <QStringList>

struct GroupNewParam {
    QString name;
    QString ico;
    QString summary;
    int type = 1; // GroupType: 0, 1, 2, 3 or 100
    QStringList memberIds;
};

struct GroupUpdateParam {
    QString groupId;
    QString name;
    QString ico;
    QString summary;
    int type = 1;
};

struct SessionSettingParam {
    QString contactId;
    int sessionType = 0; // IMSessionType: 0, 10001, 20001, 20002 or 30001
    bool noDisturb = false;
};

// Kept with a member addition or removal until its answer comes.
struct GroupMembersContext {
    QString groupId;
    QStringList memberIds;
};

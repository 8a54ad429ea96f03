#pragma once
// The user's self-built contact groups kept on the server, as the organisation store and the
// group actions exchange them, and the web applications of the application list.

#include <QList>
#include <QMetaType>
#include <QString>

struct MyGroupMemberInfo {
    QString id; // the member's user id
    QString nickName;
    QString ico;
    int status = 0;
};
Q_DECLARE_METATYPE(MyGroupMemberInfo)

struct MyGroupInfo {
    QList<MyGroupMemberInfo> members; // empty in every record the store or the replies produce
    QString id;
    QString compId;
    QString createId;
    QString name;
    qint64 lastUpdate = 0;
    qint64 createDate = 0;
    bool isDelete = false;
    int version = -1;
};
Q_DECLARE_METATYPE(MyGroupInfo)

// One web application in use.
struct AppInfo {
    QString appId;
    QString name;
    QString ico;
    QString iconPath; // local icon file, or the default icon while none is there; not kept by the store
};

// The reply record of the application-list action; the store keeps its list.
struct ActGetAppInfoListRsp {
    bool isSucced = false;
    QString msg;
    QList<AppInfo> list;
};
Q_DECLARE_METATYPE(ActGetAppInfoListRsp)

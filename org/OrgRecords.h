#pragma once
// The organisation as the store, the synchronisation and the contacts hub exchange it: persons,
// departments, department memberships and manager relations, and one batch of a versioned
// synchronisation. The company record is login's CompanyInfo.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMultiHash>
#include <QString>

#include "login/UserRecords.h"

struct PersonInfo {
    QString id;
    QString simpleId;
    QString loginName;
    QString managerId;
    int managerLoaded = 0; // 1 once a store read looked the manager up, found or not
    QString name;
    QString firstName;
    QString lastName;
    QString jobNum;
    int sex = 2; // 1 female, 2 male
    QDateTime birthday;
    QString homeAddr;
    QString email;
    QString fEmail;
    QDateTime hireDate; // written by the synchronisation only; no read returns it
    QDateTime terminationDate;
    QString weixin;
    QString qq;
    QString areaId;
    QString telephone;
    QString cellphone;
    QString job;
    QString summary;
    QString signature;
    QString userIcon;      // URL of the head image
    QString headImagePath; // cached head image or a built-in default
    int status = 0;
    QDateTime createDate;
    QDateTime updateDate;
    int version = 0;
    bool isInstallMobile = false;
    bool isDelete = false;
};
Q_DECLARE_METATYPE(PersonInfo)

struct DeptInfo {
    QString id;
    int type = 1;
    QString parentId;
    QString name;
    QString address;
    QString telephone;
    QString fax;
    QString website;
    QString summary;
    QDateTime createDate;
    QDateTime updateDate;
    QString ico;
    int version = 0;
    bool isDelete = false;
    bool isOpen = false; // expanded in the organisation tree
};
Q_DECLARE_METATYPE(DeptInfo)

struct DeptMemInfo {
    QString userId;
    QString deptId;
    bool isMain = false;
    bool isDelete = false;
    int version = -1; // not stored
};
Q_DECLARE_METATYPE(DeptMemInfo)

struct UserRelInfo {
    QString id;        // the subordinate
    QString managerId; // the subordinate's manager
    bool isDelete = false;
    int type = 1;
    int version = -1;
};

// Memberships keyed by user id, one entry per membership.
using DeptMemHash = QMultiHash<QString, DeptMemInfo>;

struct OrgSyncData {
    int personVersion = -1;
    int userRelVersion = -1;
    int deptVersion = -1;
    int deptMemVersion = -1;
    QList<PersonInfo> persons;
    QList<UserRelInfo> userRels;
    QList<DeptInfo> depts;
    DeptMemHash deptMems;
};

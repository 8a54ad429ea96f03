#pragma once
// Which authorities exist and who holds them: five GETs of the task API with the common
// parameters, each reporting one record.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "api/ActBase.h"
#include "api/JsonReply.h"

struct AuthorityRecord {
    QString uuid;
    QString name;
    QString summary;
    QString model;
    int order_num = 0;
    int code = 0;
    bool checked = false;
};

struct AuthorityGroupItem {
    QString uuid;
    int code = 0;
    QString name;
    QString summary;
    QString model;
    int checked = 0;
    QString model_name;
    int order_num = 0;
};

struct AuthorityGroup {
    QString model;
    QString model_name;
    QList<AuthorityGroupItem> list;
};

struct ActAuthUserAuthRsp {
    ActRspHeader header;
    QList<AuthorityRecord> list;
};
struct ActAuthIdListRsp {
    ActRspHeader header;
    QStringList list;
};
// Distinct types, so each signal's argument is a registered type of its own name.
struct ActAuthUserListRsp : ActAuthIdListRsp {};
struct ActAuthGrantToMeRsp : ActAuthIdListRsp {};
struct ActAuthDocManagerListRsp : ActAuthIdListRsp {};
struct ActGetAllAuthorGroupRsp {
    bool isSucced = false;
    QString msg;
    QList<AuthorityGroup> list;
};
Q_DECLARE_METATYPE(ActAuthUserAuthRsp)
Q_DECLARE_METATYPE(ActAuthUserListRsp)
Q_DECLARE_METATYPE(ActAuthGrantToMeRsp)
Q_DECLARE_METATYPE(ActAuthDocManagerListRsp)
Q_DECLARE_METATYPE(ActGetAllAuthorGroupRsp)

class ActAuthUserAuth : public ActBase {
    Q_OBJECT
public:
    void setUserId(const QString& userId);
signals:
    void sigGetHttpResult(ActAuthUserAuthRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_userId;
};

class ActAuthUserList : public ActBase {
    Q_OBJECT
public:
    void setAuthorityName(const QString& name);
signals:
    void sigGetHttpRes(ActAuthUserListRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_authorityName;
};

class ActAuthGrantToMe : public ActBase {
    Q_OBJECT
signals:
    void sigGetHttpResult(ActAuthGrantToMeRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;
};

class ActAuthDocManagerList : public ActBase {
    Q_OBJECT
signals:
    void sigGetHttpResult(ActAuthDocManagerListRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;
};

class ActGetAllAuthorGroup : public ActBase {
    Q_OBJECT
signals:
    void sigGetHttpResult(ActGetAllAuthorGroupRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;
};

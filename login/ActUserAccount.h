#pragma once
// Changes of the signed-in user's own account: profile, password and login name.

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include "api/ActBase.h"
#include "login/UserRecords.h"

class PersonStore;

struct ActUserUpdateInfo {
    QString nickName;
    QDateTime birthday;
    int sex = 0;
    QString areaId;
    QString homeAddress;
    QString signature;
    QString phone;
    QString summary;
};

struct ActUserUpdateRsp {
    bool isSucced = false;
    QString msg;
};
struct ActUserSetPswdRsp {
    bool isSucced = false;
    QString msg;
};
Q_DECLARE_METATYPE(ActUserUpdateRsp)
Q_DECLARE_METATYPE(ActUserSetPswdRsp)

class ActUserUpdate : public ActBase {
    Q_OBJECT
public:
    // A successful change is written into `people` too; it outlives the action.
    ActUserUpdate(const ActUserUpdateInfo& info, PersonStore& people) : m_info(info), m_people(people) {}
signals:
    void sigGetHttpResult(ActUserUpdateRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    ActUserUpdateInfo m_info;
    PersonStore& m_people;
};

class ActUserSetPswd : public ActBase {
    Q_OBJECT
public:
    ActUserSetPswd(const QString& oldPassword, const QString& newPassword)
        : m_old(oldPassword), m_new(newPassword) {}
signals:
    void sigGetHttpResult(ActUserSetPswdRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_old;
    QString m_new;
};

class ActModifyLoginName : public ActBase {
    Q_OBJECT
public:
    ActModifyLoginName() = default;
    // False, and nothing sent, when either text is empty.
    bool start(const QString& password, const QString& loginName);
signals:
    void sigGetHttpResult(bool isSucced, QString msg);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_password;
    QString m_loginName;
};

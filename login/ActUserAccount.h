#pragma once
// Changes of the signed-in user's own account: profile, password and login name.

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>

#include "api/ActBase.h"
#include "login/UserRecords.h"

// One person of the organisation store. The store installs these at start-up; while they are
// empty a profile change writes nothing locally.
struct OrgPersonHooks {
    std::function<bool(const QString& userId, UserInfo& person)> getPerson;
    std::function<bool(const UserInfo& person)> updatePerson;
    QStringList emptyHooks() const; // the members nobody filled
    static OrgPersonHooks& instance();
};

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
    ActUserUpdate() = default;
    explicit ActUserUpdate(const ActUserUpdateInfo& info) : m_info(info) {}
    void setUserInfo(const ActUserUpdateInfo& info) { m_info = info; }
signals:
    void sigGetHttpResult(ActUserUpdateRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    ActUserUpdateInfo m_info;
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

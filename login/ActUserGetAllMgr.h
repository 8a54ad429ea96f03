#pragma once
// The chain of superiors of one user (manager, the manager's manager, ...) as a map from user
// id to name, from the contacts kept in memory, from the server, or from both.

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>

#include "api/ActBase.h"

// One person as the contacts hub knows it.
struct ContactPerson {
    QString id;
    QString name;
    QString managerId;
};

// The contacts hub installs its lookup here; while it is empty every user is unknown locally.
struct ContactLookupHooks {
    std::function<bool(const QString& userId, ContactPerson& person)> findUser;
    QStringList emptyHooks() const; // the members nobody filled
    static ContactLookupHooks& instance();
};

struct ActUserGetAllMgrRsp {
    bool isSucced = false;
    QString msg;
    QMap<QString, QString> managers;
};
Q_DECLARE_METATYPE(ActUserGetAllMgrRsp)

class ActUserGetAllMgr : public ActBase {
    Q_OBJECT
public:
    ActUserGetAllMgr() = default;
    void start(const QString& userId, int mode);
    void GetDataFromLocal();
    void parseReply(ActUserGetAllMgrRsp& rsp) const;
signals:
    void sigGetHttpResult(ActUserGetAllMgrRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_userId;
    int m_mode = 1;
};

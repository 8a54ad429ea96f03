#pragma once
// The chain of superiors of one user (manager, the manager's manager, ...) as a map from user
// id to name, from the contacts kept in memory, from the server, or from both.

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "api/ActBase.h"
#include "login/ContactPersons.h"

struct ActUserGetAllMgrRsp {
    bool isSucced = false;
    QString msg;
    QMap<QString, QString> managers;
};
Q_DECLARE_METATYPE(ActUserGetAllMgrRsp)

class ActUserGetAllMgr : public ActBase {
    Q_OBJECT
public:
    // `people` outlives the action.
    explicit ActUserGetAllMgr(ContactPersons& people) : m_people(people) {}
    void start(const QString& userId, int mode);
    void GetDataFromLocal();
    void parseReply(ActUserGetAllMgrRsp& rsp) const;
signals:
    void sigGetHttpResult(ActUserGetAllMgrRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    ContactPersons& m_people;
    QString m_userId;
    int m_mode = 1;
};

#pragma once
// Changes an external mail contact on the server; once accepted it is written into the contact
// store, then reported.

#include "api/ActBase.h"

#include <QString>

class UserStoreSource;

class ActInBoxContactUpDate : public ActBase {
    Q_OBJECT
public:
    // The changed contact goes into the contact store of `stores`, which outlive it.
    explicit ActInBoxContactUpDate(UserStoreSource& stores) : m_stores(stores) {}
    // False, nothing kept, for an empty uuid or address.
    bool setReq(const QString& uuid, const QString& address, const QString& tel, const QString& nickName);

signals:
    void sigGetHttpResult(bool ok, QString msg, QString uuid);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
    QString m_uuid;
    QString m_address;
    QString m_tel;
    QString m_nickName;
};

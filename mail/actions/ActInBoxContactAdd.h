#pragma once
// Creates an external mail contact on the server; once accepted it is written into the contact
// store, then reported.

#include "api/ActBase.h"

#include <QString>

class UserStoreSource;

class ActInBoxContactAdd : public ActBase {
    Q_OBJECT
public:
    // The new contact goes into the contact store of `stores`, which outlive it.
    explicit ActInBoxContactAdd(UserStoreSource& stores) : m_stores(stores) {}
    // False, nothing kept, for an empty address.
    bool setReq(const QString& address, const QString& tel, const QString& nickName);

signals:
    // ok, the server's message, the new contact's uuid, the address sent.
    void sigGetHttpResult(bool ok, QString msg, QString uuid, QString address);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
    QString m_address;
    QString m_tel;
    QString m_nickName;
};

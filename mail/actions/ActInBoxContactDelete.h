#pragma once
// Deletes an external mail contact on the server; once accepted the store keeps it as a deleted
// row, then it is reported.

#include "api/ActBase.h"

#include <QString>

class UserStoreSource;

class ActInBoxContactDelete : public ActBase {
    Q_OBJECT
public:
    // The deleted row goes into the contact store of `stores`, which outlive it.
    explicit ActInBoxContactDelete(UserStoreSource& stores) : m_stores(stores) {}
    // False, nothing kept, for an empty uuid.
    bool setReq(const QString& uuid);

signals:
    void sigGetHttpResult(bool ok, QString msg, QString uuid);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
    QString m_uuid;
};

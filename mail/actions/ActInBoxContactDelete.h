#pragma once
// Deletes an external mail contact on the server; once accepted the store keeps it as a deleted
// row, then it is reported.

#include "api/ActBase.h"

#include <QString>

class ActInBoxContactDelete : public ActBase {
    Q_OBJECT
public:
    ActInBoxContactDelete() = default;
    // False, nothing kept, for an empty uuid.
    bool setReq(const QString& uuid);

signals:
    void sigGetHttpResult(bool ok, QString msg, QString uuid);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_uuid;
};

#pragma once
// Shared part of the application-message calls: one form post with the application session
// type, and a reply whose text may end at a NUL and whose records leave out the types only this
// client writes. No retry.

#include "api/ActBase.h"
#include "api/MyHttp.h"
#include "im/actions/ImActionRecords.h"

#include <QList>
#include <QString>

class ActImSyncOaBase : public ActBase {
    Q_OBJECT
protected:
    explicit ActImSyncOaBase(const char* className);

    // Common parameters, then `own`, then the session and device types.
    void postOaForm(const QString& url, const ParamList& own);
    // Reads the finished call; logs the outcome. A network failure sets msg only; nextVersion
    // (when asked for) is 0 without the key.
    void readOaReply(bool& success, QString& msg, QList<ActRecordInfo>& records, qint64* nextVersion) const;

private:
    const char* m_className;
};

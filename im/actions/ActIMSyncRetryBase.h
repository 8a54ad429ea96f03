#pragma once
// Shared part of the message sync calls that repeat a failed attempt: the request is kept and
// sent again at once on the next turn of the event loop, up to the retry limit (3: four
// attempts). Only a success or the last failure is delivered, once per start.

#include "api/ActBase.h"
#include "api/ImRecords.h"
#include "api/MyHttp.h"

#include <QJsonObject>
#include <QString>

class ActIMSyncRetryBase : public ActBase {
    Q_OBJECT
public:
    // Ignored while busy.
    void setRetryTimes(int times);

public slots:
    void reTry();

protected:
    explicit ActIMSyncRetryBase(const char* className);

    // Common parameters, then `own`; kept for the retries.
    void sendForm(const QString& url, const ParamList& own);
    // The reply as an object and its envelope; records are read only when it returns true.
    bool readEnvelope(const QString& failText, QString& msg, QJsonObject& reply) const;
    void logOutcome(bool success, const QString& msg) const;
    // The messages of "result", in order, without the types only this client writes.
    static QList<ActRecordInfo> readRecords(const QJsonObject& reply, bool group);
    // "next_version" as a decimal text; -1 without the key.
    static qint64 readNextVersion(const QJsonObject& reply);
    // True: deliver now. False: a retry is queued and nothing is delivered.
    bool deliverNow(bool success);
    // True when the reply of a cancelled action is to be dropped.
    bool dropCancelled();

    const char* m_className;

private:
    int m_retryLimit = 3;
    int m_retryCount = 0;
    QString m_lastUrl;
    ParamList m_lastForm;
    bool m_deleteWhenDelivered = false;
};

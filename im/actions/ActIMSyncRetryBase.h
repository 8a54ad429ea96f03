#pragma once
// Shared part of the message sync calls that repeat a failed attempt: the request is kept and
// sent again at once on the next turn of the event loop, up to the retry limit (3: four
// attempts). Only a success or the last failure is delivered, once per start.

#include "api/ActBase.h"
#include "api/JsonReply.h"
#include "api/MyHttp.h"
#include "app/ImRecords.h"
#include "im/actions/ImActionRecords.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

class ActIMSyncRetryBase : public ActBase {
    Q_OBJECT
public:
    // Ignored while busy.
    void setRetryTimes(int times);
    // The messages of "result", in order, without the types only this client writes.
    static QList<ActRecordInfo> readRecords(const QJsonObject& reply, bool group);
    // An unpaged reply the general way (the duplicate-key check, the JSON document, the message
    // parsers): false for a failed or unreadable one, with its message in `msg`.
    static bool readReply(const QByteArray& bytes, bool group, const QString& failText, QString& msg,
                          QList<ActRecordInfo>& records);

public slots:
    void reTry();

protected:
    explicit ActIMSyncRetryBase(const char* className);

    // Common parameters, then `own`; kept for the retries.
    void sendForm(const QString& url, const ParamList& own);
    // The reply as an object and its envelope; records are read only when it returns true.
    bool readEnvelope(const QString& failText, QString& msg, QJsonObject& reply) const;
    void logOutcome(bool success, const QString& msg) const;
    // "next_version" as a decimal text; -1 without the key.
    static qint64 readNextVersion(const QJsonObject& reply);
    // True: deliver now. False: a retry is queued and nothing is delivered.
    bool deliverNow(bool success);
    // True when the reply of a cancelled action is to be dropped.
    bool dropCancelled();

    // An unpaged sync reply can hold tens of thousands of messages: its reading would hold up
    // the main thread, so the global pool reads it. `deliver` then runs on the main thread with
    // the outcome, unless the action is gone, was cancelled meanwhile, or retries. The action
    // stays busy until then, so a start in between is the caller's "once more".
    using AllMsgDeliver =
        std::function<void(bool success, const QString& msg, const QList<ActRecordInfo>& records)>;
    void readAllMsgInPool(const QString& failText, bool group, AllMsgDeliver deliver);

    // A between-versions page of one conversation; idField is the form name of its id.
    void sendBetweenVersions(const QString& url, const QString& idField, const ActIMSyncBetweenVerReq& req);
    // Reads a between-versions reply into a private or group page. True: deliver it now.
    template <typename Rsp>
    bool readBetweenVersions(const ActIMSyncBetweenVerReq& req, const QString& failText, bool group,
                             Rsp& rsp) {
        rsp.chatObjectId = req.chatObjectId;
        rsp.rightVersion = req.rightVersion;
        if (m_http.errorCode() != 0) {
            rsp.msg = networkFailureText();
        } else {
            QJsonObject reply;
            rsp.success = readEnvelope(failText, rsp.msg, reply);
            if (rsp.success) {
                rsp.records = readRecords(reply, group);
                rsp.nextVersion = readNextVersion(reply);
            }
        }
        logOutcome(rsp.success, rsp.msg);
        return deliverNow(rsp.success);
    }

    const char* m_className;

private:
    int m_retryLimit = 3;
    int m_retryCount = 0;
    QString m_lastUrl;
    ParamList m_lastForm;
    bool m_deleteWhenDelivered = false;
};

#pragma once
// A short text message sent to several mobile numbers on behalf of the signed-in user, with
// the reason for each number that failed. Reads the reply envelope itself.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "api/ActBase.h"

struct ActMsgSendToMobileErrorInfo {
    QString mobile;
    QString msg;
};
Q_DECLARE_METATYPE(ActMsgSendToMobileErrorInfo)

class ActMsgSendToMobile : public ActBase {
    Q_OBJECT
public:
    ActMsgSendToMobile() = default;
    // False, and nothing sent, for an empty list or an empty content.
    bool start(const QStringList& mobiles, const QString& content);

    // The fixed text for a known failure code of one number, else `ownMsg`.
    static QString failureText(int code, const QString& ownMsg);
    void parseReply(bool& ok, QString& msg, QList<ActMsgSendToMobileErrorInfo>& errors) const;

signals:
    void sigGetHttpResult(bool isSuccess, QString msg, QList<ActMsgSendToMobileErrorInfo> errorList);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QStringList m_mobiles;
    QString m_content;
};

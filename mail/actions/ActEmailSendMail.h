#pragma once
// Sends one mail with its files as one streamed multipart POST. A body that cannot be built
// (an empty file, files too large, an unreadable file) is refused by startSend at once;
// otherwise the result comes once, by sigGetHttpResult, unless the send is cancelled.

#include "api/ActBase.h"
#include "mail/actions/MailActionRecords.h"

#include <QString>

class HttpPostBuffer;

class ActEmailSendMail : public ActBase {
    Q_OBJECT
public:
    ActEmailSendMail();
    ~ActEmailSendMail() override;

    // 0 when the request started; else the body's error code (HttpPostBuffer::Error), and
    // nothing is sent or reported.
    int startSend(const ActEMailSendMailReq& req);
    QString getUuid() const { return m_uuid; }

    // The result of a reply body: "result" 0 is success, a missing one is failure.
    static void parseReply(const QByteArray& reply, ActEMailSendMailRsp& rsp);

signals:
    void sigGetHttpResult(ActEMailSendMailRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_uuid;
    HttpPostBuffer* m_body = nullptr;
};

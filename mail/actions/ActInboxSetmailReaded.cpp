#include "mail/actions/ActInboxSetmailReaded.h"

#include "mail/actions/MailActionSupport.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"

void ActInboxSetmailReaded::startRead(const QStringList& mailIds) {
    m_mailIds = mailIds;
    start();
}

bool ActInboxSetmailReaded::startAsync() {
    ParamList params;
    appendCommonParams(params);
    QString url;
    if (m_mailIds.isEmpty()) {
        url = apiUrls().inboxReadBatch;
        params.append({QStringLiteral("mail_type"), QStringLiteral("receive")});
    } else {
        url = apiUrls().inboxRead;
        params.append({QStringLiteral("mail_id"), mailIdArray(m_mailIds)});
    }
    m_http.setContentType(kMailFormContentType);
    m_http.postForm(url, params);
    return true;
}

void ActInboxSetmailReaded::handleResult() {
    // The answer is only logged.
    mailRequestEnded("ActInboxSetmailReaded", m_cancelled, m_http);
}

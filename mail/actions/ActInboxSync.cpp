#include "mail/actions/ActInboxSync.h"

#include "mail/actions/MailActionSupport.h"
#include "mail/storage/DBInbox.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "storage/UserStoreSource.h"

ActInboxSync::ActInboxSync(UserStoreSource& stores) : m_stores(stores) { setTimeout(mailTimeoutMs()); }

void ActInboxSync::setCallback(Callback callback, void* context) {
    m_callback = callback;
    m_context = context;
}

bool ActInboxSync::startAsync() {
    const int maxVersion = m_stores.inboxDb()->getMaxVersion();
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("client_version"), QString::number(maxVersion)});
    params.append({QStringLiteral("limit"), QStringLiteral("50")});
    qvLog(LogName::Info)->print(3, "[Action] ActInboxSync startAsync maxVersion = %d", maxVersion);
    m_http.getForm(apiUrls().inboxMailSync, params);
    return true;
}

void ActInboxSync::handleResult() {
    if (!mailRequestEnded("ActInBoxSync", m_cancelled, m_http))
        return;
    if (m_callback)
        m_callback(m_replyData, m_context);
}

#include "mail/actions/ActInBoxContactDelete.h"

#include "mail/actions/MailActionSupport.h"
#include "mail/actions/MailContactReply.h"
#include "mail/storage/DbInBoxContact.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "storage/UserStoreSource.h"

bool ActInBoxContactDelete::setReq(const QString& uuid) {
    if (!isPathSegmentId(uuid))
        return false;
    m_uuid = uuid;
    return true;
}

bool ActInBoxContactDelete::startAsync() {
    if (!isPathSegmentId(m_uuid))
        return false;
    ParamList params;
    appendCommonParams(params);
    m_http.deleteForm(apiUrls().inboxDelContact + pathSegment(m_uuid) + QStringLiteral(".json"), params);
    return true;
}

void ActInBoxContactDelete::handleResult() {
    if (!mailRequestEnded("ActInBoxContactDelete", m_cancelled, m_http))
        return;
    const MailContactReply r = MailContactReply::parse(m_replyData);
    // Kept as a deleted row, hidden from every read.
    if (r.ok)
        m_stores.inboxContactDb()->saveContact(m_uuid, QString(), QString(), QString(), 0, 1);
    emit sigGetHttpResult(r.ok, r.msg, m_uuid);
}

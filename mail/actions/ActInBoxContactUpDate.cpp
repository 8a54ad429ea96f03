#include "mail/actions/ActInBoxContactUpDate.h"

#include "mail/actions/MailActionSupport.h"
#include "mail/actions/MailContactReply.h"
#include "mail/storage/DbInBoxContact.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "storage/UserStoreSource.h"

bool ActInBoxContactUpDate::setReq(const QString& uuid, const QString& address, const QString& tel,
                                   const QString& nickName) {
    if (!isPathSegmentId(uuid) || address.isEmpty())
        return false;
    m_uuid = uuid;
    m_address = address;
    m_tel = tel;
    m_nickName = nickName;
    return true;
}

bool ActInBoxContactUpDate::startAsync() {
    if (!isPathSegmentId(m_uuid) || m_address.isEmpty())
        return false;
    m_http.setContentType(kMailFormContentType);
    m_http.postForm(apiUrls().inboxUpdateContact + pathSegment(m_uuid) + QStringLiteral(".json"),
                    mailContactFields(m_address, m_tel, m_nickName));
    return true;
}

void ActInBoxContactUpDate::handleResult() {
    if (!mailRequestEnded("ActInBoxContactUpDate", m_cancelled, m_http))
        return;
    const MailContactReply r = MailContactReply::parse(m_replyData);
    if (r.ok)
        m_stores.inboxContactDb()->saveContact(m_uuid, m_address, m_tel, m_nickName, r.version, 0);
    emit sigGetHttpResult(r.ok, r.msg, m_uuid);
}

#include "mail/actions/ActInBoxContactAdd.h"

#include "mail/actions/MailActionSupport.h"
#include "mail/actions/MailContactReply.h"
#include "mail/storage/DbInBoxContact.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "storage/UserStoreSource.h"

bool ActInBoxContactAdd::setReq(const QString& address, const QString& tel, const QString& nickName) {
    if (address.isEmpty())
        return false;
    m_address = address;
    m_tel = tel;
    m_nickName = nickName;
    return true;
}

bool ActInBoxContactAdd::startAsync() {
    if (m_address.isEmpty())
        return false;
    m_http.setContentType(kMailFormContentType);
    m_http.postForm(apiUrls().inboxAddContact, mailContactFields(m_address, m_tel, m_nickName));
    return true;
}

void ActInBoxContactAdd::handleResult() {
    if (!mailRequestEnded("ActInBoxContactAdd", m_cancelled, m_http))
        return;
    const MailContactReply r = MailContactReply::parse(m_replyData);
    // Stored before the signal: a receiver reloading the address book already sees it. A
    // contact the server gave no id cannot be stored; the next contact list brings it.
    if (r.ok && !r.uuid.isEmpty())
        m_stores.inboxContactDb()->saveContact(r.uuid, m_address, m_tel, m_nickName, r.version, 0);
    emit sigGetHttpResult(r.ok, r.msg, r.uuid, m_address);
}

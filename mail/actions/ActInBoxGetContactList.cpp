#include "mail/actions/ActInBoxGetContactList.h"

#include "mail/actions/MailActionSupport.h"
#include "mail/storage/DbInBoxContact.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "storage/UserStoreSource.h"

#include <QJsonArray>

void ActInBoxGetContactList::setCallback(Callback callback, void* context) {
    m_callback = callback;
    m_context = context;
}

bool ActInBoxGetContactList::startAsync() {
    const int version = m_stores.inboxContactDb()->getMaxVersion();
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("version"), QString::number(version)});
    params.append({QStringLiteral("limit"), QStringLiteral("50")});
    qvLog(LogName::Info)->print(3, "[Action] ActInBoxGetContactList startAsync maxVersion = %d", version);
    m_http.getForm(apiUrls().inboxContactList, params);
    return true;
}

ActInBoxGetContactListRsp ActInBoxGetContactList::parseReply(const QByteArray& reply) {
    using namespace JsonValue;
    const QJsonObject o = replyObject(reply);
    ActInBoxGetContactListRsp rsp;
    rsp.result = JsonReply::resultCode(o);
    rsp.msg = text(at(o, "msg"));
    for (const QJsonValue& v : at(o, "list").toArray()) {
        const QJsonObject c = v.toObject();
        InBoxContactInfo contact;
        contact.uuid = text(at(c, "uuid"));
        contact.address = text(at(c, "address"));
        contact.tel = text(at(c, "tel"));
        contact.nickName = text(at(c, "nick_name"));
        contact.version = wholeNumber(at(c, "version"));
        contact.status = wholeNumber(at(c, "status"));
        rsp.list << contact;
    }
    return rsp;
}

void ActInBoxGetContactList::handleResult() {
    if (!mailRequestEnded("ActInBoxGetContactList", m_cancelled, m_http))
        return;
    const ActInBoxGetContactListRsp rsp = parseReply(m_replyData);
    if (m_callback)
        m_callback(rsp, m_context);
}

#include "mail/actions/ActInboxGetDetailById.h"

#include "mail/actions/MailActionSupport.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DbInBoxContact.h"

#include "api/ApiUrls.h"
#include "api/JsonInbox.h"
#include "api/JsonValues.h"
#include "app/DirectoryLookup.h"
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "storage/UserStoreSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The person behind an address: a colleague when the address is of the service's own domain,
// else an external contact; both empty when nobody is known.
void personOf(DirectoryLookup* directory, DbInBoxContact* contacts, const QString& address, QString& uuid,
              QString& nickName) {
    if (directory && address.endsWith(ActInboxGetDetailById::ownMailSuffix())) {
        if (directory->findUserByMail(address, &uuid, &nickName))
            return;
    }
    // Without the stores (a reply read outside a signed-in program) nobody external is known.
    if (!contacts)
        return;
    const InBoxContactInfo contact = contacts->getContactByAddress(address);
    if (!contact.uuid.isEmpty()) {
        uuid = contact.uuid;
        nickName = contact.nickName;
    }
}

} // namespace

QString ActInboxGetDetailById::ownMailSuffix() {
    return QLatin1Char('@') +
           InstallSettings::text(QStringLiteral("server/mailDomain"), QStringLiteral("quorvane.com"));
}

bool ActInboxGetDetailById::getDetail(const QString& mailId) {
    qvLog(LogName::Info)->print(3, "[Action] ActInboxGetDetailById id=%s", mailId.toUtf8().constData());
    if (!isPathSegmentId(mailId))
        return false;
    m_mailId = mailId;
    InboxMailInfo stored;
    if (m_stores.inboxDb()->getMailById(mailId, stored)) {
        emit sigGetHttpResult(mailToJson(stored, m_directory, m_stores.inboxContactDb()));
        if (m_autoDelete)
            deleteLater();
        return true;
    }
    start();
    return true;
}

bool ActInboxGetDetailById::startAsync() {
    ParamList params;
    appendCommonParams(params);
    m_http.getForm(apiUrls().inboxDetail.arg(pathSegment(m_mailId)), params);
    return true;
}

InboxMailInfo ActInboxGetDetailById::parseReply(const QByteArray& reply) {
    using namespace JsonValue;
    InboxMailInfo m;
    const QJsonObject top = replyObject(reply);
    if (top.isEmpty() && !QJsonDocument::fromJson(reply).isObject())
        return m; // no JSON at all: the record stays as made
    // The detail's addresses come as the server wrote them.
    JsonInbox::parseMailContent(at(top, "mail").toObject(), m, false);
    return m;
}

QString ActInboxGetDetailById::mailToJson(const InboxMailInfo& mail, DirectoryLookup* directory,
                                          DbInBoxContact* externals) {
    QJsonArray contacts;
    for (const InboxContactInfo& c : mail.contacts) {
        QString uuid;
        QString nickName;
        personOf(directory, externals, c.contact, uuid, nickName);
        contacts.append(QJsonObject{{QStringLiteral("contact"), c.contact},
                                    {QStringLiteral("type"), c.type},
                                    {QStringLiteral("status"), c.status},
                                    {QStringLiteral("uuid"), uuid},
                                    {QStringLiteral("nick_name"), nickName}});
    }
    QJsonArray files;
    for (const InboxFileInfo& f : mail.files)
        files.append(QJsonObject{{QStringLiteral("url"), f.url},
                                 {QStringLiteral("name"), f.name},
                                 {QStringLiteral("size"), double(f.size)},
                                 {QStringLiteral("uuid"), f.id}});
    const QJsonObject o{
        {QStringLiteral("uuid"), mail.id},
        {QStringLiteral("title"), mail.title},
        {QStringLiteral("content"), mail.content},
        {QStringLiteral("version"), mail.version},
        {QStringLiteral("unread"), mail.isRead ? QString() : QStringLiteral("unread")},
        {QStringLiteral("receive_date"),
         double(mail.receiveDate.isValid() ? mail.receiveDate.toMSecsSinceEpoch() : 0)},
        {QStringLiteral("contacts"), contacts},
        {QStringLiteral("files"), files},
    };
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void ActInboxGetDetailById::handleResult() {
    if (m_cancelled)
        return;
    if (m_http.errorCode() != 0) {
        qvLog(LogName::Info)
            ->print(3, "[Action] ActInboxGetDetailById httpFinished error=%d msg=%s", m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
        emit sigGetHttpResult(QString());
        return;
    }
    emit sigGetHttpResult(mailToJson(parseReply(m_replyData), m_directory, m_stores.inboxContactDb()));
}

// Feeds arbitrary bytes through the readers of the mail replies: the detail of a mail (and the
// detail text made from it), the external contact list, the status changes, the contact
// changes and the send result. Raw bytes seldom form JSON, so the bytes also drive a small
// builder of replies made of the keys these readers use. A reader must never report success
// for a reply that does not say so, and the detail text must carry every address and file.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "mail/actions/ActEmailSendMail.h"
#include "mail/actions/ActInBoxDelById.h"
#include "mail/actions/ActInBoxGetContactList.h"
#include "mail/actions/ActInBoxStatusChange.h"
#include "mail/actions/ActInboxGetDetailById.h"
#include "mail/actions/MailContactReply.h"

namespace {

const char* const kMailKeys[] = {
    "result", "msg",   "mail",    "list",    "contact", "contacts",     "files",
    "uuid",   "title", "content", "version", "status",  "receive_date", "name",
    "url",    "size",  "type",    "address", "tel",     "nick_name",    "update_error_mail"};

class MailReplyBuilder {
public:
    MailReplyBuilder(const uint8_t* d, size_t n) : m_d(d), m_n(n) {}

    QJsonObject object(int depth) {
        QJsonObject o;
        if (next() & 1)
            o.insert(QStringLiteral("result"), int(int8_t(next())) % 2);
        for (int n = next() % 7; n > 0 && m_i < m_n; --n)
            o.insert(QLatin1String(kMailKeys[next() % (sizeof kMailKeys / sizeof kMailKeys[0])]),
                     value(depth));
        return o;
    }

private:
    uint8_t next() { return m_i < m_n ? m_d[m_i++] : 0; }

    QJsonValue value(int depth) {
        switch (next() % 8) {
        case 0:
            return QJsonValue(QJsonValue::Null);
        case 1:
            return QJsonValue(int(int8_t(next())));
        case 2:
            return QJsonValue(double(uint32_t(next()) << 24) * 4e9 + 0.25);
        case 3: {
            QString s;
            for (int n = next() % 6; n > 0; --n)
                s += QChar(ushort(next() | (next() & 0x80 ? next() << 8 : 0)));
            return s;
        }
        case 4:
        case 5:
            if (depth > 0) {
                QJsonArray a;
                for (int n = next() % 5; n > 0 && m_i < m_n; --n)
                    a.append(next() & 1 ? QJsonValue(object(depth - 1)) : value(depth - 1));
                return a;
            }
            return QJsonValue(true);
        default:
            return depth > 0 ? QJsonValue(object(depth - 1)) : QJsonValue(QStringLiteral("x"));
        }
    }

    const uint8_t* m_d;
    size_t m_n;
    size_t m_i = 0;
};

void mustHold(bool ok) {
    if (!ok)
        __builtin_trap();
}

void readMailReplies(const QByteArray& bytes) {
    // Success only where the reply says "result" 0.
    const bool saysOk = JsonReply::resultCode(JsonValue::replyObject(bytes)) == 0;

    const InboxMailInfo mail = ActInboxGetDetailById::parseReply(bytes);
    const QJsonObject text =
        QJsonDocument::fromJson(ActInboxGetDetailById::mailToJson(mail, nullptr, nullptr).toUtf8()).object();
    mustHold(text.value(QStringLiteral("contacts")).toArray().size() == mail.contacts.size());
    mustHold(text.value(QStringLiteral("files")).toArray().size() == mail.files.size());

    const ActInBoxGetContactListRsp list = ActInBoxGetContactList::parseReply(bytes);
    mustHold((list.result == 0) == saysOk);
    mustHold(list.list.size() <=
             JsonValue::replyObject(bytes).value(QStringLiteral("list")).toArray().size());

    const ActInBoxDelById::Result del = ActInBoxDelById::parseReply(bytes);
    mustHold(del.ok == saysOk);
    bool ok = false;
    QString msg;
    ActInBoxStatusChange::parseReply(bytes, ok, msg);
    mustHold(ok == saysOk);
    mustHold(MailContactReply::parse(bytes).ok == saysOk);
    ActEMailSendMailRsp sent;
    ActEmailSendMail::parseReply(bytes, sent);
    mustHold(sent.isSucced == saysOk);
}

// The bytes as the body of a mail's detail (the corpus's long hostile bodies among them): the
// readers take it as any reply, and the body comes back whole in the mail and in its text.
void readAsMailBody(const QByteArray& bytes) {
    const QString body = QString::fromUtf8(bytes);
    const QJsonObject mail{{QStringLiteral("uuid"), QStringLiteral("m-1")},
                           {QStringLiteral("title"), QStringLiteral("t")},
                           {QStringLiteral("version"), 1},
                           {QStringLiteral("content"), body}};
    const QByteArray reply =
        QJsonDocument(QJsonObject{{QStringLiteral("result"), 0}, {QStringLiteral("mail"), mail}})
            .toJson(QJsonDocument::Compact);
    readMailReplies(reply);
    const InboxMailInfo read = ActInboxGetDetailById::parseReply(reply);
    mustHold(read.content == body);
    const QJsonObject text =
        QJsonDocument::fromJson(ActInboxGetDetailById::mailToJson(read, nullptr, nullptr).toUtf8()).object();
    mustHold(text.value(QStringLiteral("content")).toString() == body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readMailReplies(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    readAsMailBody(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    MailReplyBuilder builder(data, size);
    readMailReplies(QJsonDocument(builder.object(3)).toJson(QJsonDocument::Compact));
    return 0;
}

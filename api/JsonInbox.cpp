/*
 * Reads an inbox mail from a server object. parseMail() checks owner and id first and calls
 * parseMailContent() only then, so a refused object leaves the caller's record untouched;
 * afterwards it adds the sent, read and delete state, which the content reader leaves alone.
 */
#include "api/JsonInbox.h"

#include <QJsonArray>

#include "api/JsonValues.h"
#include "app/SessionValues.h"

using namespace JsonValue;

bool JsonInbox::parseMail(const QJsonObject& obj, InboxMailInfo& mail) const {
    if (obj.isEmpty())
        return false;
    // An owner-less mail is nobody's, also before anyone has signed in.
    const QString owner = text(at(obj, "user_id"));
    if (owner.isEmpty() || owner != getUserId())
        return false;
    // A mail without its id can be neither told apart nor deleted: it is no mail.
    if (text(at(obj, "uuid")).isEmpty())
        return false;
    parseMailContent(obj, mail, true);
    // Type 0 is a sent mail; other numbers count as not sent.
    mail.isSent = wholeNumber(at(obj, "type")) == 0;
    mail.isRead = flag(at(obj, "is_read"));
    mail.deleteState = wholeNumber(at(obj, "is_delete"));
    return true;
}

void JsonInbox::parseMailContent(const QJsonObject& obj, InboxMailInfo& mail, bool trimAddresses) {
    mail.id = text(at(obj, "uuid"));
    mail.title = text(at(obj, "title"));
    mail.content = text(at(obj, "content"));
    mail.version = wholeNumber(at(obj, "version"));
    mail.isToEveryone = wholeNumber(at(obj, "status"));
    mail.receiveDate = instant(at(obj, "receive_date"));
    // Appends without clearing, so the record has to come in with empty lists. A missing or
    // non-array "files" gives no entries.
    for (const QJsonValue& v : at(obj, "files").toArray()) {
        const QJsonObject f = v.toObject();
        InboxFileInfo file;
        file.name = text(at(f, "name"));
        file.url = text(at(f, "url"));
        file.id = text(at(f, "uuid"));
        file.size = longNumber(at(f, "size"));
        mail.files.append(file);
    }
    for (const QJsonValue& v : at(obj, "contacts").toArray()) {
        const QJsonObject c = v.toObject();
        InboxContactInfo contact;
        contact.uuid = text(at(c, "uuid"));
        // Blanks around an address go only on request: " bob " becomes "bob" with trimAddresses
        // and stays as it is without.
        contact.contact = trimAddresses ? text(at(c, "contact")).trimmed() : text(at(c, "contact"));
        contact.type = text(at(c, "type"));
        contact.status = wholeNumber(at(c, "status"));
        mail.contacts.append(contact);
    }
}

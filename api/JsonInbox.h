#pragma once
// Parser of one synced mail. Mails of another user are not converted.

#include <QJsonObject>

#include "api/MailRecords.h"

class JsonInbox {
public:
    JsonInbox() = default;
    ~JsonInbox() = default;
    // False, record untouched, for an empty object, one without its "uuid" or a "user_id" other
    // than the signed-in user.
    bool parseMail(const QJsonObject& obj, InboxMailInfo& mail) const;
    // What a synced mail and a mail's detail share: id, texts, version, status, receive time, and
    // the files and addresses (appended; addresses trimmed when asked).
    static void parseMailContent(const QJsonObject& obj, InboxMailInfo& mail, bool trimAddresses);
};

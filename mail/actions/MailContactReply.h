#pragma once
// The reply of a contact change: its result, message and the "contact" object's uuid and version.

#include "api/JsonReply.h"
#include "api/JsonValues.h"

#include <QByteArray>
#include <QString>

struct MailContactReply {
    bool ok = false;
    QString msg;
    QString uuid;
    int version = 0;

    static MailContactReply parse(const QByteArray& reply) {
        using namespace JsonValue;
        const QJsonObject o = replyObject(reply);
        const QJsonObject contact = at(o, "contact").toObject();
        MailContactReply r;
        r.ok = JsonReply::resultCode(o) == 0;
        r.msg = text(at(o, "msg"));
        r.uuid = text(at(contact, "uuid"));
        r.version = wholeNumber(at(contact, "version"));
        return r;
    }
};

/*
 * Turns message API replies into ActRecordInfo. JsonImResult judges the envelope; the private and
 * group parsers read their own ids, let fillShared() read the keys both kinds have in common, and
 * set the session kind themselves, while parseOAMessage() reads everything on its own.
 */
#include "api/JsonImMessage.h"

#include "api/JsonValues.h"

using namespace JsonValue;

namespace {

void fillShared(const QJsonObject& o, ActRecordInfo& r) {
    r.recordType = wholeNumber(at(o, "message_type"));
    r.devType = wholeNumber(at(o, "device_type"));
    r.body = text(at(o, "message_content"));
    r.recordTime = longFromText(at(o, "create_time"));
    r.isReaded = wholeNumber(at(o, "message_readed")) == 1;
    // This flag and the next have no key in the reply; a message delivered by the server counts as
    // sent.
    r.isSendSucc = true;
    r.isSerial = true;
    r.version = longFromText(at(o, "version"));
    r.unreadNum = wholeNumber(at(o, "recver_unread_num"));
}
} // namespace

bool JsonImResult::parseSuccess(const QJsonObject& reply, const QString& failText, QString& msg) const {
    if (reply.isEmpty())
        return false;
    if (boolean(at(reply, "success"))) {
        msg = QStringLiteral("success");
        return true;
    }
    const QJsonValue r = at(reply, "result");
    // Only a text result serves as the message; a payload or a missing key gives failText.
    msg = r.isString() ? r.toString() : failText;
    return false;
}

bool JsonImMessage::parsePrivateMessage(const QJsonObject& obj, ActRecordInfo& r) const {
    if (obj.isEmpty())
        return false;
    r.id = text(at(obj, "message_id"));
    r.tempId = text(at(obj, "message_old_uuid"));
    r.chatObjectId = text(at(obj, "chat_object_id"));
    // With type 1 the chat object itself is the sender: chat object "7" and owner "3" give sender
    // "7", other types give "3".
    r.senderId =
        wholeNumber(at(obj, "chat_object_type")) == 1 ? r.chatObjectId : text(at(obj, "message_owner_id"));
    fillShared(obj, r);
    r.sessionType = USER_CHAT_WIDGET;
    return true;
}

bool JsonImMessage::parseGroupMessage(const QJsonObject& obj, ActRecordInfo& r) const {
    if (obj.isEmpty())
        return false;
    r.id = text(at(obj, "message_id"));
    r.tempId = text(at(obj, "message_old_uuid"));
    r.chatObjectId = text(at(obj, "group_id"));
    r.senderId = text(at(obj, "sender_id"));
    fillShared(obj, r);
    // Only group_type 100 makes a department chat; every other number makes a plain group.
    r.sessionType = wholeNumber(at(obj, "group_type")) == 100 ? DEPT_CHAT_WIDGET : GROUP_CHAT_WIDGET;
    return true;
}

void JsonImMessage::parseOAMessage(const QJsonObject& obj, ActRecordInfo& r) const {
    r.id = text(at(obj, "message_id"));
    r.devType = wholeNumber(at(obj, "device_type"));
    r.body = text(at(obj, "message_content"));
    r.version = longFromText(at(obj, "version"));
    r.recordTime = longFromText(at(obj, "create_time"));
    r.tempId = text(at(obj, "message_old_uuid"));
    // Any non-zero value counts as read here, but only 1 does in fillShared(): 2 is read here and
    // unread there.
    r.isReaded = wholeNumber(at(obj, "message_readed")) != 0;
    r.senderId = text(at(obj, "sender_id"));
    r.recordType = wholeNumber(at(obj, "message_type"));
    r.sessionType = wholeNumber(at(obj, "session_type"));
    r.chatObjectId = text(at(obj, "contact_id"));
    r.isSendSucc = true;
    r.isSerial = true;
}

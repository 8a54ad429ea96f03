#pragma once
// Replies of the message API: the {"success": bool, "result": text or payload} envelope and
// the synced private and group messages. Stateless; any thread.

#include <QJsonObject>
#include <QString>

#include "app/ImRecords.h"

class JsonImResult {
public:
    JsonImResult() = default;
    // False for an empty object (msg untouched); true with msg "success" when "success" is true.
    bool parseSuccess(const QJsonObject& reply, const QString& failText, QString& msg) const;
};

class JsonImMessage {
public:
    JsonImMessage() = default;
    // Every field is written when the object has keys, so earlier content does not survive.
    bool parsePrivateMessage(const QJsonObject& obj, ActRecordInfo& record) const;
    bool parseGroupMessage(const QJsonObject& obj, ActRecordInfo& record) const;
    // Application messages: every key is read, present or not, also from an empty object; the
    // unread count keeps its value.
    void parseOAMessage(const QJsonObject& obj, ActRecordInfo& record) const;
};

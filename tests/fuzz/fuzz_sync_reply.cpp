// The one-pass reader of message sync replies against the general way (duplicate-key check,
// JSON document, message parsers). Raw bytes are read as a whole reply and, because raw bytes
// seldom form JSON, also spliced into the values and keys of a well-formed reply. Whenever the
// one-pass reader takes a reply in, every record must equal the general way's; any difference
// aborts. Run under the address and undefined-behaviour checks: the reader walks outside input.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "im/actions/ActIMSyncRetryBase.h"
#include "im/actions/ImActionRecords.h"
#include "im/actions/SyncReplyReader.h"

namespace {

// The general way, which the sync takes for every reply the one-pass reader declines.
bool generalRead(const QByteArray& json, bool group, QList<ActRecordInfo>& out) {
    QString msg;
    return ActIMSyncRetryBase::readReply(json, group, QStringLiteral("failed"), msg, out);
}

bool sameText(const QString& a, const QString& b) { return a == b && a.isNull() == b.isNull(); }

bool same(const ActRecordInfo& a, const ActRecordInfo& b) {
    return sameText(a.id, b.id) && sameText(a.tempId, b.tempId) && sameText(a.chatObjectId, b.chatObjectId) &&
           sameText(a.senderId, b.senderId) && sameText(a.body, b.body) && a.recordType == b.recordType &&
           a.devType == b.devType && a.isReaded == b.isReaded && a.isSendSucc == b.isSendSucc &&
           a.isSerial == b.isSerial && a.recordTime == b.recordTime && a.version == b.version &&
           a.unreadNum == b.unreadNum && a.sessionType == b.sessionType;
}

void check(const QByteArray& json, bool group) {
    QList<ActRecordInfo> fast;
    if (!SyncReplyReader::read(json, group, fast))
        return;
    QList<ActRecordInfo> general;
    if (!generalRead(json, group, general) || general.size() != fast.size())
        std::abort();
    for (int i = 0; i < fast.size(); ++i)
        if (!same(fast.at(i), general.at(i)))
            std::abort();
}

const char* const kFields[] = {"message_id",       "message_old_uuid", "chat_object_id", "chat_object_type",
                               "message_owner_id", "message_content",  "message_type",   "device_type",
                               "message_readed",   "create_time",      "version",        "recver_unread_num",
                               "group_id",         "sender_id",        "success",        "result"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool group = data[0] & 1;
    const QByteArray raw(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    check(raw, group);

    // The bytes as a raw value, as the inside of a text and as a key of one message.
    const QByteArray field = kFields[data[0] % (sizeof kFields / sizeof kFields[0])];
    const QByteArray head = "{\"success\":true,\"result\":[{\"message_id\":\"m1\",\"chat_object_id\":\"u1\",";
    const QByteArray tail = ",\"message_type\":1,\"version\":\"7\"}]}";
    check(head + "\"" + field + "\":" + raw + tail, group);
    check(head + "\"" + field + "\":\"" + raw + "\"" + tail, group);
    check(head + "\"" + raw + "\":1" + tail, group);
    return 0;
}

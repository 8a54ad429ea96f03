// Feeds arbitrary bytes through the reply envelope checks and every reply parser, as the
// actions do with server replies: top-level object, nested arrays and objects alike.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

#include "api/FocusScroll.h"
#include "api/JsonImMessage.h"
#include "api/JsonInbox.h"
#include "api/JsonReply.h"
#include "api/JsonTaskParsers.h"
#include "api/JsonValues.h"

namespace {
void parseAll(const QJsonObject& o)
{
    ActRspHeader head;
    JsonReply().parseHeader(o, QStringLiteral("fail"), head);
    QString msg;
    JsonReply().checkResult(o, QStringLiteral("fail"), msg);
    JsonImResult().parseSuccess(o, QStringLiteral("fail"), msg);

    TaskUserInfo user;
    JsonTaskUser().parseTaskUser(o, user);
    TaskCmmtInfo cmmt;
    JsonComment().parseComment(o, cmmt);
    TaskLastCmmtInfo last;
    JsonComment().parseLastComment(o, last);
    TaskHistoryInfo hist;
    JsonTaskHistory().parseHistory(o, hist);
    TaskTagInfo tag;
    JsonTaskTag().parseTag(o, tag);
    TaskBaseInfo base;
    JsonTask().parseTaskSimple(o, base);
    TaskDetailInfo detail;
    JsonTask().parseTaskDetail(o, detail);
    ActRecordInfo rec;
    JsonImMessage().parsePrivateMessage(o, rec);
    JsonImMessage().parseGroupMessage(o, rec);
    InboxMailInfo mail;
    JsonInbox().parseMail(o, mail);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QJsonObject top = JsonValue::replyObject(bytes);
    parseAll(top);
    // Actions walk the arrays of a reply and parse each element.
    for (const QString& key : top.keys()) {
        const QJsonValue v = top.value(key);
        if (v.isObject())
            parseAll(v.toObject());
        for (const QJsonValue& e : v.toArray())
            parseAll(e.toObject());
    }
    QString focus;
    int scroll = 0;
    parseFocusScroll(QString::fromUtf8(bytes), focus, scroll);
    return 0;
}

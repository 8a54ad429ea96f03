// Feeds arbitrary bytes through the reply envelope checks and every reply parser, as the
// actions do with server replies: top-level object, nested arrays and objects alike.
// Raw bytes seldom form JSON, so the same bytes also drive a small generator that builds
// objects from the keys the parsers read, with values of every JSON type. Run with the leak
// checker: replies that repeat a key must be refused without losing memory.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <QJsonDocument>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "api/FocusScroll.h"
#include "api/JsonImMessage.h"
#include "api/JsonInbox.h"
#include "api/JsonReply.h"
#include "api/JsonTaskParsers.h"
#include "api/JsonValues.h"

namespace {
// One byte picks the entry, so no more than 256 keys could be reached. A change to their order or
// number makes the same input bytes build other objects.
const char* const kKeys[] = {"result",
                             "msg",
                             "ex",
                             "success",
                             "rel",
                             "manager",
                             "partner",
                             "follower",
                             "creator",
                             "attach_file",
                             "uuid",
                             "nick_name",
                             "name",
                             "expand",
                             "size",
                             "url",
                             "check_num",
                             "summary",
                             "delete",
                             "create_date",
                             "last_up_date",
                             "version",
                             "subject_id",
                             "content",
                             "liked",
                             "liked_num",
                             "liked_user",
                             "ico",
                             "sex",
                             "creator_id",
                             "creatorId",
                             "type",
                             "show_id",
                             "detail",
                             "group_type",
                             "comp_id",
                             "priority",
                             "parent_uuid",
                             "plan_start_date",
                             "plan_end_date",
                             "lifecycle",
                             "cron_expression",
                             "lock_status",
                             "status",
                             "progress_percent",
                             "file_num",
                             "member_size",
                             "comment_times",
                             "child_num",
                             "tags",
                             "message_id",
                             "message_old_uuid",
                             "chat_object_id",
                             "chat_object_type",
                             "message_owner_id",
                             "message_type",
                             "device_type",
                             "message_content",
                             "create_time",
                             "message_readed",
                             "recver_unread_num",
                             "group_id",
                             "sender_id",
                             "user_id",
                             "title",
                             "receive_date",
                             "is_read",
                             "is_delete",
                             "files",
                             "contacts",
                             "contact",
                             "focus",
                             "scroll",
                             "list",
                             "comment",
                             "log"};

// Turns the input into JSON values by value() and object() calling each other over one shared
// cursor. The bytes are only pointed to, so they must outlive the generator.
class Gen {
public:
    Gen(const uint8_t* d, size_t n) : m_d(d), m_n(n) {}
    // Zeros past the end let a value that is half drawn be finished: from there on value() gives
    // null and object() an empty object.
    uint8_t byte() { return m_i < m_n ? m_d[m_i++] : 0; }
    bool done() const { return m_i >= m_n; }

    // depth is what is left for nesting: each array or object hands depth - 1 to what it holds. At
    // 0 the array cases give the number 0 and the object case an empty string, which bounds the
    // recursion however long the input is.
    QJsonValue value(int depth) {
        switch (byte() % 11) {
        case 0:
            return QJsonValue(QJsonValue::Null);
        case 1:
            return QJsonValue(bool(byte() & 1));
        case 2:
            // Lies in -128 to 127, or in -10129 to -9874 when 10001 is taken off.
            return QJsonValue(int(int8_t(byte())) - (byte() & 1 ? 10001 : 0));
        case 3: {
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = (bits << 8) | byte();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            // Eight free bytes can also form an infinity or a NaN, which JSON cannot hold; 1e300
            // takes their place.
            return std::isfinite(d) ? QJsonValue(d) : QJsonValue(1e300);
        }
        case 4:
            // 3 scaled by 2 to the 4th, plus 5 tenths, is 48.5. The scale goes up to 2 to the
            // 69th, which takes even a 1 past the range of 64-bit integers.
            return QJsonValue(std::ldexp(double(int8_t(byte())), byte() % 70) + (byte() % 10) / 10.0);
        case 5:
            // A number held as text: byte 0 gives "-500", byte 3 gives "2999509".
            return QJsonValue(QString::number(qint64(byte()) * 1000003 - 500));
        case 6: {
            QString s;
            // Up to 11 UTF-16 units, unpaired surrogates possible among them. The loop does not
            // ask done(), so units drawn after the end of the input are zero characters.
            for (int n = byte() % 12; n > 0; --n)
                s += QChar(ushort(byte() | (byte() & 0x80 ? byte() << 8 : 0)));
            return QJsonValue(s);
        }
        case 7:
            return QJsonValue(QStringLiteral("  x@y \t"));
        case 8:
        case 9:
            if (depth > 0) {
                QJsonArray a;
                // Without done() an array begun near the end of the input would be filled up with
                // nulls.
                for (int n = byte() % 5; n > 0 && !done(); --n)
                    a.append(byte() & 1 ? QJsonValue(object(depth - 1)) : value(depth - 1));
                return a;
            }
            return QJsonValue(0);
        default:
            return depth > 0 ? QJsonValue(object(depth - 1)) : QJsonValue(QString());
        }
    }

    QJsonObject object(int depth) {
        QJsonObject o;
        // value() gets the depth unchanged and lowers it itself for nested objects, so object(4)
        // holds objects at most five deep, itself included. insert() replaces the member when a
        // key is drawn again, so a built object never repeats one.
        for (int n = byte() % 9; n > 0 && !done(); --n)
            o.insert(QLatin1String(kKeys[byte() % (sizeof kKeys / sizeof *kKeys)]), value(depth));
        return o;
    }

private:
    const uint8_t* m_d;
    size_t m_n;
    size_t m_i = 0;
};

// Every parser gets every object, whether or not it is of the parser's kind, so missing members
// and members of the wrong type are the usual case. The results are dropped: what counts is that
// the parsers come through. Each parser is a new temporary, but msg and rec are handed on filled,
// so the group message is read into the record the private one left.
void parseAll(const QJsonObject& o) {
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QJsonObject top = JsonValue::replyObject(bytes);
    parseAll(top);
    // Actions walk the arrays of a reply and parse each element.
    for (const QString& key : top.keys()) {
        const QJsonValue v = top.value(key);
        if (v.isObject())
            parseAll(v.toObject());
        // toArray() is empty for a value that is not an array, and toObject() is empty for an
        // element that is not an object, so a list of numbers parses as empty objects.
        for (const QJsonValue& e : v.toArray())
            parseAll(e.toObject());
    }
    // Starts again at the first byte, so one input serves both as raw reply text and as the
    // generator's choices.
    Gen gen(data, size);
    const QJsonObject built = gen.object(4);
    parseAll(built);
    // The same walk over values that never went through JSON text, so the parsers meet strings and
    // numbers just as the generator made them.
    for (const QString& key : built.keys()) {
        const QJsonValue v = built.value(key);
        if (v.isObject())
            parseAll(v.toObject());
        for (const QJsonValue& e : v.toArray())
            parseAll(e.toObject());
    }
    const QByteArray text = QJsonDocument(built).toJson(QJsonDocument::Compact);
    // A reply cut short at a length taken from the input's size. The + 1 lets the whole text
    // through as well: for 120 characters, an input of 150 bytes keeps 150 % 121 = 29, one of 120
    // bytes keeps them all.
    parseAll(JsonValue::replyObject(text.left(int(size % (text.size() + 1)))));
    // The same members again inside the object: every key repeats, at the top or one level down,
    // with arrays and objects as values, which the reader would leak.
    if (text.size() > 2) {
        // The text without its outer braces: {"size":1} gives "size":1 and then
        // {"size":1,"size":1}. An empty object has no members to repeat and would only give {,},
        // hence the length test.
        const QByteArray members = text.mid(1, text.size() - 2);
        const QByteArray twice = QByteArray("{") + members + "," + members + "}";
        const QByteArray nested = QByteArray("{\"list\":[") + twice + "]}";
        // An odd input size repeats the keys at the top, an even one in an object inside the
        // "list" array.
        parseAll(JsonValue::replyObject(size & 1 ? twice : nested));
    }

    QString focus;
    int scroll = 0;
    // The raw input once more, this time as plain text; fromUtf8() puts replacement characters
    // where the bytes are not valid UTF-8.
    parseFocusScroll(QString::fromUtf8(bytes), focus, scroll);
    return 0;
}

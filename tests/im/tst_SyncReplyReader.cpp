// The one-pass reader of unpaged sync replies against the general way of reading them (the
// duplicate-key check, the JSON document, the message parsers): where it takes a reply in, every
// record must come out as the general way makes it; where it is unsure, it must decline.

#include <QJsonArray>
#include <QRandomGenerator>
#include <QtTest>

#include "im/actions/ActIMSyncRetryBase.h"
#include "im/actions/ImActionRecords.h"
#include "im/actions/SyncReplyReader.h"

namespace {

// The general way, which the sync takes for every reply the one-pass reader declines.
bool generalRead(const QByteArray& json, bool group, QList<ActRecordInfo>& out) {
    QString msg;
    return ActIMSyncRetryBase::readReply(json, group, QStringLiteral("failed"), msg, out);
}

// A null text prints as a bare marker and an empty one as a pair of quotes, so a record that mixes
// up the two fails the comparison.
QString shown(const QString& s) {
    return s.isNull() ? QStringLiteral("<null>") : QLatin1Char('"') + s + QLatin1Char('"');
}

// Every field, strings with their null state: a store binds a null text differently.
QStringList described(const QList<ActRecordInfo>& list) {
    QStringList out;
    for (const ActRecordInfo& r : list) {
        // The five texts go in with a single call, so a percent marker inside one of them is not
        // filled by another. The numbers follow one call at a time and would fill a marker left in
        // a body, so keep percent signs followed by digits out of the replies tested here.
        out << QStringLiteral(
                   "id=%1 temp=%2 chat=%3 sender=%4 body=%5 type=%6 dev=%7 readed=%8 sent=%9 serial=%10 "
                   "time=%11 version=%12 unread=%13 session=%14")
                   .arg(shown(r.id), shown(r.tempId), shown(r.chatObjectId), shown(r.senderId), shown(r.body))
                   .arg(r.recordType)
                   .arg(r.devType)
                   .arg(r.isReaded)
                   .arg(r.isSendSucc)
                   .arg(r.isSerial)
                   .arg(r.recordTime)
                   .arg(r.version)
                   .arg(r.unreadNum)
                   .arg(r.sessionType);
    }
    return out;
}

// The items are pasted in as they are, neither checked nor separated, so a caller can pass broken
// JSON on purpose and must write its own commas. An empty argument gives an empty result array.
QByteArray okReply(const QByteArray& items) { return "{\"success\":true,\"result\":[" + items + "]}"; }

// A reply with a bit of everything, for the mutations.
const QByteArray kMixed =
    "{\"success\":true,\"msg\":\"ok\",\"result\":[{\"message_id\":\"m1\",\"chat_object_id\":\"u1\","
    "\"chat_object_type\":1,\"message_content\":\"{\\\"ff\\\":\\\"宋体\\\"}*a\\nb \\u00e9 😀\","
    "\"message_type\":1,\"message_readed\":0,\"create_time\":\"1600000000000\",\"version\":\"17\","
    "\"extra\":{\"k\":[1,-2,true,false,null,\"s\"]}},{\"message_id\":\"m2\",\"message_old_uuid\":\"t2\","
    "\"chat_object_id\":\"u2\",\"chat_object_type\":2,\"message_owner_id\":\"me\",\"message_type\":3,"
    "\"device_type\":2,\"message_readed\":1,\"version\":\"18\",\"recver_unread_num\":4}]}";

} // namespace

class tst_SyncReplyReader : public QObject {
    Q_OBJECT
private slots:
    void takesTheUsualShape_data();
    void takesTheUsualShape();
    void declinesWhatItIsUnsureOf_data();
    void declinesWhatItIsUnsureOf();
    void neverDiffersOnMutatedReplies();
    void declinesHugeReplies();
};

// count is the number of records that must come out, not the number of messages that go in. It is
// written by hand, so that both ways losing the same record still shows.
void tst_SyncReplyReader::takesTheUsualShape_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("count");

    QTest::newRow("private, from the partner and from me")
        << okReply("{\"message_id\":\"m1\",\"chat_object_id\":\"u1\",\"chat_object_type\":1,\"message_owner_"
                   "id\":\"me\","
                   "\"message_content\":\"hi\",\"message_type\":1,\"message_readed\":0,\"create_time\":"
                   "\"1600000000000\","
                   "\"version\":\"5\"},"
                   "{\"message_id\":\"m2\",\"message_old_uuid\":\"tmp2\",\"chat_object_id\":\"u1\",\"chat_"
                   "object_type\":2,"
                   "\"message_owner_id\":\"me\",\"message_type\":1,\"device_type\":3,\"message_readed\":1,"
                   "\"version\":\"6\","
                   "\"recver_unread_num\":2}")
        << false << 2;
    QTest::newRow("group and department")
        << okReply("{\"message_id\":\"g1\",\"group_id\":\"grp\",\"sender_id\":\"u7\",\"group_type\":1,"
                   "\"version\":\"9\"},"
                   "{\"message_id\":\"g2\",\"group_id\":\"dep\",\"sender_id\":\"u8\",\"group_type\":100,"
                   "\"version\":\"10\"},"
                   "{\"message_id\":\"g3\",\"chat_object_id\":\"ignored\",\"group_type\":\"100\"}")
        << true << 3;
    // The doubled backslashes reach the reader as JSON escapes, while an é, the Chinese text and
    // the emoji are there as raw UTF-8. The byte 7F stands unescaped, which JSON allows, since
    // among control characters only those below 20 hex need an escape.
    QTest::newRow("escapes and characters beyond ASCII")
        << okReply("{\"message_id\":\"中文😀\",\"chat_object_id\":\"u\\/1\",\"message_content\":\"\\\"q\\\" "
                   "\\\\ \\/ \\b\\f\\n\\r\\t"
                   " \\u00e9\\u4E2D\\u0041 é 微软雅黑 😀 \x7f\"}")
        << false << 1;
    QTest::newRow("fields of other types") << okReply("{\"message_id\":5,\"message_old_uuid\":null,\"chat_"
                                                      "object_id\":true,\"chat_object_type\":\"1\","
                                                      "\"message_owner_id\":[\"x\"],\"message_content\":{"
                                                      "\"a\":1},\"message_type\":\"2\",\"device_type\":-3,"
                                                      "\"message_readed\":true,\"create_time\":12,"
                                                      "\"version\":null,\"recver_unread_num\":2147483648}")
                                           << false << 1;
    // The version 99999999999999999999 is too big for 64 bits, while 9223372036854775807 is the
    // largest signed value that fits. The create_time of the last message is written in escapes
    // that spell 12, so it has to be unescaped before it is read as a number.
    QTest::newRow("decimal texts")
        << okReply(
               "{\"message_id\":\"a\",\"create_time\":\"+12\",\"version\":\" 12\"},"
               "{\"message_id\":\"b\",\"create_time\":\"12a\",\"version\":\"99999999999999999999\"},"
               "{\"message_id\":\"c\",\"create_time\":\"-5\",\"version\":\"\"},"
               "{\"message_id\":\"d\",\"create_time\":\"007\",\"version\":\"9223372036854775807\"},"
               "{\"message_id\":\"e\",\"create_time\":\"\\u0031\\u0032\",\"version\":\"123456789012345678\"}")
        << false << 5;
    // 2147483647 and -2147483648 are the ends of the 32-bit range and -2147483649 lies just past
    // it. 999999999999999 has 15 digits and is still taken; the row with 16 digits among the
    // declined ones marks the other side.
    QTest::newRow("numbers at the edges") << okReply("{\"message_id\":\"a\",\"message_type\":2147483647,"
                                                     "\"device_type\":-2147483648,\"recver_unread_num\":-0},"
                                                     "{\"message_id\":\"b\",\"message_type\":-2147483649,"
                                                     "\"device_type\":999999999999999,\"message_readed\":2},"
                                                     "{\"message_id\":\"c\",\"chat_object_type\":1,\"chat_"
                                                     "object_id\":\"u\",\"message_owner_id\":\"o\"},"
                                                     "{\"message_id\":\"d\",\"chat_object_type\":0,\"chat_"
                                                     "object_id\":\"u\",\"message_owner_id\":\"o\"}")
                                          << false << 4;
    QTest::newRow("empty and missing texts") << okReply("{\"message_id\":\"\",\"message_content\":\"\","
                                                        "\"chat_object_id\":\"\",\"chat_object_type\":1},"
                                                        "{\"version\":\"3\"}")
                                             << false << 2;
    // result comes before success here, so the messages are met before the verdict is known. The
    // message_id values inside zz and list belong to nested objects and must not replace the
    // message's own m.
    QTest::newRow("keys of its own, nested values, key order")
        << QByteArray(
               "{\"readed\":[{\"a\":{\"b\":[[],{}]}}],\"result\":[{\"zz\":{\"message_id\":\"inner\"},"
               "\"message_id\":\"m\",\"list\":[1,2,{\"message_id\":\"x\"}],\"version\":\"4\",\"n\":null}],"
               "\"next_version\":\"8\",\"success\":true}")
        << false << 1;
    QTest::newRow("white space everywhere")
        << QByteArray(
               " \r\n{ \"success\" :\ttrue ,\n \"result\" : [ \r\n { \"message_id\" : \"m\" , \"version\" : "
               "\"1\" } , { \"message_id\" :\"n\"}\n] \t}\r\n ")
        << false << 2;
    // Four messages go in and two records come out: a message's type alone can keep it out of the
    // result without the reply being declined.
    QTest::newRow("types only this client writes")
        << okReply("{\"message_id\":\"a\",\"message_type\":99},{\"message_id\":\"b\",\"message_type\":100},"
                   "{\"message_id\":\"c\",\"message_type\":104},{\"message_id\":\"d\",\"message_type\":105}")
        << false << 2;
    QTest::newRow("no messages") << okReply("") << false << 0;
    QTest::newRow("mixed") << kMixed << false << 2;
    QTest::newRow("mixed, read as group messages") << kMixed << true << 2;
}

void tst_SyncReplyReader::takesTheUsualShape() {
    QFETCH(QByteArray, json);
    QFETCH(bool, group);
    QFETCH(int, count);
    QList<ActRecordInfo> expected;
    QVERIFY(generalRead(json, group, expected));
    QList<ActRecordInfo> got;
    QVERIFY(SyncReplyReader::read(json, group, got));
    QCOMPARE(got.size(), count);
    QCOMPARE(described(got), described(expected));
}

// Declined does not mean invalid. The numbers 1.0 and 1e3, the escaped surrogate pair and the 40
// nested arrays are correct JSON, and the reader still has to leave them to the general way. Each
// row only demands the refusal, not a reason.
void tst_SyncReplyReader::declinesWhatItIsUnsureOf_data() {
    QTest::addColumn<QByteArray>("json");
    const QByteArray m = "{\"message_id\":\"m\",\"version\":\"1\"}";

    QTest::newRow("failure") << QByteArray("{\"success\":false,\"result\":\"no such user\"}");
    QTest::newRow("no success") << QByteArray("{\"result\":[" + m + "]}");
    QTest::newRow("success as text") << QByteArray("{\"success\":\"true\",\"result\":[" + m + "]}");
    QTest::newRow("success as number") << QByteArray("{\"success\":1,\"result\":[" + m + "]}");
    QTest::newRow("no result") << QByteArray("{\"success\":true}");
    QTest::newRow("result an object") << QByteArray("{\"success\":true,\"result\":" + m + "}");
    QTest::newRow("a message that is text") << okReply(m + ",\"m2\"");
    QTest::newRow("a message that is null") << okReply("null," + m);
    QTest::newRow("an empty message") << okReply(m + ",{}");
    QTest::newRow("repeated key in a message") << okReply("{\"message_id\":\"m\",\"message_id\":\"n\"}");
    QTest::newRow("repeated key of its own in a message")
        << okReply("{\"message_id\":\"m\",\"x\":1,\"x\":2}");
    // The two a keys are separated by b, whose value is an object itself, so the keys of the outer
    // object have to be remembered across an inner one.
    QTest::newRow("repeated key, nested")
        << okReply("{\"message_id\":\"m\",\"x\":{\"a\":1,\"b\":{},\"a\":2}}");
    // Taking the first result would give no records and taking the second would give one, so the
    // reader may not choose either.
    QTest::newRow("repeated key at the top")
        << QByteArray("{\"success\":true,\"result\":[],\"result\":[" + m + "]}");
    QTest::newRow("repeated success") << QByteArray("{\"success\":true,\"success\":true,\"result\":[]}");
    // The escape 005f is an underscore, so the key spells message_id once unescaped. Escapes are
    // taken in values but not in keys.
    QTest::newRow("escaped key") << okReply("{\"message\\u005fid\":\"m\"}");
    // The wrapper takes 26 bytes up to its opening bracket, so 30 bytes end inside the first key
    // of the message.
    QTest::newRow("truncated") << okReply(m).left(30);
    QTest::newRow("garbage after") << QByteArray(okReply(m) + "x");
    QTest::newRow("second document") << QByteArray(okReply(m) + "{}");
    QTest::newRow("comma before ]") << okReply(m + ",");
    QTest::newRow("comma before }") << okReply("{\"message_id\":\"m\",}");
    QTest::newRow("missing colon") << okReply("{\"message_id\" \"m\"}");
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" + okReply(m));
    QTest::newRow("escape of its own") << okReply("{\"message_id\":\"m\\a\"}");
    // The raw four-byte form of the same emoji is taken among the usual shapes; only the escaped
    // pair is declined.
    QTest::newRow("escaped surrogates") << okReply("{\"message_id\":\"\\ud83d\\ude00\"}");
    QTest::newRow("escaped nul") << okReply("{\"message_id\":\"a\\u0000b\"}");
    QTest::newRow("short \\u") << okReply("{\"message_id\":\"\\u12\"}");
    QTest::newRow("raw control character") << okReply("{\"message_id\":\"a\tb\"}");
    QTest::newRow("overlong UTF-8") << okReply("{\"message_id\":\"\xC0\x80\"}");
    QTest::newRow("lone continuation byte") << okReply("{\"message_id\":\"a\x80\"}");
    QTest::newRow("UTF-8 surrogate") << okReply("{\"message_id\":\"\xED\xA0\x80\"}");
    QTest::newRow("cut UTF-8") << okReply("{\"message_id\":\"\xE4\xB8\"}");
    QTest::newRow("beyond U+10FFFF") << okReply("{\"message_id\":\"\xF4\x90\x80\x80\"}");
    QTest::newRow("noncharacter") << okReply("{\"message_id\":\"\xEF\xBF\xBE\"}");
    QTest::newRow("fraction") << okReply("{\"message_id\":\"m\",\"message_type\":1.0}");
    QTest::newRow("exponent") << okReply("{\"message_id\":\"m\",\"x\":1e3}");
    QTest::newRow("16 digits") << okReply("{\"message_id\":\"m\",\"x\":1234567890123456}");
    QTest::newRow("leading zero") << okReply("{\"message_id\":\"m\",\"message_type\":01}");
    QTest::newRow("minus alone") << okReply("{\"message_id\":\"m\",\"x\":-}");
    QTest::newRow("bad word") << okReply("{\"message_id\":\"m\",\"x\":nul}");
    QTest::newRow("deep") << okReply("{\"message_id\":\"m\",\"x\":" + QByteArray(40, '[') +
                                     QByteArray(40, ']') + "}");
    QTest::newRow("top-level array") << QByteArray("[" + m + "]");
    QTest::newRow("empty") << QByteArray();
}

void tst_SyncReplyReader::declinesWhatItIsUnsureOf() {
    QFETCH(QByteArray, json);
    QList<ActRecordInfo> got;
    // Refusal must not depend on the flag. What got holds after a refusal is left open: nothing
    // here looks at it.
    QVERIFY(!SyncReplyReader::read(json, false, got));
    QVERIFY(!SyncReplyReader::read(json, true, got));
}

// Random damage to a reply: whatever the reader still takes in must read as the general way reads it.
void tst_SyncReplyReader::neverDiffersOnMutatedReplies() {
    // The pool is JSON punctuation, digits, letters of the literals and stray UTF-8 bytes, so
    // damage often lands near valid syntax. The slash after A9 also ends that hex escape: the b
    // that follows is a hex digit and would otherwise be read as part of it.
    static const char kBytes[] = "{}[]\",:\\ 0123456789-.eEtrufalsn\t\x80\xC3\xA9/bu";
    // A fixed seed repeats the same replies on every run, so a failure can be reproduced. One more
    // or one fewer draw in the loop shifts the cases after it.
    QRandomGenerator random(20261216);
    int taken = 0;
    int declined = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray json = kMixed;
        const int changes = 1 + random.bounded(3);
        for (int c = 0; c < changes; ++c) {
            const int at = random.bounded(json.size());
            // sizeof counts the closing zero of the literal; the minus one keeps it out of the
            // draw.
            const char b = kBytes[random.bounded(int(sizeof(kBytes)) - 1)];
            switch (random.bounded(3)) {
            case 0:
                json[at] = b;
                break;
            case 1:
                json.insert(at, b);
                break;
            default:
                json.remove(at, 1);
                break;
            }
        }
        const bool group = round % 2;
        QList<ActRecordInfo> got;
        if (!SyncReplyReader::read(json, group, got)) {
            ++declined;
            continue;
        }
        ++taken;
        QList<ActRecordInfo> expected;
        if (!generalRead(json, group, expected))
            QFAIL(qPrintable(QStringLiteral("taken, but the general way refuses it: ") +
                             QString::fromUtf8(json)));
        // Compared by hand first so that the damaged reply is printed only when it matters; the
        // QCOMPARE then reports the first entry that differs and ends the test.
        if (described(got) != described(expected)) {
            qWarning("%s", json.constData());
            QCOMPARE(described(got), described(expected));
        }
    }
    // Both ways out were tried often.
    QVERIFY2(taken > 200 && declined > 200,
             qPrintable(QStringLiteral("%1 taken, %2 declined").arg(taken).arg(declined)));
}

void tst_SyncReplyReader::declinesHugeReplies() {
    const QByteArray item = "{\"message_id\":\"m\",\"version\":\"1\"},";
    QByteArray items;
    while (items.size() <= SyncReplyReader::kMaxBytes)
        items += item;
    // Drops the last comma, so that size is the only reason left to decline. The items alone still
    // reach kMaxBytes, and the wrapper adds 28 bytes.
    items.chop(1);
    QList<ActRecordInfo> got;
    QVERIFY(!SyncReplyReader::read(okReply(items), false, got));
    // Just below the limit it reads as usual.
    const QByteArray fits = okReply(items.left(items.lastIndexOf("},", SyncReplyReader::kMaxBytes - 64) + 1));
    // The search for an item's end starts 64 bytes below the limit, the plus one keeps its closing
    // brace and leaves out the comma, and the wrapper adds 28 bytes: at most kMaxBytes - 35 in
    // all.
    QVERIFY(fits.size() <= SyncReplyReader::kMaxBytes);
    QVERIFY(SyncReplyReader::read(fits, false, got));
    // Each item has the key once, so counting it counts the messages. As got was also passed to
    // the declined call, records left over from there would show here too.
    QCOMPARE(got.size(), fits.count("message_id"));
}

QTEST_GUILESS_MAIN(tst_SyncReplyReader)
#include "tst_SyncReplyReader.moc"

/*
 * Checks how ZulRecord values, named fields under a message type, turn into protocol buffer bytes
 * and back, and how command numbers select the message type. encodeRecord and decodeRecord are
 * compared with fixed bytes, with records that must be refused and with bodies lacking fields. The
 * command table is matched entry by entry with the schema's own list, and its entries then drive
 * decodeZulMessage, which wraps a decoded body in a ZulMessage with sequence, command and response
 * flag. The last tests follow such an envelope as its content is replaced, made plain and dropped.
 */
#include <QtTest>

#include <memory>

#include "zul/ZulCodec.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMessage.h"

namespace {
// Builds a field map from a braced list. The map sorts by name, so the order written in a test has
// no effect on the bytes; a name given twice keeps the last value.
QVariantMap m(std::initializer_list<std::pair<QString, QVariant>> l) {
    QVariantMap out;
    for (const auto& p : l)
        out.insert(p.first, p.second);
    return out;
}
} // namespace

// Has no data members: each test builds its own records and envelopes, so any slot can be run
// alone.
class tst_ZulSchema : public QObject {
    Q_OBJECT
private slots:
    void goldenBytesOfUnusualFieldNumbers_data() {
        QTest::addColumn<ZulRecord>("record");
        QTest::addColumn<QByteArray>("hex");
        // The tag is field number * 8 + wire type, written as a varint. Field 20 as text is 20 * 8
        // + 2 = 162, which needs two bytes, a2 01. The list entry is field 2 with length 0c, 12
        // bytes: 3 for uuid, 2 for version, 3 for name and 4 for setting. errorno 0 is still
        // written, as 18 00, because it was set.
        QTest::newRow("GroupListGetResp: list first, errorno 3, setting 20")
            << ZulRecord(
                   "GroupListGetResp",
                   m({{"id", 1u},
                      {"details",
                       QVariantList{m({{"uuid", "g"}, {"version", 2}, {"name", "n"}, {"setting", "s"}})}},
                      {"errorno", 0},
                      {"version", 5},
                      {"msg", "x"}}))
            << QByteArray("0801120c0a0167180222016ea2010173180020052a0178");
        // 22 is 4 * 8 + 2, field 4 as text; field 3 does not appear.
        QTest::newRow("LogoutResp: msg is field 4")
            << ZulRecord("LogoutResp", m({{"id", 3u}, {"errorno", 7}, {"msg", "e"}}))
            << QByteArray("080310072201"
                          "65");
        // After from in field 4 (tag 22) comes push_id in field 11: 11 * 8 + 2 = 90, or 5a.
        // descrip and operation follow as 12 and 13.
        QTest::newRow("MailPushNotify: 4 then 11") << ZulRecord("MailPushNotify", m({{"id", 1u},
                                                                                     {"mail_id", "m"},
                                                                                     {"summary", "s"},
                                                                                     {"from", "f"},
                                                                                     {"push_id", "p"},
                                                                                     {"descrip", "d"},
                                                                                     {"operation", "o"}}))
                                                   << QByteArray("080112016d1a01732201665a01706201646a016f");
        // member_check_result is 10 * 8 + 0 = 50 and unread_number 58 in hex, straight after field
        // 7 (38).
        QTest::newRow("ChatGrpResp: 10 and 11") << ZulRecord("ChatGrpResp", m({{"id", 2u},
                                                                               {"errorno", 0},
                                                                               {"msg_uuid", "u"},
                                                                               {"msg_time", 1},
                                                                               {"msg_version", 2},
                                                                               {"msg_pre_version", 3},
                                                                               {"member_check_result", 1},
                                                                               {"unread_number", 4}}))
                                                << QByteArray("08021000220175280130023803"
                                                              "50015804");
        // 10 * 8 + 2 = 82, or 52, comes directly after field 3.
        QTest::newRow("CSAskCustomerResp: msg is field 10")
            << ZulRecord("CSAskCustomerResp", m({{"id", 1u}, {"errorno", 0}, {"cs_stat", 2}, {"msg", "m"}}))
            << QByteArray("0801100018025201"
                          "6d");
        // 2^32 is the first value that 32 bits cannot hold. As a varint it is 80 80 80 80 10: four
        // empty groups of 7 bits, then 16 shifted left by 28. session_type 10001 is 91 4e, that is
        // 17 + 78 * 128.
        QTest::newRow("IMMessageReadedReq: 64-bit version")
            << ZulRecord("IMMessageReadedReq", m({{"id", 1u},
                                                  {"contact_id", "c"},
                                                  {"version", qulonglong(4294967296ULL)},
                                                  {"session_type", 10001}}))
            << QByteArray("080112016318808080801020914e");
        // An empty text that was set is sent as tag 5a with length 0, which a receiver can tell
        // from a field left out.
        QTest::newRow("ChatGrpReq: empty member_check present as field 11")
            << ZulRecord("ChatGrpReq", m({{"id", 1u}, {"member_check", ""}})) << QByteArray("08015a00");
        // A list repeats its tag for each element: 22 01 61, then 22 01 62.
        QTest::newRow("DeptUserRelPushNotify: no field 2")
            << ZulRecord("DeptUserRelPushNotify",
                         m({{"id", 1u}, {"push_id", "p"}, {"user_ids", QVariantList{"a", "b"}}}))
            << QByteArray("08011a0170420161420162");
    }
    void goldenBytesOfUnusualFieldNumbers() {
        QFETCH(ZulRecord, record);
        QFETCH(QByteArray, hex);
        QString error;
        const QByteArray bytes = zul::encodeRecord(record, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(bytes.toHex(), hex);
        // And back: the same fields come out.
        const ZulRecord back = zul::decodeRecord(record.type, bytes.constData(), size_t(bytes.size()));
        // Compares field names only. It shows that set fields survive even when zero or empty, and
        // that no unset field turns up; the values are already pinned by the bytes above.
        QCOMPARE(back.fields.keys(), record.fields.keys());
    }

    void commandTableMatchesTheEnumeration() {
        const auto schema = zul::schemaRequestTypes();
        const auto& table = zul::commandTable();
        QCOMPARE(schema.size(), 104);
        // QCOMPARE leaves the function on a mismatch, so the loop below cannot index past a
        // shorter table.
        QCOMPARE(int(table.size()), schema.size());
        int decodedResponses = 0, decodedPushes = 0, decodedOther = 0;
        for (int i = 0; i < schema.size(); ++i) {
            const zul::CommandInfo& c = table[size_t(i)];
            QCOMPARE(QString::fromLatin1(c.name), schema.at(i).first);
            QCOMPARE(c.command, schema.at(i).second);
            // The body type is a C string, and an empty one means the command carries no message.
            const bool hasBody = *c.bodyType != 0;
            // The two commands without a body are a pair: 0x01000026 is 0x01000000 + 38.
            QCOMPARE(hasBody, c.command != 38 && c.command != 0x01000026);
            if (hasBody)
                QVERIFY2(zul::schemaHasMessage(QString::fromLatin1(c.bodyType)), c.bodyType);
            // Response n answers request n.
            if (c.kind == zul::CommandKind::Response)
                QVERIFY(zul::commandInfo(c.command - 0x01000000u));
            // Counts the commands the client decodes, by kind. The totals below come to 26 + 24 +
            // 1 = 51 of 104, so changing a flag or a kind in the table means changing them too.
            if (c.decodedByClient) {
                if (c.kind == zul::CommandKind::Response)
                    ++decodedResponses;
                else if (c.kind == zul::CommandKind::Push)
                    ++decodedPushes;
                else
                    ++decodedOther;
            }
        }
        QCOMPARE(decodedResponses, 26);
        QCOMPARE(decodedPushes, 24);
        QCOMPARE(decodedOther, 1); // the forwarded ERemindReq
        // The enumerator and its body type are spelt differently. Both spellings count: one has to
        // compile and the other has to match the schema's type name.
        QCOMPARE(QString::fromLatin1(zul::commandInfo(ZulCmd::ETaskSortReadPushNorify)->bodyType),
                 QStringLiteral("TaskSortReadPushNotify"));
        QCOMPARE(QString::fromLatin1(zul::commandInfo(0x2000001A)->name),
                 QStringLiteral("EIMMessageReadedNotify"));
        // Differs from the read notice 0x2000001A only in where the 2 stands; an unknown number
        // gives a null pointer.
        QVERIFY(!zul::commandInfo(0x0200001A));
        QVERIFY(!zul::commandInfo(0x0200000E));
        QCOMPARE(ZulCmd::ETimeout, 0x10000001u);
        QCOMPARE(ZulCmd::EIMMessageReadedNotify, 0x2000001Au);
        QCOMPARE(zul::schemaMessageTypeCount(), 133);
    }

    void decoderPicksClassAndResponseFlag_data() {
        QTest::addColumn<uint>("command");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<bool>("response");
        // Body 08 07 10 00 is id 7 and field 2 = 0. The id becomes the envelope's sequence.
        QTest::newRow("heartbeat answer") << uint(ZulCmd::EHeartBeatResp) << QByteArray::fromHex("08071000")
                                          << true << "HeartBeatResp" << 7 << true;
        // Has the number and type of a request, yet the client receives it, so the response flag
        // must be false.
        QTest::newRow("forwarded remind is a push")
            << uint(ZulCmd::ERemindReq) << QByteArray::fromHex("0805") << true << "RemindReq" << 5 << false;
        QTest::newRow("read notice, high push range")
            << 0x2000001Au << QByteArray::fromHex("0809") << true << "IMMessageReadedNotify" << 9 << false;
        // 0c is id 12, 12 01 75 the text "u", 18 91 4e field 3 = 10001 and 20 03 field 4 = 3.
        QTest::newRow("conversation setting changed elsewhere")
            << uint(ZulCmd::ESessionSettingNotify) << QByteArray::fromHex("080c12017518914e2003") << true
            << "SessionSettingNotify" << 12 << false;
        // For rows that are not decoded, the type, sequence and flag columns are fillers the test
        // never reads.
        QTest::newRow("0x0200001A is unknown")
            << 0x0200001Au << QByteArray::fromHex("0809") << false << "" << 0 << false;
        QTest::newRow("gap after group push") << 0x0200000Eu << QByteArray() << false << "" << 0 << false;
        QTest::newRow("time-out never on the wire")
            << 0x10000001u << QByteArray::fromHex("0801") << false << "" << 0 << false;
        QTest::newRow("request not decoded")
            << uint(ZulCmd::EHelloReq) << QByteArray::fromHex("0801") << false << "" << 0 << false;
        // Both bytes of ff ff announce another byte, so not even the first tag can be read. The
        // command alone still determines type and response flag, and the sequence stays 0.
        QTest::newRow("garbage body still yields a message")
            << uint(ZulCmd::EChatPriResp) << QByteArray::fromHex("ffff") << true << "ChatPriResp" << 0
            << true;
    }
    void decoderPicksClassAndResponseFlag() {
        QFETCH(uint, command);
        QFETCH(QByteArray, body);
        QFETCH(bool, decoded);
        QFETCH(QString, type);
        QFETCH(int, sequence);
        QFETCH(bool, response);
        // decodeZulMessage returns a plain pointer, null for commands it does not decode; the
        // unique_ptr takes it over and deletes it.
        std::unique_ptr<ZulMessage> msg(
            zul::decodeZulMessage(body.constData(), size_t(body.size()), command));
        QCOMPARE(bool(msg), decoded);
        if (!msg)
            return;
        QCOMPARE(msg->record().type, type);
        QCOMPARE(msg->sequence, sequence);
        QCOMPARE(msg->response, response);
        // The envelope holds the command as a signed number, so the unsigned column is converted
        // before comparing.
        QCOMPARE(msg->command, int32_t(command));
        // After makePlain() there is no message object any more, but record() must still answer
        // with the same type.
        msg->makePlain();
        QVERIFY(!msg->message());
        QCOMPARE(msg->record().type, type);
    }

    void everyDecodedCommandReadsItsSequence_data() {
        QTest::addColumn<uint>("command");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("response");
        // Rows come from the table itself, so a command newly marked as decoded is tested without
        // any change here.
        for (const zul::CommandInfo& c : zul::commandTable()) {
            if (c.decodedByClient && *c.bodyType)
                QTest::newRow(c.name) << uint(c.command) << QString::fromLatin1(c.bodyType)
                                      << (c.kind == zul::CommandKind::Response);
        }
    }
    void everyDecodedCommandReadsItsSequence() {
        QFETCH(uint, command);
        QFETCH(QString, type);
        QFETCH(bool, response);
        // id 1 then id 0xfffffff0: the last occurrence counts, and the top bit survives as a
        // negative sequence.
        const QByteArray body = QByteArray::fromHex("0801"
                                                    "08f0ffffff0f");
        // f0 ff ff ff 0f holds 7 bits per byte, lowest group first: 0x70, three times 0x7f, then
        // 0x0f shifted left by 28, which makes 0xfffffff0. Read as a signed 32-bit number this is
        // -16.
        std::unique_ptr<ZulMessage> msg(
            zul::decodeZulMessage(body.constData(), size_t(body.size()), command));
        QVERIFY(msg);
        QCOMPARE(msg->record().type, type);
        QCOMPARE(msg->sequence, -16);
        QCOMPARE(msg->response, response);
        // The record keeps the same id unsigned, 4294967280, so the sequence and the id field
        // differ as numbers once the top bit is set.
        QCOMPARE(zul::decodeRecord(type, body.constData(), size_t(body.size())).value("id").toUInt(),
                 0xfffffff0u);
        const QByteArray noId;
        // A body of no bytes still gives an envelope. Sequence 0 therefore also stands for a
        // message that carried no id.
        std::unique_ptr<ZulMessage> empty(zul::decodeZulMessage(noId.constData(), 0, command));
        QVERIFY(empty);
        QCOMPARE(empty->sequence, 0);
    }

    void unlistedEnumValueReadsAsAbsent() {
        // device_type = 6 is not a DeviceType.
        const QByteArray body = QByteArray::fromHex("0801120175180120"
                                                    "06");
        // Starts as true, so the check below passes only if the decoder clears it.
        bool complete = true;
        const ZulRecord r =
            zul::decodeRecord("UserStatusChangePushNotify", body.constData(), size_t(body.size()), &complete);
        QVERIFY(!r.has("device_type"));
        // The unlisted value costs only its own field; status, read just before it, is kept.
        QCOMPARE(r.value("status").toInt(), 1);
        // With device_type dropped the message counts as incomplete. The same message with
        // device_type 1 is complete, as the first row of the next table shows.
        QVERIFY(!complete);
        // session_type is a plain int32 in IMMessageReadedNotify: any number survives.
        const QByteArray b2 = zul::encodeRecord(
            {"IMMessageReadedNotify",
             m({{"id", 1u}, {"contact_id", "c"}, {"readed_number", 2}, {"session_type", 77}})});
        QCOMPARE(zul::decodeRecord("IMMessageReadedNotify", b2.constData(), size_t(b2.size()))
                     .value("session_type")
                     .toInt(),
                 77);
    }

    void optionalFieldsKeepMessagesComplete_data() {
        QTest::addColumn<ZulRecord>("record");
        QTest::addColumn<bool>("complete");
        QTest::newRow("status push without stattype")
            << ZulRecord("UserStatusChangePushNotify",
                         m({{"id", 1u}, {"user_uuid", "u"}, {"status", 1}, {"device_type", 1}}))
            << true;
        QTest::newRow("read notice without version")
            << ZulRecord("IMMessageReadedNotify",
                         m({{"id", 1u}, {"contact_id", "c"}, {"readed_number", 1}, {"session_type", 1}}))
            << true;
        // The contrasting row: here the absent field is a required one, so the flag must come out
        // false.
        QTest::newRow("group detail without stat")
            << ZulRecord("GroupDetailGetResp", m({{"id", 1u}, {"errorno", 0}})) << false;
        QTest::newRow("special push without data")
            << ZulRecord("SpecialPushNotify", m({{"id", 1u},
                                                 {"group", "g"},
                                                 {"push_id", "p"},
                                                 {"descrip", "d"},
                                                 {"operation", "o"},
                                                 {"operator_id", "x"}}))
            << true;
    }
    void optionalFieldsKeepMessagesComplete() {
        QFETCH(ZulRecord, record);
        QFETCH(bool, complete);
        const QByteArray b = zul::encodeRecord(record);
        // Starts as the opposite of what is expected, so a decoder that never wrote the flag would
        // fail in each row.
        bool c = !complete;
        zul::decodeRecord(record.type, b.constData(), size_t(b.size()), &c);
        QCOMPARE(c, complete);
    }

    void badRecordsAreRefused_data() {
        QTest::addColumn<ZulRecord>("record");
        // Each row has a single thing wrong, so a row that stops failing points to the one check
        // that was lost.
        QTest::newRow("unknown type") << ZulRecord("NoSuchReq", m({{"id", 1u}}));
        QTest::newRow("unknown field") << ZulRecord("HelloReq", m({{"id", 1u}, {"param9", 1}}));
        QTest::newRow("text for a number") << ZulRecord("HelloReq", m({{"id", 1u}, {"param1", "three"}}));
        // id is unsigned; -1 must be refused rather than wrapped round to 4294967295.
        QTest::newRow("negative unsigned") << ZulRecord("HelloReq", m({{"id", -1}}));
        QTest::newRow("unlisted enumeration value")
            << ZulRecord("ChangeUserStatusReq", m({{"id", 1u}, {"status", 9}}));
        // A single text is not taken as a list of one element.
        QTest::newRow("scalar for a list") << ZulRecord("GroupNewReq", m({{"id", 1u}, {"members", "a"}}));
    }
    void badRecordsAreRefused() {
        QFETCH(ZulRecord, record);
        QString error;
        // Both results are checked because no bytes alone proves little: in this format a message
        // with no field set also encodes to nothing.
        QVERIFY(zul::encodeRecord(record, &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void bytesContentTravelsUnchanged() {
        // Holds a zero byte, which would end a C string, and ff, 80 and c3 28, which are not valid
        // UTF-8. Any detour through QString would alter them, so the field has to be handled as
        // bytes throughout.
        const QByteArray content = QByteArray::fromHex("00ff80c328") + QString::fromUtf8("中文😀").toUtf8();
        const QByteArray b = zul::encodeRecord({"ChatPriReq", m({{"id", 1u}, {"msg_content", content}})});
        const ZulRecord r = zul::decodeRecord("ChatPriReq", b.constData(), size_t(b.size()));
        QCOMPARE(r.value("msg_content").toByteArray(), content);
    }

    void decodedEnvelopeChangesHands() {
        // A decoded message lives inside its envelope; replacing it, making it plain and
        // dropping it must each free the right thing exactly once (the fuzz build checks with a
        // sanitiser; here the contents must stay right through every step).
        const QByteArray body =
            zul::encodeRecord({"ChatPriResp", m({{"id", 3u}, {"msg_uuid", QString(40, 'u')}})});
        std::unique_ptr<ZulMessage> msg(
            zul::decodeZulMessage(body.constData(), size_t(body.size()), ZulCmd::EChatPriResp));
        // The pointer is tested first, so a failed decode ends the test here instead of being
        // dereferenced.
        QVERIFY(msg && msg->message());
        QCOMPARE(msg->record().value("msg_uuid").toString(), QString(40, 'u'));

        // Hands a message of another type to the envelope, which owns it from then on; the test
        // keeps no pointer to delete. record() must follow the new content, not the decoded one.
        msg->setMessage(zul::recordToMessage({"ChatGrpResp", m({{"id", 4u}, {"msg_uuid", QString("g")}})}));
        QCOMPARE(msg->record().type, QString("ChatGrpResp"));
        msg->makePlain();
        QVERIFY(!msg->message());
        // Content can be held in two ways, as a message object or as a plain record. message()
        // sees only the first, while hasContent() and record() cover both.
        QVERIFY(msg->hasContent());
        QCOMPARE(msg->record().value("msg_uuid").toString(), QString("g"));

        // A second envelope goes plain straight from its decoded state, without a replacement in
        // between.
        std::unique_ptr<ZulMessage> again(
            zul::decodeZulMessage(body.constData(), size_t(body.size()), ZulCmd::EChatPriResp));
        again->makePlain();
        QCOMPARE(again->record().value("id").toUInt(), 3u);
        // Null drops whatever is held, here the plain record, and leaves the envelope empty with
        // an invalid record().
        again->setMessage(nullptr);
        QVERIFY(!again->hasContent());
        QVERIFY(!again->record().isValid());
    }

    // Sees the size alone: a schema edit that keeps it at 18753 passes, so a renumbered field has
    // to be caught by the golden bytes above.
    void descriptorSizeIsStable() {
        // Registered size of this schema file; a change means the schema itself changed.
        QCOMPARE(zul::schemaDescriptorSize(), 18753);
    }
};

QTEST_APPLESS_MAIN(tst_ZulSchema)
#include "tst_ZulSchema.moc"

/*
 * Drives ZulInterfaceLayer through a real ZulMsgManager against a test server, with a fake group
 * store behind it. A test sends through the layer, gets a sequence number back and waits for the
 * recorder's line with that number; then it compares the signal, the store's dump and the count of
 * requests still pending. init() logs alice in afresh for each test, and cleanup() takes the
 * objects down in an order that respects their plain pointers. The answers come from the server's
 * own logic, from canned handlers, or, for the time-outs, not at all.
 */
#include <QtTest>

#include <QTemporaryDir>

#include <memory>

#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/sync/ZulInterfaceLayer.h"
#include "im/sync/pushMsgManager.h"
#include "tests/im/FakeGroupStore.h"
#include "tests/support/TestStores.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMsgManager.h"

namespace {

ZulTimings fastTimings() {
    ZulTimings t;
    t.heartbeatIntervalMs = 600000;
    t.reloginDelayMs = 100;
    t.normalTimeoutMs = 1000;
    t.longTimeoutMs = 1500;
    return t;
}

// Every emission of the layer's nine signals, as "signal|msgId|error|[version|]msg[|grpId]".
struct Recorder : QObject {
    QStringList lines;
    explicit Recorder(ZulInterfaceLayer* l) {
        // Makes the slot for one signal. The name is kept as a bare pointer, so it has to be a
        // string literal, as in the calls below.
        auto three = [this](const char* name) {
            return [this, name](int id, int err, QString msg) {
                // The message goes in last, so that a percent marker in it is not filled by a
                // later value.
                lines << QStringLiteral("%1|%2|%3|%4").arg(name).arg(id).arg(err).arg(msg);
            };
        };
        auto versioned = [this](const char* name) {
            return [this, name](int id, int err, quint64 v, QString msg) {
                lines << QStringLiteral("%1|%2|%3|%4|%5").arg(name).arg(id).arg(err).arg(v).arg(msg);
            };
        };
        connect(l, &ZulInterfaceLayer::sigGrpList, this, versioned("list"));
        connect(l, &ZulInterfaceLayer::sigQuitGroup, this, versioned("quit"));
        connect(l, &ZulInterfaceLayer::sigGrpMemDel, this, three("memDel"));
        connect(l, &ZulInterfaceLayer::sigGrpMemAdd, this, three("memAdd"));
        connect(l, &ZulInterfaceLayer::sigGrpDetailMem, this, three("detail"));
        connect(l, &ZulInterfaceLayer::sigGrpDelete, this, three("delete"));
        connect(l, &ZulInterfaceLayer::sigGrpUpdate, this, three("update"));
        connect(l, &ZulInterfaceLayer::sigSessionSetting, this, three("setting"));
        connect(l, &ZulInterfaceLayer::sigGrpNew, this, [this](int id, int err, QString msg, QString gid) {
            lines << QStringLiteral("new|%1|%2|%3|%4").arg(id).arg(err).arg(msg, gid);
        });
    }
    // The emissions for one sequence, with the sequence replaced by "#".
    QStringList of(int seq) const {
        QStringList out;
        for (const QString& l : lines) {
            QStringList parts = l.split('|');
            // The field is compared whole, so sequence 1 does not pick up 12. For sequence 12 the
            // line delete|12|0| comes out as delete|#|0|, which lets a data row name its result
            // before the number is known.
            if (parts.value(1) == QString::number(seq)) {
                parts[1] = QStringLiteral("#");
                out << parts.join('|');
            }
        }
        return out;
    }
};

// The values differ from what the server holds for g-1, which reports the name g-1 and version 1,
// so a dump shows whether the stored row was kept or replaced.
ZulGroupStore::Detail storedGroup() {
    ZulGroupStore::Detail d;
    d.id = "g-1";
    d.name = "旧名";
    d.ico = "old.png";
    d.summary = "旧简介";
    d.creatorId = "u-alice";
    d.type = 1;
    d.version = 7;
    return d;
}

} // namespace

class tst_ZulInterfaceLayer : public QObject {
    Q_OBJECT
    TestStores m_stores;

private:
    std::unique_ptr<ZulTestServer> server;
    // The layer is given plain pointers to the engine and the store, so both have to outlive it.
    // The fixture owns them all.
    std::unique_ptr<ZulMsgManager> engine;
    std::unique_ptr<FakeGroupStore> store;
    std::unique_ptr<ZulInterfaceLayer> layer;
    std::unique_ptr<Recorder> rec;
    // Shared by all tests; init() writes install.ini in it again each time, because each test
    // starts a new server.
    QTemporaryDir dir;
    Qv_PublicSignal hub;

    // Fills only the fake store; the server has its own g-1, with u-carol as a third member. Role
    // 0 is the creator and 2 a plain member, which a dump writes as u-alice/0,u-bob/2.
    void seedStoredGroup() {
        store->details.insert("g-1", storedGroup());
        store->members.insert("g-1", {{"g-1", "u-alice", 0}, {"g-1", "u-bob", 2}});
    }

private slots:
    void initTestCase() { registerHubMetaTypes(); }

    // Runs before each test and each data row. The server is started first because its host and
    // port go into the settings file, and the engine is started only after that file is in place.
    void init() {
        server.reset(new ZulTestServer);
        QVERIFY(server->start());
        server->addAccount("alice@x.cn", "pw-a", "u-alice", "Alice");
        server->addAccount("bob@x.cn", "pw-b", "u-bob", "Bob");
        // The first member named is the creator, so alice may dissolve both groups. Carol and dan
        // have no account and appear only as members.
        server->addGroup("g-1", {"u-alice", "u-bob", "u-carol"});
        server->addGroup("g-2", {"u-alice", "u-dan"});
        const QString ini = dir.filePath("install.ini");
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("server/msgHost", server->host());
        s.setValue("server/msgPort", server->port());
        s.sync();
        InstallSettings::setFilePath(ini);
        setApiUserId("u-alice");
        setUserId("u-alice");
        engine.reset(new ZulMsgManager("1.0.0", nullptr, fastTimings()));
        engine->startService();
        // The slot writes to this local, so the listener that bounds the connection is declared
        // after it and is destroyed first at the end of the scope.
        int logins = 0;
        QObject listener;
        connect(engine.get(), &ZulMsgManager::sigLogin, &listener,
                [&logins](int st, UserStatus, QString) { logins += st == 0; });
        engine->login("alice@x.cn", "pw-a", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(logins, 1, 3000);
        store.reset(new FakeGroupStore);
        layer.reset(new ZulInterfaceLayer(engine.get(), store.get()));
        rec.reset(new Recorder(layer.get()));
    }

    // Takes things down from the user to the used: the recorder listens to the layer, and the
    // layer points at the engine and the store. The engine is stopped before its server is
    // destroyed.
    void cleanup() {
        rec.reset();
        layer.reset();
        engine->stop();
        engine.reset();
        server.reset();
        store.reset();
    }

    void buildersSendTheirRequests_data() {
        QTest::addColumn<QString>("builder");
        QTest::addColumn<quint64>("storedListVersion");
        QTest::addColumn<uint>("command");
        QTest::addColumn<QVariantMap>("fields"); // the whole request but its id
        // The members are not in alphabetical order, so sorting them would show, and the summary
        // has characters that matter to SQL and to text formatting.
        QTest::newRow("new, members in order") << "new" << quint64(0) << ZulCmd::EGroupNewReq
                                               << QVariantMap{{"name", "项目组"},
                                                              {"ico", "i.png"},
                                                              {"summary", "s;%'"},
                                                              {"type", 2},
                                                              {"members", QVariantList{"u-dan", "u-bob"}}};
        // An empty member list leaves the key out altogether, while the empty icon and summary are
        // still sent as empty texts.
        QTest::newRow("new without members has no members entry")
            << "newEmpty" << quint64(0) << ZulCmd::EGroupNewReq
            << QVariantMap{{"name", "n"}, {"ico", ""}, {"summary", ""}, {"type", 1}};
        QTest::newRow("update") << "update" << quint64(0) << ZulCmd::EGroupUpdateReq
                                << QVariantMap{{"group_uuid", "g-1"},
                                               {"name", "新名"},
                                               {"ico", "n.png"},
                                               {"summary", "新简介"},
                                               {"type", 100}};
        QTest::newRow("delete") << "delete" << quint64(0) << ZulCmd::EGroupDeleteReq
                                << QVariantMap{{"group_uuid", "g-1"}};
        QTest::newRow("add members") << "memAdd" << quint64(0) << ZulCmd::EGroupMemberAddReq
                                     << QVariantMap{{"group_uuid", "g-1"},
                                                    {"members", QVariantList{"u-eve", "u-dan"}}};
        QTest::newRow("remove members")
            << "memDel" << quint64(0) << ZulCmd::EGroupMemberDeleteReq
            << QVariantMap{{"group_uuid", "g-1"}, {"members", QVariantList{"u-bob"}}};
        QTest::newRow("list, nothing stored: version 0")
            << "list" << quint64(0) << ZulCmd::EGroupListGetReq
            << QVariantMap{{"user_uuid", "u-alice"}, {"version", 0ULL}};
        // This version needs more than 32 bits: cut to 32 it would arrive as 5.
        QTest::newRow("list, stored 64-bit version")
            << "list" << ((1ULL << 40) + 5) << ZulCmd::EGroupListGetReq
            << QVariantMap{{"user_uuid", "u-alice"}, {"version", (1ULL << 40) + 5}};
        QTest::newRow("detail") << "detail" << quint64(0) << ZulCmd::EGroupDetailMemberGetReq
                                << QVariantMap{{"group_uuid", "g-2"}};
        QTest::newRow("exit") << "exit" << quint64(0) << ZulCmd::EGroupExitReq
                              << QVariantMap{{"group_uuid", "g-2"}};
        // The switch travels as JSON text in pc, with common sent empty. The session type is 10001
        // with a user's id and 20001, in the next row, with a group's.
        QTest::newRow("no disturb on") << "settingOn" << quint64(0) << ZulCmd::ESessionSettingReq
                                       << QVariantMap{{"contact_id", "u-bob"},
                                                      {"session_type", 10001},
                                                      {"common", ""},
                                                      {"pc", "{\"no_disturb\":true}"}};
        QTest::newRow("no disturb off") << "settingOff" << quint64(0) << ZulCmd::ESessionSettingReq
                                        << QVariantMap{{"contact_id", "g-1"},
                                                       {"session_type", 20001},
                                                       {"common", ""},
                                                       {"pc", "{\"no_disturb\":false}"}};
    }
    void buildersSendTheirRequests() {
        QFETCH(QString, builder);
        QFETCH(quint64, storedListVersion);
        QFETCH(uint, command);
        QFETCH(QVariantMap, fields);
        store->listVersion = storedListVersion;
        int seq = -1;
        if (builder == "new")
            seq = layer->sendGroupNew({"项目组", "i.png", "s;%'", 2, {"u-dan", "u-bob"}});
        else if (builder == "newEmpty")
            seq = layer->sendGroupNew({"n", "", "", 1, {}});
        else if (builder == "update")
            seq = layer->sendGroupUpdate({"g-1", "新名", "n.png", "新简介", 100});
        else if (builder == "delete")
            seq = layer->sendGroupDelete("g-1");
        else if (builder == "memAdd")
            seq = layer->sendGroupMemberAdd("g-1", {"u-eve", "u-dan"});
        else if (builder == "memDel")
            seq = layer->sendGroupMemberDelete("g-1", {"u-bob"});
        else if (builder == "list")
            seq = layer->sendGroupListGet();
        else if (builder == "detail")
            seq = layer->sendGroupDetailMemberGet("g-2");
        else if (builder == "exit")
            seq = layer->sendGroupExit("g-2");
        else if (builder == "settingOn")
            seq = layer->sendSessionSetting({"u-bob", 10001, true});
        else if (builder == "settingOff")
            seq = layer->sendSessionSetting({"g-1", 20001, false});
        QVERIFY(seq > 0);
        QTRY_COMPARE_WITH_TIMEOUT(server->countReceived(command), 1, 3000);
        const ZulTestServer::Received got = server->receivedOf(command).first();
        QVERIFY(got.complete);
        QVariantMap sent = got.record.fields;
        // take() removes the id as it reads it, so that the comparison after it covers all the
        // other fields and an extra one fails too.
        QCOMPARE(sent.take("id").toInt(), seq);
        QCOMPARE(sent, fields);
        // Every request ends with one answer of its own.
        QTRY_COMPARE_WITH_TIMEOUT(rec->of(seq).size(), 1, 3000);
    }

    // Group type 7, group type -1 and session type 10002 must each be turned down with -1 instead
    // of a sequence, with nothing sent and no request left waiting.
    void buildersRefuseValuesOutsideTheSchema() {
        QCOMPARE(layer->sendGroupNew({"n", "", "", 7, {}}), -1);
        QCOMPARE(layer->sendGroupUpdate({"g-1", "n", "", "", -1}), -1);
        QCOMPARE(layer->sendSessionSetting({"u-bob", 10002, true}), -1);
        // Gives a request sent by mistake time to reach the server; checked at once, the count
        // could be 0 either way.
        QTest::qWait(200);
        QCOMPARE(server->countReceived(ZulCmd::EGroupNewReq) +
                     server->countReceived(ZulCmd::EGroupUpdateReq) +
                     server->countReceived(ZulCmd::ESessionSettingReq),
                 0);
        QCOMPARE(layer->pendingCount(), 0);
    }

    // A null engine is allowed: each builder returns -1, and neither a waiting request nor a
    // signal comes of it. The orphan needs its own recorder, since rec listens to the fixture's
    // layer.
    void withoutEngineNothingIsSent() {
        ZulInterfaceLayer orphan(nullptr, store.get());
        Recorder r(&orphan);
        QCOMPARE(orphan.sendGroupNew({"n", "", "", 1, {"u-bob"}}), -1);
        QCOMPARE(orphan.sendGroupUpdate({"g-1", "n", "", "", 1}), -1);
        QCOMPARE(orphan.sendGroupDelete("g-1"), -1);
        QCOMPARE(orphan.sendGroupMemberAdd("g-1", {"u-bob"}), -1);
        QCOMPARE(orphan.sendGroupMemberDelete("g-1", {"u-bob"}), -1);
        QCOMPARE(orphan.sendGroupListGet(), -1);
        QCOMPARE(orphan.sendGroupDetailMemberGet("g-1"), -1);
        QCOMPARE(orphan.sendGroupExit("g-1"), -1);
        QCOMPARE(orphan.sendSessionSetting({"u-bob", 10001, true}), -1);
        QCOMPARE(orphan.pendingCount(), 0);
        QTest::qWait(200);
        QVERIFY(r.lines.isEmpty());
    }

    void sequenceStartsAgainAtOneAfterTheLargest() {
        // The next number is then 2147483647, the largest 32-bit int. The one after must be 1, not
        // 0 or a negative number, because the tests here take a positive value for a request sent
        // and -1 for one refused.
        ZulMsgManager::setSequenceForTest(2147483646);
        QCOMPARE(layer->sendGroupDetailMemberGet("g-1"), 2147483647);
        QCOMPARE(layer->sendGroupDetailMemberGet("g-2"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(rec->lines.size(), 2, 3000);
        QCOMPARE(rec->of(2147483647), QStringList{"detail|#|0|"});
        QCOMPARE(rec->of(1), QStringList{"detail|#|0|"});
        QCOMPARE(layer->pendingCount(), 0);
    }

    // A stored row reads id|name|icon|summary|creator|type|version|live or deleted|members with
    // roles. The whole dump is compared, so a stray extra row fails as well.
    void answersKeepTheStoreInStep_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("seeded"); // g-1 stored beforehand (name 旧名, alice creator, bob member)
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QStringList>("stored");
        const QString v1 = QString::number(1);
        QTest::newRow("create: the user is the only member, as creator")
            << "new" << false << "new|#|0||grp-1"
            << QStringList{"grp-1|项目组|i.png|简介|u-alice|2|1|live|u-alice/0"};
        // The type is taken over with the texts, here from 1 to 3, while creator, version 7 and
        // members are left alone.
        QTest::newRow("update a stored group: texts replaced, the rest kept")
            << "update" << true << "update|#|0|"
            << QStringList{"g-1|新名|n.png|新简介|u-alice|3|7|live|u-alice/0,u-bob/2"};
        // The server knows g-1 and reports success, but an update alone must not create a row in
        // the store.
        QTest::newRow("update a group not stored: nothing written")
            << "update" << false << "update|#|0|" << QStringList{};
        QTest::newRow("delete a stored group: row kept, marked, members gone")
            << "delete" << true << "delete|#|0|"
            << QStringList{"g-1|旧名|old.png|旧简介|u-alice|1|7|deleted|"};
        // Type 1 and version 0 are what a fresh row has; the same pair is seen below for a
        // dissolved group and after leaving.
        QTest::newRow("delete a group not stored: a fresh deleted row")
            << "delete" << false << "delete|#|0|" << QStringList{"g-1|||||1|0|deleted|"};
        QTest::newRow("refused delete changes nothing")
            << "deleteNotCreator" << true << "delete|#|320003|只有群主可以解散群组"
            << QStringList{"g-1|旧名|old.png|旧简介|u-alice|1|7|live|u-alice/0,u-bob/2"};
        QTest::newRow("add members in order as members")
            << "memAdd" << true << "memAdd|#|0|"
            << QStringList{"g-1|旧名|old.png|旧简介|u-alice|1|7|live|u-alice/0,u-bob/2,u-eve/2,u-dan/2"};
        QTest::newRow("remove members") << "memDel" << true << "memDel|#|0|"
                                        << QStringList{"g-1|旧名|old.png|旧简介|u-alice|1|7|live|u-alice/0"};
        // The store starts empty, so the row and all three members, u-carol among them, can only
        // come from the answer.
        QTest::newRow("detail of a live group: detail and roles")
            << "detail" << false << "detail|#|0|"
            << QStringList{"g-1|g-1|||u-alice|1|1|live|u-alice/0,u-bob/2,u-carol/2"};
        // The answer reports no error although the group is gone; that shows only in the stored
        // row being marked deleted.
        QTest::newRow("detail of a dissolved group: its history, deleted")
            << "detailDissolved" << false << "detail|#|0|" << QStringList{"g-2|g-2||||1|0|deleted|"};
        // Leaving is not stored like deleting: icon, summary, creator and version 7 are dropped
        // and just the name is carried over.
        QTest::newRow("leave: fresh deleted row with the stored name only")
            << "exit" << true << "quit|#|0|2|" << QStringList{"g-1|旧名||||1|0|deleted|"};
        QTest::newRow("session setting stores nothing")
            << "setting" << false << "setting|#|0|" << QStringList{};
    }
    void answersKeepTheStoreInStep() {
        QFETCH(QString, action);
        QFETCH(bool, seeded);
        QFETCH(QString, signal);
        QFETCH(QStringList, stored);
        if (seeded)
            seedStoredGroup();
        int seq = -1;
        if (action == "new") {
            seq = layer->sendGroupNew({"项目组", "i.png", "简介", 2, {}});
        } else if (action == "update") {
            seq = layer->sendGroupUpdate({"g-1", "新名", "n.png", "新简介", 3});
        } else if (action == "delete") {
            seq = layer->sendGroupDelete("g-1");
        } else if (action == "deleteNotCreator") {
            // Naming bob first makes him the creator on the server, so alice's request is refused
            // although her store still calls her the creator.
            server->addGroup("g-1", {"u-bob", "u-alice"}); // bob's group
            seq = layer->sendGroupDelete("g-1");
        } else if (action == "memAdd") {
            seq = layer->sendGroupMemberAdd("g-1", {"u-eve", "u-dan"});
        } else if (action == "memDel") {
            seq = layer->sendGroupMemberDelete("g-1", {"u-bob"});
        } else if (action == "detail") {
            seq = layer->sendGroupDetailMemberGet("g-1");
        } else if (action == "detailDissolved") {
            // The delete has to be answered before the store is cleared, because its answer writes
            // a row of its own. With the store empty, the row compared at the end comes from the
            // detail answer.
            const int del = layer->sendGroupDelete("g-2");
            QTRY_COMPARE_WITH_TIMEOUT(rec->of(del).size(), 1, 3000);
            store->details.clear();
            store->members.clear();
            seq = layer->sendGroupDetailMemberGet("g-2");
        } else if (action == "exit") {
            seq = layer->sendGroupExit("g-1");
        } else if (action == "setting") {
            seq = layer->sendSessionSetting({"u-bob", 10001, true});
        }
        QVERIFY(seq > 0);
        QTRY_COMPARE_WITH_TIMEOUT(rec->of(seq).size(), 1, 3000);
        QCOMPARE(rec->of(seq).first(), signal);
        // Read as soon as the signal has been seen, with no further wait: the store must be
        // written by then.
        QCOMPARE(store->dump(), stored);
        QCOMPARE(layer->pendingCount(), 0);
        if (action == "setting")
            QCOMPARE(server->sessionSetting("u-alice", "u-bob", 10001),
                     QStringLiteral("{\"no_disturb\":true}"));
    }

    void groupListIsSavedWithItsVersion() {
        store->listVersion = 3;
        const int seq = layer->sendGroupListGet();
        QTRY_COMPARE_WITH_TIMEOUT(rec->of(seq).size(), 1, 3000);
        const quint64 v = server->groupListVersion();
        QCOMPARE(rec->of(seq).first(), QStringLiteral("list|#|0|%1|").arg(v));
        QCOMPARE(store->listVersion, v);
        QCOMPARE(store->list.size(), 2);
        QCOMPARE(store->list.at(0).id, QStringLiteral("g-1"));
        QCOMPARE(store->list.at(1).id, QStringLiteral("g-2"));
        QCOMPARE(store->list.at(1).version, 1);
    }

    void cannedAnswers_data() {
        QTest::addColumn<uint>("command");
        QTest::addColumn<ZulRecord>("answer"); // its id is filled in
        QTest::addColumn<bool>("failWrites");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QStringList>("stored"); // g-1 is stored beforehand
        // What seedStoredGroup() leaves in the store; a row that expects it says the answer
        // changed no stored group.
        const QString live = "g-1|旧名|old.png|旧简介|u-alice|1|7|live|u-alice/0,u-bob/2";
        const QVariantMap detail{{"uuid", "g-1"},
                                 {"creator_uuid", "u-bob"},
                                 {"version", (1ULL << 32) + 9},
                                 {"name", "N"},
                                 {"ico", "I"},
                                 {"type", 1},
                                 {"summary", "S"}};
        // Error and stat 1 together mark the group deleted, replace its name and empty its
        // members. The rows that follow show that neither an error nor stat 1 is enough alone.
        QTest::newRow("failed detail with GS_NO_EXISTS: unknown group, deleted, no members")
            << ZulCmd::EGroupDetailMemberGetReq
            << ZulRecord("GroupDetailMemberGetResp", {{"errorno", 320001}, {"msg", "不存在"}, {"stat", 1}})
            << false << "detail|#|320001|不存在" << QStringList{"g-1|未知群组||||1|0|deleted|"};
        QTest::newRow("failed detail without stat changes nothing")
            << ZulCmd::EGroupDetailMemberGetReq << ZulRecord("GroupDetailMemberGetResp", {{"errorno", 500}})
            << false << "detail|#|500|" << QStringList{live};
        QTest::newRow("failed detail with another stat changes nothing")
            << ZulCmd::EGroupDetailMemberGetReq
            << ZulRecord("GroupDetailMemberGetResp", {{"errorno", 500}, {"stat", 2}}) << false
            << "detail|#|500|" << QStringList{live};
        QTest::newRow("good detail with GS_NO_EXISTS changes nothing")
            << ZulCmd::EGroupDetailMemberGetReq
            << ZulRecord("GroupDetailMemberGetResp", {{"errorno", 0}, {"stat", 1}}) << false << "detail|#|0|"
            << QStringList{live};
        // A detail is at hand but is not written: of these answers only the one with errorno 0 and
        // stat 2 gets its detail stored.
        QTest::newRow("good detail without stat is not an existing group")
            << ZulCmd::EGroupDetailMemberGetReq
            << ZulRecord("GroupDetailMemberGetResp", {{"errorno", 0}, {"detail", detail}}) << false
            << "detail|#|0|" << QStringList{live};
        // The version sent is 2^32 + 9 and the stored one is 9. The member list is replaced, not
        // merged: only u-bob with role 0 remains, and alice is gone.
        QTest::newRow("detail version keeps its low 32 bits")
            << ZulCmd::EGroupDetailMemberGetReq
            << ZulRecord("GroupDetailMemberGetResp",
                         {{"errorno", 0},
                          {"stat", 2},
                          {"detail", detail},
                          {"rel", QVariantList{QVariantMap{{"user_uuid", "u-bob"}, {"role", 0}}}}})
            << false << "detail|#|0|" << QStringList{"g-1|N|I|S|u-bob|1|9|live|u-bob/0"};
        QTest::newRow("created without detail: nothing stored, no id")
            << ZulCmd::EGroupNewReq << ZulRecord("GroupNewResp", {{"errorno", 0}}) << false << "new|#|0||"
            << QStringList{live};
        QTest::newRow("empty list saved with its version")
            << ZulCmd::EGroupListGetReq << ZulRecord("GroupListGetResp", {{"errorno", 0}, {"version", 77ULL}})
            << false << "list|#|0|77|" << QStringList{live};
        // The server answered without error, so the 1 and the message come from the layer when the
        // store refuses the write. The version of the answer, 78, is passed on all the same.
        QTest::newRow("list not saved: error 1")
            << ZulCmd::EGroupListGetReq << ZulRecord("GroupListGetResp", {{"errorno", 0}, {"version", 78ULL}})
            << true << "list|#|1|78|数据库操作失败！" << QStringList{live};
        // The answer has no version and the signal carries 0. A list that timed out carries
        // kNoVersion instead, so the two can be told apart.
        QTest::newRow("failed list keeps the server's error")
            << ZulCmd::EGroupListGetReq << ZulRecord("GroupListGetResp", {{"errorno", 9}, {"msg", "忙"}})
            << false << "list|#|9|0|忙" << QStringList{live};
        QTest::newRow("exit without version")
            << ZulCmd::EGroupExitReq << ZulRecord("GroupExitResp", {{"errorno", 4}}) << false << "quit|#|4|0|"
            << QStringList{live};
    }
    void cannedAnswers() {
        QFETCH(uint, command);
        QFETCH(ZulRecord, answer);
        QFETCH(bool, failWrites);
        QFETCH(QString, signal);
        QFETCH(QStringList, stored);
        seedStoredGroup();
        store->failWrites = failWrites;
        // An answer's command is the request's with this one bit set.
        const uint respCommand = command | 0x01000000u;
        server->setHandler(command, [answer, respCommand](const ZulRecord& req, const QString&) {
            ZulRecord a = answer;
            a.fields.insert("id", req.value("id"));
            return ZulTestServer::Reply{{respCommand, a}};
        });
        int seq = -1;
        if (command == ZulCmd::EGroupDetailMemberGetReq)
            seq = layer->sendGroupDetailMemberGet("g-1");
        else if (command == ZulCmd::EGroupNewReq)
            seq = layer->sendGroupNew({"n", "", "", 1, {}});
        else if (command == ZulCmd::EGroupListGetReq)
            seq = layer->sendGroupListGet();
        else if (command == ZulCmd::EGroupExitReq)
            seq = layer->sendGroupExit("g-1");
        QTRY_COMPARE_WITH_TIMEOUT(rec->of(seq).size(), 1, 3000);
        QCOMPARE(rec->of(seq).first(), signal);
        QCOMPARE(store->dump(), stored);
        QCOMPARE(layer->pendingCount(), 0);
    }

    void twoWaitingRequestsEachGetTheirOwnAnswer() {
        // The server holds the first request and answers both, newest first, when the second comes.
        QList<ZulRecord> held;
        ZulTestServer* srv = server.get();
        server->setHandler(
            ZulCmd::EGroupDetailMemberGetReq, [&held, srv](const ZulRecord& req, const QString&) {
                held << req;
                ZulTestServer::Reply out;
                // An empty reply sends nothing, so the first request is left waiting until the
                // second arrives.
                if (held.size() < 2)
                    return out;
                for (int i = held.size() - 1; i >= 0; --i) {
                    const QString gid = held.at(i).value("group_uuid").toString();
                    QVariantList rel;
                    // Role 2 for all, the creator too: the u-alice/2 in the dump shows that roles
                    // are taken from the answer, not worked out from creator_uuid.
                    for (const QString& m : srv->group(gid).members)
                        rel << QVariantMap{{"user_uuid", m}, {"role", 2}};
                    out << qMakePair(ZulCmd::EGroupDetailMemberGetResp,
                                     ZulRecord("GroupDetailMemberGetResp",
                                               {{"id", held.at(i).value("id")},
                                                {"errorno", 0},
                                                {"stat", 2},
                                                {"rel", rel},
                                                {"detail", QVariantMap{{"uuid", gid},
                                                                       {"creator_uuid", "u-alice"},
                                                                       {"version", 1ULL},
                                                                       {"name", gid + "-name"},
                                                                       {"ico", ""},
                                                                       {"type", 1},
                                                                       {"summary", ""}}}}));
                }
                return out;
            });
        // Two waiting actions, each keeping its own sequence and hearing every answer.
        QList<int> heardByFirst, heardBySecond;
        // The slots hold these by reference and are connected before the sends, so they see the
        // sequences once they are assigned.
        int first = -1, second = -1;
        QObject listeners;
        connect(layer.get(), &ZulInterfaceLayer::sigGrpDetailMem, &listeners, [&](int id, int, QString) {
            if (id == first)
                heardByFirst << id;
        });
        connect(layer.get(), &ZulInterfaceLayer::sigGrpDetailMem, &listeners, [&](int id, int, QString) {
            if (id == second)
                heardBySecond << id;
        });
        first = layer->sendGroupDetailMemberGet("g-1");
        second = layer->sendGroupDetailMemberGet("g-2");
        QCOMPARE(layer->pendingCount(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(rec->lines.size(), 2, 3000);
        // The second request is answered first. Matching answers by order of sending would give
        // each sequence the other's answer; they have to be matched by id.
        QCOMPARE(rec->lines,
                 (QStringList{QString("detail|%1|0|").arg(second), QString("detail|%1|0|").arg(first)}));
        QCOMPARE(heardByFirst, QList<int>{first});
        QCOMPARE(heardBySecond, QList<int>{second});
        // The names were built from the group each request asked for, so a swapped answer would
        // show in these rows.
        QCOMPARE(store->dump(), (QStringList{"g-1|g-1-name|||u-alice|1|1|live|u-alice/2,u-bob/2,u-carol/2",
                                             "g-2|g-2-name|||u-alice|1|1|live|u-alice/2,u-dan/2"}));
        QCOMPARE(layer->pendingCount(), 0);
    }

    void unansweredRequestsTimeOut_data() {
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QString>("signal");
        const QString all = QString::number(ZulInterfaceLayer::kNoVersion);
        // The texts are compared to the letter. Seven builders report timout and two, exit and
        // setting, report timeout, so a change of wording in the layer has to be made here too.
        QTest::newRow("new") << "new"
                             << "new|#|70000|timout|";
        QTest::newRow("update") << "update"
                                << "update|#|70000|timout";
        QTest::newRow("delete") << "delete"
                                << "delete|#|70000|timout";
        QTest::newRow("add members") << "memAdd"
                                     << "memAdd|#|70000|timout";
        QTest::newRow("remove members") << "memDel"
                                        << "memDel|#|70000|timout";
        QTest::newRow("list: all-bits version") << "list"
                                                << "list|#|70000|" + all + "|timout";
        QTest::newRow("detail") << "detail"
                                << "detail|#|70000|timout";
        QTest::newRow("exit: timeout spelt right") << "exit"
                                                   << "quit|#|70000|" + all + "|timeout";
        QTest::newRow("setting: timeout spelt right") << "setting"
                                                      << "setting|#|70000|timeout";
    }
    void unansweredRequestsTimeOut() {
        QFETCH(QString, builder);
        QFETCH(QString, signal);
        seedStoredGroup();
        // Compared again at the end: nothing may be written in advance of an answer, so even
        // delete and exit leave the store as it was.
        const QStringList before = store->dump();
        // Silenced only after init() has logged in. The time-out is shortened before the request
        // is sent, to well below the 3 seconds waited for its signal.
        server->setSilent(true);
        layer->setTimeoutMs(250);
        int seq = -1;
        if (builder == "new")
            seq = layer->sendGroupNew({"n", "", "", 1, {"u-bob"}});
        else if (builder == "update")
            seq = layer->sendGroupUpdate({"g-1", "n", "", "", 1});
        else if (builder == "delete")
            seq = layer->sendGroupDelete("g-1");
        else if (builder == "memAdd")
            seq = layer->sendGroupMemberAdd("g-1", {"u-eve"});
        else if (builder == "memDel")
            seq = layer->sendGroupMemberDelete("g-1", {"u-bob"});
        else if (builder == "list")
            seq = layer->sendGroupListGet();
        else if (builder == "detail")
            seq = layer->sendGroupDetailMemberGet("g-1");
        else if (builder == "exit")
            seq = layer->sendGroupExit("g-1");
        else if (builder == "setting")
            seq = layer->sendSessionSetting({"u-bob", 10001, true});
        QVERIFY(seq > 0);
        QTRY_COMPARE_WITH_TIMEOUT(rec->of(seq).size(), 1, 3000);
        QCOMPARE(rec->of(seq).first(), signal);
        // The context of a request that can no longer be answered is released.
        QCOMPARE(layer->pendingCount(), 0);
        QCOMPARE(store->dump(), before);
    }

    void lateAnswerAfterTheTimeOutChangesNothing() {
        seedStoredGroup();
        server->setSilent(true);
        layer->setTimeoutMs(200);
        const int seq = layer->sendGroupDelete("g-1");
        QTRY_COMPARE_WITH_TIMEOUT(rec->of(seq).size(), 1, 3000);
        server->setSilent(false);
        // A successful answer made by hand with the sequence that has already timed out. If it
        // were still accepted, g-1 would be marked deleted.
        server->sendTo("u-alice", ZulCmd::EGroupDeleteResp,
                       {"GroupDeleteResp", {{"id", uint(seq)}, {"errorno", 0}}});
        // Time for the late answer to arrive; without the wait the checks could pass before it
        // did.
        QTest::qWait(300);
        QCOMPARE(rec->of(seq), QStringList{"delete|#|70000|timout"});
        QCOMPARE(store->dump().value(0).section('|', 7, 7), QStringLiteral("live"));
    }

    void groupChangesReachTheOtherMembersAsPushes() {
        // Bob gets an engine of his own, so that he is logged in to the same server next to alice.
        // cleanup() knows nothing of this engine, so the test has to stop it itself.
        ZulMsgManager bob("1.0.0", nullptr, fastTimings());
        bob.startService();
        int logins = 0;
        QObject ctx;
        connect(&bob, &ZulMsgManager::sigLogin, &ctx,
                [&logins](int st, UserStatus, QString) { logins += st == 0; });
        bob.login("bob@x.cn", "pw-b", "u-bob", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(logins, 1, 3000);
        pushMsgManager bobsPushes(m_stores, nullptr, &bob);
        QStringList changed;
        connect(&hub, &Qv_PublicSignal::sigGroupChangeToUserListMgr, &ctx,
                [&changed](QString id) { changed << id; });

        const int update = layer->sendGroupUpdate({"g-1", "新名", "", "", 1});
        // Waits for the first push before the next change is sent, so that each change is seen to
        // add one entry.
        QTRY_COMPARE_WITH_TIMEOUT(changed, QStringList{"g-1"}, 3000);
        QCOMPARE(rec->of(update).value(0), QStringLiteral("update|#|0|"));
        layer->sendGroupMemberAdd("g-1", {"u-eve"});
        QTRY_COMPARE_WITH_TIMEOUT(changed, (QStringList{"g-1", "g-1"}), 3000);
        // The one who acted is not told of her own change.
        QCOMPARE(engine->pushQueueSize(), 0);
        QCOMPARE(server->group("g-1").members, (QStringList{"u-alice", "u-bob", "u-carol", "u-eve"}));
        bob.stop();
    }

    void timeOutOfARequestTheLayerDoesNotSendRaisesNothing() {
        server->setSilent(true);
        // Takes a number from the counter that the layer uses as well and posts straight to the
        // engine, so the layer has no record of the request when its time-out comes in.
        const int seq = ZulMsgManager::nextSequence();
        QCOMPARE(engine->postRequest({"GroupDetailGetReq", {{"group_uuid", "g-1"}}},
                                     ZulCmd::EGroupDetailGetReq, seq, 150),
                 seq);
        int queued = 0;
        QObject listener;
        // Watches the engine itself, because silence from the layer alone would not prove that the
        // time-out had come.
        connect(engine.get(), &ZulMsgManager::sigNewGrpRsp, &listener, [&queued] { ++queued; });
        QTRY_COMPARE_WITH_TIMEOUT(queued, 1, 3000);
        QTest::qWait(100);
        QVERIFY(rec->lines.isEmpty());
        QCOMPARE(engine->groupQueueSize(), 0); // taken and released all the same
    }
};

// Runs with a QCoreApplication and no GUI, which is enough for the event loop that the waits above
// depend on.
QTEST_GUILESS_MAIN(tst_ZulInterfaceLayer)
#include "tst_ZulInterfaceLayer.moc"

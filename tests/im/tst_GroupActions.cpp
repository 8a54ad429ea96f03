// The engine's group and session-setting actions against the messaging test server: each start
// gets exactly its own answer, time-outs and store read-backs become failures, member changes
// add before they remove, and the group list is checked once per run.

#include <QtTest>

#include <QTemporaryDir>

#include <memory>

#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/ServerHubRequests.h"
#include "im/groupacts/ActGroupAddMem.h"
#include "im/groupacts/ActGroupCheckData.h"
#include "im/groupacts/ActGroupDelMem.h"
#include "im/groupacts/ActGroupDelete.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/groupacts/ActGroupGetAll.h"
#include "im/groupacts/ActGroupNew.h"
#include "im/groupacts/ActGroupQuit.h"
#include "im/groupacts/ActGroupUpdate.h"
#include "im/groupacts/ActGroupUpdateMem.h"
#include "im/groupacts/ActQmsgSettingSet.h"
#include "im/groupacts/EngineGroupOpMaker.h"
#include "im/sync/ZulInterfaceLayer.h"
#include "tests/im/FakeGroupStore.h"
#include "tests/support/TestStores.h"
#include "tests/support/msg/ZulTestServer.h"
#include "ui/frame/GroupHelpers.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMsgManager.h"

namespace {

// Waits are short enough for an unanswered request to end within the 3000 ms most tests allow. The
// heartbeat interval is ten minutes, so heartbeats stay out of the tests' traffic.
ZulTimings groupActTimings() {
    ZulTimings t;
    t.heartbeatIntervalMs = 600000;
    t.reloginDelayMs = 100;
    t.normalTimeoutMs = 1000;
    t.longTimeoutMs = 1500;
    return t;
}

// Every callback an action made, as "flag|msg".
struct Calls {
    // In order of arrival, so the size is also the number of callbacks. A success without a
    // message gives "1|", a failure with one gives for example "0|timout".
    QStringList lines;
    // The actions take a plain function and a void pointer, so the object to fill travels as self.
    // It must be a Calls that lives until the answer has come. Being a template, it fits each
    // response type that has isSucceed and msg.
    template <class Rsp> static void cb(const Rsp* rsp, void* self) {
        static_cast<Calls*>(self)->lines << QStringLiteral("%1|%2").arg(rsp->isSucceed ? 1 : 0).arg(rsp->msg);
    }
};

// Members of the test server's group, sorted, as "a,b,c".
QString membersOf(const ZulTestServer& s, const QString& g) {
    // Sorted so that a comparison does not depend on the order in which members joined. Capitals
    // sort before small letters, so "U-BOB" comes ahead of "u-alice". A group without members
    // gives an empty string, which is also what the unknown group's row expects.
    QStringList m = s.group(g).members;
    m.sort();
    return m.join(',');
}

} // namespace

// One login serves the entire run. The tests share the server, the engine, the layer and the
// store; init puts the groups and the store back before each test or data row, and cleanup removes
// what a test changed on the server's side. The actions are built without an engine or layer
// argument, so they depend on initTestCase having made both.
class tst_GroupActions : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Qv_PublicSignal m_hub;
    std::unique_ptr<ZulTestServer> m_server;
    std::unique_ptr<ZulMsgManager> m_engine;
    std::unique_ptr<ZulInterfaceLayer> m_layer;
    // Stands behind the layer as its group store. Tests fill it directly to decide what a read
    // finds, and set failWrites to make it refuse new data.
    FakeGroupStore m_store;

    // Makes the server keep silent for one request kind, so the layer's time-out answers.
    void silence(quint32 command) {
        // An empty Reply sends nothing back, yet the request still counts as received. The handler
        // stays until it is removed, so a command silenced here has to be in cleanup's list, or
        // later tests would time out as well.
        m_server->setHandler(command,
                             [](const ZulRecord&, const QString&) { return ZulTestServer::Reply(); });
    }

private slots:
    // The order matters: the port is known once the server has started, the settings file needs
    // that port, and the engine is made after the settings are in place. The layer comes last, on
    // an engine that is already logged in.
    void initTestCase() {
        registerHubMetaTypes();
        m_server.reset(new ZulTestServer);
        QVERIFY(m_server->start());
        m_server->addAccount("alice@x.cn", "pw-a", "u-alice", "Alice");
        const QString ini = m_dir.filePath("install.ini");
        {
            // The inner block ends the QSettings object, whose destructor writes the values to
            // disk before InstallSettings is pointed at the file.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("server/msgHost", m_server->host());
            s.setValue("server/msgPort", m_server->port());
        }
        InstallSettings::setFilePath(ini);
        setApiUserId("u-alice");
        setUserId("u-alice");
        m_engine.reset(new ZulMsgManager("1.0.0", nullptr, groupActTimings()));
        m_engine->startService();
        int logins = 0;
        // A local object as the connection's context: the connection ends with this function, so
        // the lambda cannot run later with a reference to a counter that is gone.
        QObject listener;
        connect(m_engine.get(), &ZulMsgManager::sigLogin, &listener,
                [&logins](int st, UserStatus, QString) { logins += st == 0; });
        m_engine->login("alice@x.cn", "pw-a", "u-alice", ONLINE);
        QTRY_COMPARE_WITH_TIMEOUT(logins, 1, 3000);
        m_layer = std::make_unique<ZulInterfaceLayer>(m_engine.get(), &m_store);
        // Well below the engine's 1000 ms, so for requests the layer waits on, its own time-out
        // comes first and a silenced request costs a test little time.
        m_layer->setTimeoutMs(300);
    }

    // Takes things down in reverse order of use. The layer holds pointers to the engine and to
    // m_store, so it goes first, and the engine is stopped before the server it is connected to
    // disappears.
    void cleanupTestCase() {
        m_layer.reset();
        m_engine->stop();
        m_engine.reset();
        m_server.reset();
    }

    // Runs before each data row too. Tests add, remove and dissolve, so both groups are set up
    // anew, and the received requests are cleared because many checks compare exact counts. The
    // list-checked flag is static and outlives the actions: without the reset, the first
    // successful check would switch off the check for the tests after it.
    void init() {
        m_server->addGroup("g-1", {"u-alice", "u-bob", "u-carol"});
        m_server->addGroup("g-2", {"u-alice", "u-dan"});
        m_server->clearReceived();
        m_store.details.clear();
        m_store.members.clear();
        m_store.list.clear();
        m_store.failWrites = false;
        m_store.failReads = false;
        ActGroupCheckData::setGroupListChecked(false);
    }

    // Qt Test calls this after a failed test as well, so a handler left by an early return does
    // not reach the next test.
    void cleanup() {
        for (quint32 c : {ZulCmd::EGroupMemberAddReq, ZulCmd::EGroupMemberDeleteReq, ZulCmd::EGroupExitReq,
                          ZulCmd::EGroupListGetReq, ZulCmd::EGroupDetailMemberGetReq,
                          ZulCmd::ESessionSettingReq, ZulCmd::EGroupNewReq, ZulCmd::EGroupDeleteReq})
            m_server->removeHandler(c);
        // Requests still waiting must end here; otherwise their late answers or time-outs could
        // fall into the next test.
        QTRY_COMPARE_WITH_TIMEOUT(m_layer->pendingCount(), 0, 2000);
    }

    void memberActionsChangeTheServerGroup_data() {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("members");
        QTest::newRow("add") << true << "g-1" << QStringList{"u-eve"} << true
                             << "u-alice,u-bob,u-carol,u-eve";
        QTest::newRow("remove") << false << "g-1" << QStringList{"u-bob"} << true << "u-alice,u-carol";
        QTest::newRow("add to unknown group") << true << "g-x" << QStringList{"u-eve"} << false << "";
    }
    void memberActionsChangeTheServerGroup() {
        QFETCH(bool, add);
        QFETCH(QString, group);
        QFETCH(QStringList, ids);
        QFETCH(bool, ok);
        QFETCH(QString, members);
        Calls calls;
        ActGroupAddMem a;
        ActGroupDelMem d;
        // Only one of the two actions is started, the other stays idle. A true return means the
        // start was taken; the answer needs the event loop, so the action is still busy on the
        // next line.
        QVERIFY(add ? a.startAsync(group, ids, &Calls::cb<ActGroupRsp>, &calls)
                    : d.startAsync(group, ids, &Calls::cb<ActGroupRsp>, &calls));
        QVERIFY(add ? a.isBusy() : d.isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(calls.lines.size(), 1, 3000);
        // Only the flag is compared, as the rows do not fix the message.
        QCOMPARE(calls.lines.first().left(1), ok ? QString("1") : QString("0"));
        QVERIFY(!a.isBusy() && !d.isBusy());
        QCOMPARE(membersOf(*m_server, group), members);
    }

    // A refused start must neither send a request nor disturb the one that is waiting: the first
    // callback still arrives, once, and g-2 stays as it was.
    void startWhileBusyIsRefusedAndSendsNothing() {
        Calls calls;
        ActGroupAddMem a;
        QVERIFY(a.startAsync("g-1", {"u-eve"}, &Calls::cb<ActGroupRsp>, &calls));
        QVERIFY(!a.startAsync("g-2", {"u-fay"}, &Calls::cb<ActGroupRsp>, &calls));
        QTRY_COMPARE_WITH_TIMEOUT(calls.lines.size(), 1, 3000);
        // The wait above stops at the first match, so it would miss a second callback. Running the
        // event loop a little longer gives a wrong extra answer time to show up.
        QTest::qWait(100);
        QCOMPARE(calls.lines.size(), 1);
        QCOMPARE(m_server->countReceived(ZulCmd::EGroupMemberAddReq), 1);
        QVERIFY(!m_server->group("g-2").members.contains("u-fay"));
        // Idle again: the next start is taken.
        QVERIFY(a.startAsync("g-2", {"u-fay"}, &Calls::cb<ActGroupRsp>, &calls));
        QTRY_COMPARE_WITH_TIMEOUT(calls.lines.size(), 2, 3000);
    }

    // Both starts send the same kind of request and use the same callback function, so only the
    // self pointer tells the answers apart. One group exists and the other does not, which makes
    // swapped answers visible: first would then begin with "0|".
    void twoWaitingActionsEachGetTheirOwnAnswer() {
        Calls first, second;
        ActGroupAddMem a, b;
        QVERIFY(a.startAsync("g-1", {"u-eve"}, &Calls::cb<ActGroupRsp>, &first));
        QVERIFY(b.startAsync("g-x", {"u-eve"}, &Calls::cb<ActGroupRsp>, &second));
        QTRY_VERIFY_WITH_TIMEOUT(first.lines.size() == 1 && second.lines.size() == 1, 3000);
        QTest::qWait(100);
        QCOMPARE(first.lines.size(), 1);
        QCOMPARE(second.lines.size(), 1);
        QVERIFY(first.lines.first().startsWith("1|"));
        QVERIFY(second.lines.first().startsWith("0|"));
    }

    void cancelledStartDeliversNothingAndFreesTheAction() {
        Calls calls;
        ActGroupDelMem d;
        QVERIFY(d.startAsync("g-1", {"u-bob"}, &Calls::cb<ActGroupRsp>, &calls));
        d.cancel();
        // The action may stay busy for a while after cancel, so the test waits for it to become
        // idle before it starts the same object again. The second start must then deliver
        // normally.
        QTRY_VERIFY_WITH_TIMEOUT(!d.isBusy(), 3000);
        QCOMPARE(calls.lines.size(), 0);
        QVERIFY(d.startAsync("g-1", {"u-carol"}, &Calls::cb<ActGroupRsp>, &calls));
        QTRY_COMPARE_WITH_TIMEOUT(calls.lines.size(), 1, 3000);
    }

    // The two actions use different texts for a time-out, and the entire line is compared, so each
    // spelling is part of the check.
    void timeOutsAreFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("member addition") << "add"
                                         << "0|timout";
        QTest::newRow("leaving a group") << "quit"
                                         << "0|timeout";
    }
    void timeOutsAreFailures() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        Calls calls;
        ActGroupAddMem a;
        ActGroupQuit q;
        if (kind == "add") {
            silence(ZulCmd::EGroupMemberAddReq);
            QVERIFY(a.startAsync("g-1", {"u-eve"}, &Calls::cb<ActGroupRsp>, &calls));
        } else {
            silence(ZulCmd::EGroupExitReq);
            QVERIFY(q.startAsync("g-1", &Calls::cb<ActGroupRsp>, &calls));
        }
        QTRY_COMPARE_WITH_TIMEOUT(calls.lines, QStringList{expected}, 3000);
        QVERIFY(!a.isBusy() && !q.isBusy());
    }

    void quitAndUpdateReachTheServer() {
        Calls calls;
        ActGroupUpdate u;
        QVERIFY(u.startAsync("g-1", GroupUpdateParam{"g-1", "新名", "n.png", "简介", 1},
                             &Calls::cb<ActGroupRsp>, &calls));
        QTRY_COMPARE_WITH_TIMEOUT(calls.lines.size(), 1, 3000);
        QCOMPARE(m_server->group("g-1").name, QString("新名"));
        // Leaving takes no member id: it is the signed-in user, u-alice, who goes. The test uses
        // g-2, so the update of g-1 above stays separate.
        ActGroupQuit q;
        QVERIFY(q.startAsync("g-2", &Calls::cb<ActGroupRsp>, &calls));
        QTRY_COMPARE_WITH_TIMEOUT(calls.lines.size(), 2, 3000);
        QVERIFY(calls.lines.at(0).startsWith("1|"));
        QVERIFY(calls.lines.at(1).startsWith("1|"));
        QVERIFY(!m_server->group("g-2").members.contains("u-alice"));
    }

    // What the discussion-group controller calls: create, add, rename, change members, each
    // answering once with the group's id, through the engine to the test server.
    void theHubsGroupActionsReachTheServer() {
        TestStores stores;
        ServerHubRequests h(stores, nullptr);
        QStringList answers;
        // Keeps the flag and the group id and drops the message, so an answer reads "1|" followed
        // by the id.
        const auto record = [&answers](bool ok, const QString&, const QString& id) {
            answers << QStringLiteral("%1|%2").arg(ok ? 1 : 0).arg(id);
        };
        h.groupNew(QStringLiteral("讨论组"), QString(), QString(), 2, record);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 3000);
        // "1|" alone has two characters, so a size above 2 means that an id came with the success.
        // That id is cut out with mid(2) and used for the rest of the test.
        QVERIFY2(answers.first().startsWith("1|") && answers.first().size() > 2, qPrintable(answers.first()));
        const QString created = answers.first().mid(2);
        h.groupAddMembers(created, {"u-bob", "u-carol"}, record);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 3000);
        QCOMPARE(answers.at(1), QStringLiteral("1|") + created);
        // Only u-bob and u-carol were added; u-alice is there as the creator.
        QCOMPARE(membersOf(*m_server, created), QStringLiteral("u-alice,u-bob,u-carol"));
        h.groupUpdate(created, QStringLiteral("新讨论组"), QString(), QString(), 2, record);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, 3000);
        QCOMPARE(answers.at(2), QStringLiteral("1|") + created);
        QCOMPARE(m_server->group(created).name, QStringLiteral("新讨论组"));
        // The wanted members come first, the current ones second. Here u-dan is new and u-bob is
        // no longer wanted, so one is added and the other removed, while u-alice and u-carol stay.
        h.groupUpdateMembers(created, {"u-alice", "u-carol", "u-dan"}, {"u-alice", "u-bob", "u-carol"},
                             record);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 4, 3000);
        QCOMPARE(answers.at(3), QStringLiteral("1|") + created);
        QCOMPARE(membersOf(*m_server, created), QStringLiteral("u-alice,u-carol,u-dan"));
        // A failure reaches the caller too, once.
        h.groupAddMembers(QStringLiteral("g-x"), {"u-eve"}, record);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 5, 3000);
        QCOMPARE(answers.at(4), QStringLiteral("0|g-x"));
        QTest::qWait(100);
        QCOMPARE(answers.size(), 5);
    }

    // The hub's list, detail and no-disturb requests, and the dissolve and leave helpers of its
    // menus, through the engine to the test server.
    void theHubsRequestsAndGroupHelpersReachTheServer() {
        TestStores stores;
        ServerHubRequests h(stores, nullptr);
        EngineGroupOpMaker engine;
        // The list that reaches the hub is read from the store once the check has succeeded, so
        // g-1 has to be there beforehand.
        m_store.list = {{"g-1", "一组", 1}};
        QList<HubGroupEntry> listed;
        // Kept apart from the list itself, so that an empty answer also ends the wait and the id
        // check below then fails with a clear message.
        bool listAnswered = false;
        RunningRequest list = h.requestGroupList([&](const QList<HubGroupEntry>& groups) {
            listed = groups;
            listAnswered = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(listAnswered, 3000);
        QStringList ids;
        for (const HubGroupEntry& g : listed)
            ids << g.id;
        QVERIFY2(ids.contains("g-1"), qPrintable(ids.join(',')));
        list.release();

        HubGroupDetail detail;
        RunningRequest read =
            h.requestGroupDetail("g-1", 1, [&detail](const HubGroupDetail& d) { detail = d; });
        // Waits for success and not just for an answer, so a failed read shows up here as a
        // time-out.
        QTRY_VERIFY_WITH_TIMEOUT(detail.success, 3000);
        QCOMPARE(detail.id, QStringLiteral("g-1"));
        QVERIFY(detail.memberIds.contains("u-alice"));
        read.release();

        QList<bool> switched;
        h.setNoDisturb("g-1", 20001, true, [&switched](bool ok) { switched << ok; });
        QTRY_COMPARE_WITH_TIMEOUT(switched, QList<bool>{true}, 3000);
        // The server keeps the setting under the signed-in account, the chat and the number passed
        // with it, as a JSON text that is compared character for character.
        QCOMPARE(m_server->sessionSetting("u-alice", "g-1", 20001), QString("{\"no_disturb\":true}"));

        QStringList released;
        // Created with new because the slot deletes it. The id arrives by value and the line is
        // recorded before the delete, so nothing is read from the object afterwards; the helper in
        // turn must not touch its own members once it has emitted sig_release.
        auto* quit = new ExitGroup("g-2", GROUP_CHAT_WIDGET, engine.makeQuit());
        connect(quit, &ExitGroup::sig_release, this,
                [&released, quit](QString id, UserChatWidgetType, bool ok) {
                    released << QStringLiteral("quit %1 %2").arg(id).arg(ok);
                    delete quit; // as its creator does, inside the answer
                });
        QTRY_COMPARE_WITH_TIMEOUT(released.size(), 1, 3000);
        QVERIFY(!m_server->group("g-2").members.contains("u-alice"));
        // Dissolving g-1 comes last, since the list, detail and no-disturb steps above need that
        // group.
        auto* dissolve = new DeleteGroup("g-1", engine.makeDelete());
        connect(dissolve, &DeleteGroup::sig_release, this, [&released, dissolve](QString id, bool ok) {
            released << QStringLiteral("delete %1 %2").arg(id).arg(ok);
            delete dissolve;
        });
        QTRY_COMPARE_WITH_TIMEOUT(released.size(), 2, 3000);
        QCOMPARE(released, (QStringList{"quit g-2 1", "delete g-1 1"}));
        QCOMPARE(m_server->countReceived(ZulCmd::EGroupDeleteReq), 1);
    }

    void newGroupIsReadBackFromTheStore_data() {
        QTest::addColumn<bool>("storeRefuses");
        QTest::addColumn<bool>("ok");
        QTest::newRow("stored") << false << true;
        QTest::newRow("not in the store") << true << false;
    }
    // The request goes out in both rows; they differ only in whether the store takes the new
    // group. The action answers from what it reads back, so a group missing from the store is a
    // failure even though the server was asked to create it.
    void newGroupIsReadBackFromTheStore() {
        QFETCH(bool, storeRefuses);
        QFETCH(bool, ok);
        m_store.failWrites = storeRefuses;
        struct Got {
            QList<ActGroupNewRsp> rsps;
            // Copies the response, so the checks after the wait do not depend on how long the
            // pointer stays valid.
            static void cb(const ActGroupNewRsp* r, void* self) { static_cast<Got*>(self)->rsps << *r; }
        } got;
        ActGroupNew n;
        QVERIFY(n.startAsync(GroupNewInfo{"项目组", "i.png", "s", 2}, &Got::cb, &got));
        QTRY_COMPARE_WITH_TIMEOUT(got.rsps.size(), 1, 3000);
        const ActGroupNewRsp r = got.rsps.first();
        QCOMPARE(r.isSucceed, ok);
        // Always created without members: the caller adds them afterwards.
        QVERIFY(!m_server->receivedOf(ZulCmd::EGroupNewReq).last().record.has("members"));
        if (ok) {
            QCOMPARE(r.detail.name, QString("项目组"));
            QCOMPARE(r.detail.type, 2);
            QVERIFY(!r.detail.id.isEmpty());
        } else {
            // A failed creation hands back a detail at its defaults and not a half-filled one: the
            // type is 1 although 2 was asked for, the version is 0 and the id is empty.
            QCOMPARE(r.msg, QString("数据库查询失败"));
            QVERIFY(r.detail.id.isEmpty());
            QCOMPARE(r.detail.type, 1);
            QCOMPARE(r.detail.version, 0);
        }
    }

    // Unlike ActGroupAddMem, which refuses a start while busy, this action takes the second start
    // and lets go of the first answer. Both requests still reach the server, hence the count of 2.
    // As g-x would fail, the single line beginning with "1|" must belong to g-1.
    void deleteStartedTwiceDeliversOnlyTheSecondAnswer() {
        Calls calls;
        ActGroupDelete d;
        d.startAsync("g-x", &Calls::cb<ActGroupRsp>, &calls); // unknown: would fail
        d.startAsync("g-1", &Calls::cb<ActGroupRsp>, &calls);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->countReceived(ZulCmd::EGroupDeleteReq), 2, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(calls.lines.size(), 1, 3000);
        QTest::qWait(150);
        QCOMPARE(calls.lines.size(), 1);
        QVERIFY(calls.lines.first().startsWith("1|"));
    }

    // The adds and removes columns count requests and not members. When nothing differs, the
    // action succeeds with its own message and sends nothing.
    void memberUpdateSplitsIntoAddThenRemove_data() {
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<bool>("failAdd");
        QTest::addColumn<int>("adds");
        QTest::addColumn<int>("removes");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("members");
        const QStringList now{"u-alice", "u-bob", "u-carol"};
        QTest::newRow("equal lists") << now << now << false << 0 << 0 << "1|没有要添加或删除的成员！！！"
                                     << "u-alice,u-bob,u-carol";
        QTest::newRow("same ids in another order") << QStringList{"u-carol", "u-alice", "u-bob"} << now
                                                   << false << 0 << 0 << "1|没有要添加或删除的成员！！！"
                                                   << "u-alice,u-bob,u-carol";
        // Ids are compared with their letter case: "U-BOB" is not among the current members and
        // "u-bob" is not among the wanted ones, so the first is added and the second removed.
        QTest::newRow("letter case differs: one add, one remove")
            << QStringList{"u-alice", "U-BOB", "u-carol"} << now << false << 1 << 1 << "1|"
            << "U-BOB,u-alice,u-carol";
        // u-bob and u-carol both go, in a single request.
        QTest::newRow("only removals") << QStringList{"u-alice"} << now << false << 0 << 1 << "1|"
                                       << "u-alice";
        // Going by the lists, u-eve would be added and u-bob and u-carol removed. The server
        // refuses the addition, so no removal is sent and the group keeps all three members.
        QTest::newRow("failed addition removes nothing")
            << QStringList{"u-alice", "u-eve"} << now << true << 1 << 0 << "0|拒绝"
            << "u-alice,u-bob,u-carol";
    }
    void memberUpdateSplitsIntoAddThenRemove() {
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, current);
        QFETCH(bool, failAdd);
        QFETCH(int, adds);
        QFETCH(int, removes);
        QFETCH(QString, result);
        QFETCH(QString, members);
        if (failAdd) {
            // The reply repeats the request's id, which ties it to the request that is waiting. A
            // non-zero errorno makes it a refusal, and its msg is what the caller gets to see.
            m_server->setHandler(ZulCmd::EGroupMemberAddReq, [](const ZulRecord& req, const QString&) {
                return ZulTestServer::Reply{
                    {ZulCmd::EGroupMemberAddResp,
                     {QStringLiteral("GroupMemberAddResp"),
                      {{"id", req.value("id")}, {"errorno", 5}, {"msg", QStringLiteral("拒绝")}}}}};
            });
        }
        Calls calls;
        ActGroupUpdateMem u;
        u.startAsync("g-1", wanted, current, &Calls::cb<ActGroupUpdateMemRsp>, &calls);
        QTRY_COMPARE_WITH_TIMEOUT(calls.lines.size(), 1, 3000);
        // Compares only the beginning, so a row with "1|" leaves the message open while "0|拒绝"
        // also fixes the server's text.
        QVERIFY2(calls.lines.first().startsWith(result), qPrintable(calls.lines.first()));
        QTest::qWait(100);
        QCOMPARE(m_server->countReceived(ZulCmd::EGroupMemberAddReq), adds);
        QCOMPARE(m_server->countReceived(ZulCmd::EGroupMemberDeleteReq), removes);
        QCOMPARE(membersOf(*m_server, "g-1"), members);
    }

    void groupListIsCheckedOncePerRun() {
        m_store.list = {{"g-1", "一组", 1}};
        struct Got {
            QList<ActGroupGetAllRsp> rsps;
            static void cb(const ActGroupGetAllRsp* r, void* self) { static_cast<Got*>(self)->rsps << *r; }
        } got;
        ActGroupGetAll all;
        all.startAsync(&Got::cb, &got);
        QTRY_COMPARE_WITH_TIMEOUT(got.rsps.size(), 1, 3000);
        QVERIFY(got.rsps.first().isSucceed);
        QCOMPARE(m_server->countReceived(ZulCmd::EGroupListGetReq), 1);
        // Checked: later starts read the store before they return.
        all.startAsync(&Got::cb, &got);
        // Checked without a wait: with the list already checked, the callback runs inside
        // startAsync.
        QCOMPARE(got.rsps.size(), 2);
        QCOMPARE(got.rsps.at(1).groups.size(), m_store.list.size());
        QCOMPARE(m_server->countReceived(ZulCmd::EGroupListGetReq), 1);
        // A store-first detail read no longer checks either.
        ActGroupDetailMem d;
        Calls calls;
        m_store.details.insert("g-1",
                               ZulGroupStore::Detail{"g-1", "一组", "", "", "u-alice", 1, {}, {}, 1, false});
        // Mode 0 reads from the store alone. As the check is already done, this too answers before
        // startAsync returns, and the list request count stays at 1.
        d.startAsync("g-1", 0, &Calls::cb<ActGroupDetailMemRsp>, &calls);
        QCOMPARE(calls.lines, QStringList{"1|"});
        QCOMPARE(m_server->countReceived(ZulCmd::EGroupListGetReq), 1);
    }

    void failedListCheckIsReportedAndRetried_data() {
        QTest::addColumn<bool>("timeOut");
        QTest::addColumn<QString>("result");
        QTest::newRow("check times out") << true << "0|timout";
        QTest::newRow("empty list after a good check") << false << "0|数据库查询失败";
    }
    // Two different failures: in one the check itself gets no answer, in the other the check
    // succeeds but the store has no group to offer.
    void failedListCheckIsReportedAndRetried() {
        QFETCH(bool, timeOut);
        QFETCH(QString, result);
        if (timeOut) {
            silence(ZulCmd::EGroupListGetReq);
            m_store.list = {{"g-1", "一组", 1}}; // not offered while unchecked
        } else {
            // A good answer with a version but no groups, so nothing is put into the store and the
            // read that follows finds it empty.
            m_server->setHandler(ZulCmd::EGroupListGetReq, [](const ZulRecord& req, const QString&) {
                return ZulTestServer::Reply{{ZulCmd::EGroupListGetResp,
                                             {QStringLiteral("GroupListGetResp"),
                                              {{"id", req.value("id")}, {"errorno", 0}, {"version", 7ULL}}}}};
            });
        }
        struct Got {
            QList<ActGroupGetAllRsp> rsps;
            static void cb(const ActGroupGetAllRsp* r, void* self) { static_cast<Got*>(self)->rsps << *r; }
        } got;
        ActGroupGetAll all;
        all.startAsync(&Got::cb, &got);
        QTRY_COMPARE_WITH_TIMEOUT(got.rsps.size(), 1, 3000);
        const ActGroupGetAllRsp r = got.rsps.first();
        QCOMPARE(QStringLiteral("%1|%2").arg(r.isSucceed ? 1 : 0).arg(r.msg), result);
        QVERIFY(r.groups.isEmpty());
        // A check that timed out does not count as done, so the second start asks the server again
        // and the request count becomes 2.
        if (timeOut) {
            all.startAsync(&Got::cb, &got);
            QTRY_COMPARE_WITH_TIMEOUT(got.rsps.size(), 2, 3000);
            QCOMPARE(m_server->countReceived(ZulCmd::EGroupListGetReq), 2);
        }
    }

    // The rows spell out the modes. 0 checks the list and then reads only the store. 1 asks the
    // server and reports its error even if the group is stored. 2 tries the store first and turns
    // to the server when the group is missing or the check fails. 3 asks the server first and
    // falls back to the store on an error. Another value, here 7, behaves as 1.
    void detailModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("stored");      // the group is in the store beforehand
        QTest::addColumn<bool>("checkFails");  // the group-list check times out
        QTest::addColumn<bool>("serverFails"); // the detail request is answered with an error
        QTest::addColumn<int>("detailRequests");
        QTest::addColumn<QString>("result");
        QTest::newRow("0 stored") << 0 << true << false << false << 0 << "1|";
        // The group is in the store, but mode 0 does not offer it after a failed check; it passes
        // on the time-out.
        QTest::newRow("0 failed check: no server request") << 0 << true << true << false << 0 << "0|timout";
        QTest::newRow("0 missing") << 0 << false << false << false << 0 << "0|";
        QTest::newRow("1 from the server") << 1 << false << false << false << 1 << "1|";
        QTest::newRow("1 server error") << 1 << true << false << true << 1 << "0|无此群";
        QTest::newRow("2 missing: asks the server") << 2 << false << false << false << 1 << "1|";
        QTest::newRow("2 failed check: asks the server") << 2 << false << true << false << 1 << "1|";
        QTest::newRow("2 missing, server error reported") << 2 << false << false << true << 1 << "0|无此群";
        QTest::newRow("3 server error: the store answers") << 3 << true << false << true << 1 << "1|";
        QTest::newRow("3 server error, not stored") << 3 << false << false << true << 1 << "0|";
        QTest::newRow("7 as 1") << 7 << false << false << false << 1 << "1|";
    }
    void detailModes() {
        QFETCH(int, mode);
        QFETCH(bool, stored);
        QFETCH(bool, checkFails);
        QFETCH(bool, serverFails);
        QFETCH(int, detailRequests);
        QFETCH(QString, result);
        if (stored) {
            m_store.details.insert(
                "g-1", ZulGroupStore::Detail{"g-1", "一组", "", "", "u-alice", 1, {}, {}, 1, false});
            // One member is enough: a successful answer must come with a member list that is not
            // empty.
            m_store.members.insert("g-1", {{"g-1", "u-alice", 0}});
        }
        m_store.list = {{"g-1", "一组", 1}};
        // For mode 3 the list is marked as checked in advance, so falling back to the store needs
        // no list request of its own.
        if (checkFails)
            silence(ZulCmd::EGroupListGetReq);
        else if (mode == 3)
            ActGroupCheckData::setGroupListChecked(true);
        if (serverFails) {
            m_server->setHandler(ZulCmd::EGroupDetailMemberGetReq, [](const ZulRecord& req, const QString&) {
                return ZulTestServer::Reply{
                    {ZulCmd::EGroupDetailMemberGetResp,
                     {QStringLiteral("GroupDetailMemberGetResp"),
                      {{"id", req.value("id")}, {"errorno", 9}, {"msg", QStringLiteral("无此群")}}}}};
            });
        }
        struct Got {
            QList<ActGroupDetailMemRsp> rsps;
            static void cb(const ActGroupDetailMemRsp* r, void* self) { static_cast<Got*>(self)->rsps << *r; }
        } got;
        ActGroupDetailMem d;
        d.startAsync("g-1", mode, &Got::cb, &got);
        QTRY_COMPARE_WITH_TIMEOUT(got.rsps.size(), 1, 3000);
        // Modes 2 and 3 can use both the store and the server for one start, so the test makes
        // sure that only one answer comes out of it.
        QTest::qWait(100);
        QCOMPARE(got.rsps.size(), 1);
        const ActGroupDetailMemRsp r = got.rsps.first();
        // The entire text is compared, so "0|" stands for a failure with an empty message, as when
        // the store lacks the group.
        QCOMPARE(QStringLiteral("%1|%2").arg(r.isSucceed ? 1 : 0).arg(r.msg), result);
        // The group id is filled in on failures too, so a caller can tell which group the answer
        // is about.
        QCOMPARE(r.groupId, QString("g-1"));
        QCOMPARE(m_server->countReceived(ZulCmd::EGroupDetailMemberGetReq), detailRequests);
        if (r.isSucceed) {
            QCOMPARE(r.detail.id, QString("g-1"));
            QVERIFY(!r.members.isEmpty());
        }
    }

    void noDisturbSwitch() {
        ActQmsgSettingSet s;
        // This action reports through a signal carrying a code and a text instead of a callback.
        // The spy collects both runs, so the second result is at index 1.
        QSignalSpy ended(&s, &ActQmsgSettingSet::sigGetHttpResult);
        QVERIFY(s.startAsync("u-bob", 10001, true));
        // Refused while the first switch is waiting. Had it been sent, the request count would be
        // 2 and the setting could end up as false.
        QVERIFY(!s.startAsync("u-bob", 10001, false));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 3000);
        QCOMPARE(ended.first().at(0).toInt(), 0);
        QCOMPARE(m_server->countReceived(ZulCmd::ESessionSettingReq), 1);
        QCOMPARE(m_server->sessionSetting("u-alice", "u-bob", 10001), QString("{\"no_disturb\":true}"));
        // A switch without an answer ends as a failure with the engine's time-out.
        silence(ZulCmd::ESessionSettingReq);
        QVERIFY(s.startAsync("g-1", 20001, true));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 3000);
        // A success gives code 0, as above; the time-out gives 70000 together with its text, and
        // the action is idle again afterwards.
        QCOMPARE(ended.at(1).at(0).toInt(), 70000);
        QCOMPARE(ended.at(1).at(1).toString(), QString("timeout"));
        QVERIFY(!s.isBusy());
    }
};

// Runs on a QCoreApplication, so no display is needed, while the event loop that the waits and the
// network traffic depend on is still there.
QTEST_GUILESS_MAIN(tst_GroupActions)
#include "tst_GroupActions.moc"

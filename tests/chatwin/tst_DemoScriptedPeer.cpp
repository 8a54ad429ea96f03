// zhangwei as the demo service plays him: answers what is written to him (acknowledged to the
// sender as usual), keeps quiet while switched off and for good once signed in himself, writes in
// the demo group; and the department member checks the service expects.

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include "app/SessionValues.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/localservice/DemoScriptedPeer.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMessage.h"
#include "zul/ZulMsgManager.h"

namespace {
ZulTimings peerTimings() {
    ZulTimings t;
    t.heartbeatIntervalMs = 600000;
    t.reloginDelayMs = 100;
    t.reloginRetryDelayMs = 200;
    t.normalTimeoutMs = 2000;
    t.longTimeoutMs = 3000;
    return t;
}

// One account's engine, online.
std::unique_ptr<ZulMsgManager> online(const DemoPerson& p, int status = ONLINE) {
    auto engine = std::make_unique<ZulMsgManager>(QStringLiteral("1.0.7"), nullptr, peerTimings());
    QSignalSpy login(engine.get(), &ZulMsgManager::sigLogin);
    engine->startService();
    engine->login(p.loginName, p.password, p.uuid, status);
    if (!login.wait(5000) || login.first().first().toInt() != 0)
        return nullptr;
    return engine;
}

// The states of `userId` heard by a spy on sigChangeUserSatus, as "status/push" texts.
QStringList statesOf(const QSignalSpy& spy, const QString& userId) {
    QStringList out;
    for (const QList<QVariant>& s : spy)
        if (s.at(0).toString() == userId)
            out << QStringLiteral("%1/%2").arg(s.at(1).toInt()).arg(s.at(3).toBool() ? "push" : "list");
    return out;
}

QString body(const QString& html) { return QStringLiteral("{\"ff\":\"微软雅黑\",\"fs\":10}*") + html; }

// The chats zhangwei wrote to `to`, as texts.
QStringList repliesTo(const ZulTestServer* server, const QString& from, const QString& to) {
    QStringList out;
    for (const ZulTestServer::Chat& c : server->chats())
        if (c.from == from && c.to == to)
            out << QString::fromUtf8(c.content).section(QLatin1Char('*'), 1);
    return out;
}
} // namespace

class tst_DemoScriptedPeer : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // A service of its own for every test: once zhangwei has signed in himself the service no
    // longer plays him.
    std::unique_ptr<LocalDemoService> m_service;
    int m_runs = 0;
    const DemoPerson* m_lina = nullptr;
    const DemoPerson* m_zhangwei = nullptr;

private slots:
    void init() {
        m_service = std::make_unique<LocalDemoService>();
        m_service->scriptedPeer()->setReplyDelay(0);
        m_service->scriptedPeer()->setGroupInterval(0);
        QVERIFY(m_service->start(m_dir.filePath(QStringLiteral("service-%1").arg(++m_runs))));
        pointClientAt(m_dir.path(), m_service->http()->hostAndPort(), m_service->msg()->host(),
                      m_service->msgPort());
        m_lina = m_service->findByAccount(QStringLiteral("lina"));
        m_zhangwei = m_service->findByAccount(DemoScriptedPeer::account());
        QVERIFY(m_lina && m_zhangwei);
    }
    void cleanup() {
        m_lina = m_zhangwei = nullptr;
        m_service.reset();
    }

    void replyFitsTheMessage_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("reply");
        QTest::newRow("text") << QStringLiteral("周报发您了") << QStringLiteral("好的，收到。");
        QTest::newRow("question") << QStringLiteral("明天几点开会？")
                                  << QStringLiteral("这个问题我想一下，稍后回复你。");
        QTest::newRow("emoticon") << QStringLiteral("<img src=\"faceimages/3\"/>")
                                  << QStringLiteral("哈哈，看到你的表情了。");
        QTest::newRow("picture and emoticon")
            << QStringLiteral("<img src=\"faceimages/3\"/><IMG SRC=\"http://127.0.0.1/demo/files/a/b.png\"/>")
            << QStringLiteral("图片收到了，很清楚，我看一下。");
    }
    void replyFitsTheMessage() {
        QFETCH(QString, html);
        QFETCH(QString, reply);
        QCOMPARE(DemoScriptedPeer::replyTo(body(html), 0), reply);
    }

    // What a file to him or a request for one brings back.
    void repliesAboutFiles_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("reply");
        QTest::newRow("offline file")
            << QStringLiteral(
                   R"({"msgopt":"onlinemsg","data":{"fileid":"f1","filename":"周报.docx","url":"u","filesize":3}})")
            << QStringLiteral("收到文件「周报.docx」，谢谢！");
        QTest::newRow("asked for one")
            << body(QStringLiteral("发个文件")) << QStringLiteral("好的，这就发给你。");
    }
    void repliesAboutFiles() {
        QFETCH(QString, body);
        QFETCH(QString, reply);
        QCOMPARE(DemoScriptedPeer::replyTo(body, 0), reply);
    }

    void answersWhatLinaWritesHim() {
        m_service->scriptedPeer()->setActive(true);
        auto lina = online(*m_lina);
        QVERIFY(lina);
        QSignalSpy acked(lina.get(), &ZulMsgManager::sigUserChatResp);
        QSignalSpy notices(lina.get(), &ZulMsgManager::sigUserChatNotify);
        QSignalSpy reads(lina.get(), &ZulMsgManager::sigIMMsgReadedNotify);
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        lina->sendPrivateChat(m_zhangwei->uuid, 1, id, body(QStringLiteral("张总，方案已经更新")));
        QVERIFY(acked.wait(3000));
        QCOMPARE(acked.first().at(0).toString(), id);
        QCOMPARE(acked.first().at(1).toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 1, 3000);
        // He read hers before answering. The service holds his mark; lina hears of it by the
        // receiver-read push, not by the read notice, which would mark her own unread as read.
        quint64 read = 0;
        for (const ZulTestServer::Received& r : m_service->msg()->receivedOf(ZulCmd::EIMMessageReadedReq))
            if (r.userId == m_zhangwei->uuid && r.record.value("contact_id").toString() == m_lina->uuid)
                read = qMax(read, quint64(r.record.value("version").toULongLong()));
        QCOMPARE(qlonglong(read), qlonglong(acked.first().at(4).toLongLong()));
        QVERIFY(reads.isEmpty());
        const QStringList replies = repliesTo(m_service->msg(), m_zhangwei->uuid, m_lina->uuid);
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies.first(), DemoScriptedPeer::replyTo(body(QStringLiteral("x")), 0).toHtmlEscaped());
        // A second message gets the next reply, and the notice names the stored chat.
        lina->sendPrivateChat(m_zhangwei->uuid, 1, QUuid::createUuid().toString(),
                              body(QStringLiteral("还有一件事")));
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 2, 3000);
        QCOMPARE(notices.last().at(0).toString(), m_service->msg()->chats().last().serverMsgId);
        QCOMPARE(repliesTo(m_service->msg(), m_zhangwei->uuid, m_lina->uuid).last(),
                 DemoScriptedPeer::replyTo(body(QStringLiteral("x")), 1));
        lina->stop();
    }

    void quietWhenOffOrSignedInHimself_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("himself");
        QTest::newRow("switched off") << false << false;
        QTest::newRow("signed in as zhangwei") << true << true;
    }
    void quietWhenOffOrSignedInHimself() {
        QFETCH(bool, active);
        QFETCH(bool, himself);
        m_service->scriptedPeer()->setActive(active);
        std::unique_ptr<ZulMsgManager> him = himself ? online(*m_zhangwei) : nullptr;
        QCOMPARE(bool(him), himself);
        auto lina = online(*m_lina);
        QVERIFY(lina);
        QSignalSpy acked(lina.get(), &ZulMsgManager::sigUserChatResp);
        const int before = repliesTo(m_service->msg(), m_zhangwei->uuid, m_lina->uuid).size();
        lina->sendPrivateChat(m_zhangwei->uuid, 1, QUuid::createUuid().toString(),
                              body(QStringLiteral("在吗")));
        QVERIFY(acked.wait(3000));
        QTest::qWait(300);
        QCOMPARE(repliesTo(m_service->msg(), m_zhangwei->uuid, m_lina->uuid).size(), before);
        QCOMPARE(m_service->scriptedPeer()->writeInGroup(), QString());
        lina->stop();
        if (him)
            him->stop();
    }

    void writesInTheDemoGroup() {
        m_service->scriptedPeer()->setActive(true);
        auto lina = online(*m_lina);
        QVERIFY(lina);
        QSignalSpy notices(lina.get(), &ZulMsgManager::sigGroupChatNotify);
        const QString id = m_service->scriptedPeer()->writeInGroup();
        QVERIFY(!id.isEmpty());
        QVERIFY(notices.wait(3000));
        QCOMPARE(notices.first().at(0).toString(), id);
        const ZulTestServer::Chat c = m_service->msg()->chats().last();
        QCOMPARE(c.from, m_zhangwei->uuid);
        QCOMPARE(c.to, DemoChatApi::groupId());
        QCOMPARE(c.sessionType, 20001);
        // The timer writes too.
        m_service->scriptedPeer()->setGroupInterval(100);
        QVERIFY(notices.wait(3000));
        m_service->scriptedPeer()->setGroupInterval(0);
        lina->stop();
    }

    // He reads the group before he writes there: the read mark of lina's message counts him as
    // a reader, and her client hears that the group's read marks changed.
    void readsTheGroupBeforeHeWrites() {
        m_service->scriptedPeer()->setActive(true);
        auto lina = online(*m_lina);
        QVERIFY(lina);
        QSignalSpy acked(lina.get(), &ZulMsgManager::sigGroupChatResp);
        lina->sendGroupChat(m_lina->uuid, DemoChatApi::groupId(), 1, QUuid::createUuid().toString(),
                            body(QStringLiteral("大家好")));
        QVERIFY(acked.wait(3000));
        const quint64 hers = m_service->msg()->chats().last().version;
        while (std::unique_ptr<ZulMessage>(lina->takePushNotify())) {
        }
        QSignalSpy pushed(lina.get(), &ZulMsgManager::sigNewPushNotify);
        QVERIFY(!m_service->scriptedPeer()->writeInGroup().isEmpty());
        quint64 read = 0;
        for (const ZulTestServer::Received& r : m_service->msg()->receivedOf(ZulCmd::EIMMessageReadedReq))
            if (r.userId == m_zhangwei->uuid &&
                r.record.value("contact_id").toString() == DemoChatApi::groupId())
                read = qMax(read, quint64(r.record.value("version").toULongLong()));
        QVERIFY(read >= hers);
        QTRY_VERIFY_WITH_TIMEOUT(!pushed.isEmpty(), 3000);
        std::unique_ptr<ZulMessage> push(lina->takePushNotify());
        QVERIFY(push);
        QCOMPARE(uint(push->command), ZulCmd::ERecverReadPushNotify);
        QCOMPARE(push->record().value("contact_id").toString(), DemoChatApi::groupId());
        QCOMPARE(push->record().value("session_type").toInt(), 20001);
        lina->stop();
        m_service->scriptedPeer()->setActive(false);
    }

    // What a newcomer's status query tells of zhangwei: online while he is played; his own
    // client's state while he is signed in himself; nothing while he is neither.
    void statusListShowsHimWhilePlayed_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("himself"); // his own client's state, -1: not signed in
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("played") << true << -1 << QStringList{QStringLiteral("1/list")};
        QTest::newRow("switched off") << false << -1 << QStringList();
        QTest::newRow("signed in himself, busy")
            << true << int(BUSY) << QStringList{QStringLiteral("3/list")};
    }
    void statusListShowsHimWhilePlayed() {
        QFETCH(bool, active);
        QFETCH(int, himself);
        QFETCH(QStringList, heard);
        m_service->scriptedPeer()->setActive(active);
        std::unique_ptr<ZulMsgManager> him = himself >= 0 ? online(*m_zhangwei, himself) : nullptr;
        QCOMPARE(bool(him), himself >= 0);
        auto lina = online(*m_lina);
        QVERIFY(lina);
        QSignalSpy states(lina.get(), &ZulMsgManager::sigChangeUserSatus);
        lina->sendGetUserStatus();
        // Her own entry ends the list's signals.
        QTRY_VERIFY_WITH_TIMEOUT(!statesOf(states, m_lina->uuid).isEmpty(), 3000);
        QCOMPARE(statesOf(states, m_zhangwei->uuid), heard);
        lina->stop();
        if (him)
            him->stop();
        m_service->scriptedPeer()->setActive(false);
    }

    // Those online hear him come and go as the scripted peer is switched; once a client of his
    // own signed in, he is a person like any: when it leaves he is offline, and the script does not
    // take him back while the service runs.
    void onlineUsersHearHimComeAndGo() {
        m_service->scriptedPeer()->setActive(false);
        auto lina = online(*m_lina);
        QVERIFY(lina);
        QSignalSpy states(lina.get(), &ZulMsgManager::sigChangeUserSatus);
        m_service->scriptedPeer()->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(statesOf(states, m_zhangwei->uuid), QStringList{QStringLiteral("1/push")},
                                  3000);
        // Switched on again: no second push.
        m_service->scriptedPeer()->setActive(true);
        {
            auto him = online(*m_zhangwei, BUSY);
            QVERIFY(him);
            QTRY_COMPARE_WITH_TIMEOUT(statesOf(states, m_zhangwei->uuid).size(), 2, 3000);
            QCOMPARE(statesOf(states, m_zhangwei->uuid).last(), QStringLiteral("3/push"));
            him->stop();
        }
        QTRY_COMPARE_WITH_TIMEOUT(statesOf(states, m_zhangwei->uuid).size(), 3, 3000);
        QCOMPARE(statesOf(states, m_zhangwei->uuid).last(), QStringLiteral("0/push"));
        m_service->scriptedPeer()->setActive(true);
        QVERIFY(!m_service->scriptedPeer()->playing());
        QTest::qWait(200);
        QCOMPARE(statesOf(states, m_zhangwei->uuid).size(), 3);
        lina->stop();
    }

    // Signed out after a sign-in of his own, what lina sends him waits: nobody reads it or
    // answers in his name.
    void whatComesWhileHeIsAwayWaitsForHim() {
        m_service->scriptedPeer()->setActive(true);
        {
            auto him = online(*m_zhangwei);
            QVERIFY(him);
            him->stop();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_service->msg()->onlineUsers().contains(m_zhangwei->uuid), 3000);
        auto lina = online(*m_lina);
        QVERIFY(lina);
        QSignalSpy acked(lina.get(), &ZulMsgManager::sigUserChatResp);
        QSignalSpy reads(lina.get(), &ZulMsgManager::sigIMMsgReadedNotify);
        lina->sendPrivateChat(m_zhangwei->uuid, 1, QUuid::createUuid().toString(),
                              body(QStringLiteral("张总，回来看一下")));
        QVERIFY(acked.wait(3000));
        QCOMPARE(acked.first().at(6).toInt(), 1);
        QTest::qWait(300);
        QVERIFY(repliesTo(m_service->msg(), m_zhangwei->uuid, m_lina->uuid).isEmpty());
        QVERIFY(reads.isEmpty());
        QCOMPARE(m_service->scriptedPeer()->writeInGroup(), QString());
        lina->stop();
    }

    void departmentMemberChecks() {
        // A department with a sub-department and a colleague there as second department.
        LocalDemoService service;
        auto person = [](const char* id, const char* dept, const char* second = "") {
            DemoPerson p;
            p.uuid = QLatin1String(id);
            p.loginName = QLatin1String(id);
            p.password = QStringLiteral("x");
            p.deptId = QLatin1String(dept);
            p.secondDeptId = QLatin1String(second);
            p.color = QStringLiteral("#888888");
            return p;
        };
        service.setDirectory({person("u-2", "top"), person("u-10", "sub"), person("u-1", "other", "sub"),
                              person("u-3", "other")},
                             {{QStringLiteral("top"), QStringLiteral("总部"), QString()},
                              {QStringLiteral("sub"), QStringLiteral("研发组"), QStringLiteral("top")},
                              {QStringLiteral("other"), QStringLiteral("市场部"), QString()}});
        QVERIFY(service.start(m_dir.filePath(QStringLiteral("depts"))));
        const ZulTestServer::GroupState top = service.msg()->group(QStringLiteral("top"));
        QCOMPARE(QSet<QString>(top.members.begin(), top.members.end()),
                 QSet<QString>({QStringLiteral("u-2"), QStringLiteral("u-10"), QStringLiteral("u-1")}));
        // The department id, then the ids in byte order ("u-1" < "u-10" < "u-2").
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash("topu-1u-10u-2", QCryptographicHash::Md5).toHex());
        QCOMPARE(top.memberCheck, expected);
        QCOMPARE(LocalDemoService::departmentMemberCheck(QStringLiteral("top"),
                                                         {QStringLiteral("u-2"), QStringLiteral("u-1"),
                                                          QStringLiteral("u-10"), QStringLiteral("u-1")}),
                 expected);
        QVERIFY(service.msg()->group(QStringLiteral("sub")).memberCheck != expected);
        QVERIFY(service.msg()->group(QStringLiteral("other")).members.contains(QStringLiteral("u-1")));
    }
};

QTEST_MAIN(tst_DemoScriptedPeer)
#include "tst_DemoScriptedPeer.moc"

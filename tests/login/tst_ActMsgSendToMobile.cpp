// The SMS action against the HTTP test server: refused starts, the form, and the per-number
// failure reasons.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "LoginTestEnv.h"
#include "login/ActMsgSendToMobile.h"
#include "tests/support/http/HttpTestServer.h"

namespace {
const QString kSmsPath = QStringLiteral("/qtask/proxy/user/send_msg_to_mobile.json");
}

class tst_ActMsgSendToMobile : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        qRegisterMetaType<QList<ActMsgSendToMobileErrorInfo>>();
    }
    void init() { m_server.clear(); }

    void refusedStartSendsNothing() {
        ActMsgSendToMobile act;
        QSignalSpy spy(&act, &ActMsgSendToMobile::sigGetHttpResult);
        QVERIFY(!act.start({}, QStringLiteral("hi")));
        QVERIFY(!act.start({QStringLiteral("139")}, QString()));
        QTest::qWait(50);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(m_server.requestCount(), 0);
    }

    void replies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QStringList>("errorTexts");
        QTest::newRow("ok with failures")
            << QByteArray(
                   R"({"result":0,"msg":"完成","error_list":[{"result":-2,"mobile":"1","msg":"a"},{"result":-9,"mobile":"2","msg":"b"},{"mobile":"3","msg":"c"}]})")
            << true << "完成" << QStringList{"短信发送失败：手机号不正确", "b", "c"};
        QTest::newRow("refused keeps list") << QByteArray(R"({"result":-10001,"error_list":[{"result":-3}]})")
                                            << false << "" << QStringList{"短信发送失败：内容不能为空"};
        QTest::newRow("plain text") << QByteArray("not json") << false << "返回数据格式不对" << QStringList();
        QTest::newRow("no result") << QByteArray(R"({"msg":"m"})") << false << "m" << QStringList();
    }
    void replies() {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, msg);
        QFETCH(QStringList, errorTexts);
        m_server.script(kSmsPath, HttpTestReply::json(body));
        ActMsgSendToMobile act;
        QSignalSpy spy(&act, &ActMsgSendToMobile::sigGetHttpResult);
        QVERIFY(act.start({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                          QStringLiteral("你好")));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).toBool(), ok);
        QCOMPARE(spy.at(0).at(1).toString(), msg);
        const auto errors = spy.at(0).at(2).value<QList<ActMsgSendToMobileErrorInfo>>();
        QStringList texts;
        for (const auto& e : errors)
            texts << e.msg;
        QCOMPARE(texts, errorTexts);
        const HttpTestRequest req = m_server.requestsTo(kSmsPath).value(0);
        QStringList mobiles;
        for (const auto& p : req.form)
            if (p.first == QLatin1String("mobile"))
                mobiles << p.second;
        QCOMPARE(mobiles, QStringList({"1", "2", "3"}));
        QCOMPARE(req.formNames().last(), QStringLiteral("content"));
    }

    void transportFailure() {
        m_server.script(kSmsPath, HttpTestReply::json("{}", 502));
        ActMsgSendToMobile act;
        QSignalSpy spy(&act, &ActMsgSendToMobile::sigGetHttpResult);
        act.start({QStringLiteral("1")}, QStringLiteral("x"));
        QVERIFY(spy.wait(5000));
        QVERIFY(!spy.at(0).at(0).toBool());
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("网络出错， 请稍后再试"));
    }
};

QTEST_GUILESS_MAIN(tst_ActMsgSendToMobile)
#include "tst_ActMsgSendToMobile.moc"

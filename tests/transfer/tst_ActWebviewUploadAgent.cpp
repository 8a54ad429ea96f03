// The web-page upload agent against the loopback server: where a page's url goes, the page's
// headers, the body, the result records and refusals that still name the agent.

#include <QTemporaryDir>
#include <QtTest>

#include "TransferTestEnv.h"
#include "api/ApiUrls.h"
#include "tests/support/http/HttpTestServer.h"
#include "transfer/ActWebviewUploadAgent.h"

namespace {
struct AgentCalls {
    QList<ActWebviewUploadAgentRsp> results;
};
void agentFinishedSink(const ActWebviewUploadAgentRsp& rsp, void* user) {
    static_cast<AgentCalls*>(user)->results.append(rsp);
}
} // namespace

class tst_ActWebviewUploadAgent : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;

    ActWebviewUploadAgentReq request(const QString& url, const QString& file) {
        ActWebviewUploadAgentReq req;
        req.url = url;
        req.filePath = file;
        req.taskid = QStringLiteral("t1");
        req.pid = QStringLiteral("p1");
        req.action = QStringLiteral("upload");
        req.page = QStringLiteral("detail");
        return req;
    }

    ActWebviewUploadAgentRsp run(ActWebviewUploadAgent& agent, const ActWebviewUploadAgentReq& req) {
        AgentCalls calls;
        agent.startUpload(req, nullptr, &agentFinishedSink, &calls);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls.results.size(), 1, 5000); }();
        QTest::qWait(10);
        [&] { QCOMPARE(calls.results.size(), 1); }();
        return calls.results.value(0);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_dir.isValid());
        transferPointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken(QStringLiteral("tok-page"));
        QVERIFY(transferWriteFile(m_dir.filePath(QStringLiteral("doc.txt")), "page file"));
    }
    void init() { m_server.clear(); }
    void cleanup() {
        QVERIFY2(m_server.mismatches().isEmpty(), qPrintable(m_server.mismatches().join('\n')));
    }
    void cleanupTestCase() { setApiToken(QString()); }

    void pageUrlStaysOnTheApiHost_data() {
        QTest::addColumn<QString>("pageUrl");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("absolute under the host") << "<base>qtask/api/x/up.json?a=1"
                                                 << "/qtask/api/x/up.json" << QByteArray("a=1");
        QTest::newRow("relative") << "qtask/api/y.json?b=2"
                                  << "/qtask/api/y.json" << QByteArray("b=2");
        QTest::newRow("empty: the stored-file endpoint, no query") << ""
                                                                   << "/qtask/api/file.json" << QByteArray();
        QTest::newRow("another host is a path under ours") << "http://evil.example/up"
                                                           << "/http://evil.example/up" << QByteArray();
    }
    void pageUrlStaysOnTheApiHost() {
        QFETCH(QString, pageUrl);
        QFETCH(QString, path);
        QFETCH(QByteArray, query);
        pageUrl.replace(QStringLiteral("<base>"), getApiBaseUrl(0));
        m_server.script(path, HttpTestReply::json("{\"result\":0,\"id\":9}"), "POST");
        ActWebviewUploadAgent agent;
        const ActWebviewUploadAgentRsp rsp =
            run(agent, request(pageUrl, m_dir.filePath(QStringLiteral("doc.txt"))));
        QVERIFY2(rsp.success, qPrintable(rsp.msg));
        QCOMPARE(rsp.msg, QStringLiteral("{\"result\":0,\"id\":9}"));
        const HttpTestRequest req = m_server.requests().value(0);
        QCOMPARE(req.path, path);
        QCOMPARE(req.rawQuery, query);
        QCOMPARE(req.parts.size(), 2);
        QCOMPARE(req.parts[0].data, QByteArray("tok-page"));
        QCOMPARE(req.parts[1].fileName, QStringLiteral("doc.txt"));
        QCOMPARE(req.parts[1].data, QByteArray("page file"));
        QCOMPARE(rsp.agentId, agent.agentId());
        QCOMPARE(rsp.taskid, QStringLiteral("t1"));
        QCOMPARE(rsp.url, pageUrl);
    }

    void pageHeadersAreSent() {
        m_server.script(QStringLiteral("/qtask/api/file.json"), HttpTestReply::json("{\"result\":0}"),
                        "POST");
        ActWebviewUploadAgentReq req = request(QString(), m_dir.filePath(QStringLiteral("doc.txt")));
        req.httpHeader.insert(QStringLiteral("X-Page"), QStringLiteral("页"));
        req.httpHeader.insert(QStringLiteral("X-Count"), 7);
        ActWebviewUploadAgent agent;
        QVERIFY(run(agent, req).success);
        const HttpTestRequest got = m_server.requests().value(0);
        QCOMPARE(got.headers.value("x-page"), QStringLiteral("页").toUtf8());
        QCOMPARE(got.headers.value("x-count"), QByteArray("7"));
        QVERIFY(got.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    }

    void failures_data() {
        QTest::addColumn<QString>("file"); // "" = a file that does not exist
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<int>("requests");
        QTest::newRow("server refuses")
            << "doc.txt" << HttpTestReply::json("{\"result\":3,\"msg\":\"no room\"}") << "no room" << 1;
        QTest::newRow("not JSON") << "doc.txt" << HttpTestReply::json("<html>") << "文件上传失败！" << 1;
        HttpTestReply gone = HttpTestReply::json("x", 404);
        QTest::newRow("404") << "doc.txt" << gone << "哎呀，好像出错了！网络异常或者超时，请稍后重试。" << 1;
        QTest::newRow("missing file") << "" << HttpTestReply() << "文件大小为零，上传失败" << 0;
    }
    void failures() {
        QFETCH(QString, file);
        QFETCH(HttpTestReply, reply);
        QFETCH(QString, msg);
        QFETCH(int, requests);
        m_server.script(QStringLiteral("/qtask/api/file.json"), reply);
        ActWebviewUploadAgent agent;
        AgentCalls calls;
        agent.startUpload(request(QString(), m_dir.filePath(file.isEmpty() ? QStringLiteral("none") : file)),
                          nullptr, &agentFinishedSink, &calls);
        if (requests == 0)
            QCOMPARE(calls.results.size(), 1); // inside the start call
        QTRY_COMPARE_WITH_TIMEOUT(calls.results.size(), 1, 5000);
        const ActWebviewUploadAgentRsp rsp = calls.results.first();
        QVERIFY(!rsp.success);
        QCOMPARE(rsp.msg, msg);
        QCOMPARE(rsp.agentId, agent.agentId());
        QCOMPARE(rsp.pid, QStringLiteral("p1"));
        QCOMPARE(m_server.requestCount(), requests);
        if (requests == 0)
            m_server.clear();
    }
};

QTEST_GUILESS_MAIN(tst_ActWebviewUploadAgent)
#include "tst_ActWebviewUploadAgent.moc"

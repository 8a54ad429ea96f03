// Saving a server file to the document centre: the fields, the id kept inside its path
// segment, the callback's outcome and a cancel that stays silent.

#include <QTemporaryDir>
#include <QtTest>

#include "TransferTestEnv.h"
#include "tests/support/http/HttpTestServer.h"
#include "transfer/ActSaveFileToDocumentCenter.h"

class tst_ActSaveFileToDocumentCenter : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_dir.isValid());
        transferPointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken(QStringLiteral("tok-pan"));
    }
    void init() { m_server.clear(); }
    void cleanupTestCase() { setApiToken(QString()); }

    void outcome_data() {
        QTest::addColumn<QString>("fileId");
        QTest::addColumn<QString>("folderId");
        QTest::addColumn<QString>("path");
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        const QString p = QStringLiteral("/qtask/api/pan/my/file/f-1.json");
        QTest::newRow("root folder") << "f-1"
                                     << "" << p << HttpTestReply::json("{\"result\":0,\"msg\":\"ok\"}")
                                     << true << "ok";
        QTest::newRow("into a folder") << "f-1"
                                       << "d-9" << p << HttpTestReply::json("{\"result\":0}") << true << "";
        QTest::newRow("server refuses")
            << "f-1"
            << "" << p << HttpTestReply::json("{\"result\":7,\"msg\":\"full\"}") << false << "full";
        QTest::newRow("no result") << "f-1"
                                   << "" << p << HttpTestReply::json("{\"msg\":\"?\"}") << false << "?";
        QTest::newRow("404") << "f-1"
                             << "" << p << HttpTestReply::json("{\"result\":0}", 404) << false << "";
        QTest::newRow("id with slash and query")
            << "../x?y=1"
            << ""
            << "/qtask/api/pan/my/file/../x?y=1.json" << HttpTestReply::json("{\"result\":0}") << true << "";
    }
    void outcome() {
        QFETCH(QString, fileId);
        QFETCH(QString, folderId);
        QFETCH(QString, path);
        QFETCH(HttpTestReply, reply);
        QFETCH(bool, ok);
        QFETCH(QString, msg);
        m_server.script(path, reply, "POST");
        QList<QPair<bool, QString>> calls;
        ActSaveFileToDocumentCenter act;
        act.setReq(fileId, folderId, [&calls](bool good, QString text) { calls.append({good, text}); });
        act.start();
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, 5000);
        QCOMPARE(calls[0].first, ok);
        QCOMPARE(calls[0].second, msg);
        const HttpTestRequest req = m_server.requests().value(0);
        // The whole id stays in the one path segment.
        QCOMPARE(req.path, path);
        QCOMPARE(req.rawQuery, QByteArray());
        QCOMPARE(req.formValue(QStringLiteral("token")), QStringLiteral("tok-pan"));
        QCOMPARE(req.formNames().contains(QStringLiteral("folder_id")), !folderId.isEmpty());
        if (!folderId.isEmpty())
            QCOMPARE(req.formValue(QStringLiteral("folder_id")), folderId);
        QVERIFY(req.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
    }

    void cancelNeverCalls() {
        HttpTestReply slow = HttpTestReply::json("{\"result\":0}");
        slow.delayMs = 2000;
        m_server.script(QStringLiteral("/qtask/api/pan/my/file/f-2.json"), slow);
        int calls = 0;
        ActSaveFileToDocumentCenter act;
        act.setReq(QStringLiteral("f-2"), QString(), [&calls](bool, QString) { ++calls; });
        act.start();
        QVERIFY(m_server.waitForRequests(1));
        act.cancel();
        QTest::qWait(50);
        QCOMPARE(calls, 0);
    }
};

QTEST_GUILESS_MAIN(tst_ActSaveFileToDocumentCenter)
#include "tst_ActSaveFileToDocumentCenter.moc"

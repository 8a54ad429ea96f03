// The file upload against the loopback server: the exact multipart bytes, the size limits,
// the two endpoints and the url argument, cancel, and the reply parsers' table.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "TransferTestEnv.h"
#include "app/Qv_PublicSignal.h"
#include "tests/support/http/HttpTestServer.h"
#include "transfer/ActFileUpload.h"

namespace {
struct UploadCalls {
    QList<ActFileUploadRsp> results;
    QList<QPair<qint64, qint64>> progress;
};
void uploadProgressSink(qint64 done, qint64 total, void* user) {
    static_cast<UploadCalls*>(user)->progress.append({done, total});
}
void uploadResultSink(const ActFileUploadRsp& rsp, void* user) {
    static_cast<UploadCalls*>(user)->results.append(rsp);
}

const char* const kStoredReply =
    "{\"result\":0,\"file\":{\"uuid\":\"f-1\",\"name\":\"a.txt\",\"expand\":\"txt\",\"size\":1,"
    "\"url\":\"http://h/f-1\",\"md5\":\"m5\",\"summary\":\"s\",\"delete\":0,\"create_date\":1000,"
    "\"last_up_date\":2000,\"version\":3,\"rel\":{\"creator\":[{\"uuid\":\"c0\"},{\"uuid\":\"c1\"}]}}}";
} // namespace

class tst_ActFileUpload : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;

    QString fileWith(const QString& name, const QByteArray& data) {
        const QString path = m_dir.filePath(name);
        return transferWriteFile(path, data) ? path : QString();
    }

    // Runs one upload to its result.
    ActFileUploadRsp run(ActFileUpload& up, const QString& path, int type, const QString& url = QString(),
                         UploadCalls* callsOut = nullptr) {
        UploadCalls calls;
        up.startAsync(path, &uploadProgressSink, &uploadResultSink, &calls, type, url);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls.results.size(), 1, 5000); }();
        QTest::qWait(10);
        [&] { QCOMPARE(calls.results.size(), 1); }();
        if (callsOut)
            *callsOut = calls;
        return calls.results.value(0);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_dir.isValid());
        transferPointClientAt(m_dir.path(), m_server.hostAndPort());
        qRegisterMetaType<ActFileUploadRsp>();
        setApiToken(QStringLiteral("tok-up"));
    }
    void init() { m_server.clear(); }
    void cleanup() {
        QVERIFY2(m_server.mismatches().isEmpty(), qPrintable(m_server.mismatches().join('\n')));
    }
    void cleanupTestCase() { setApiToken(QString()); }

    void oneByteUploadSendsExactBytes() {
        m_server.script(QStringLiteral("/qtask/api/file.json"), HttpTestReply::json(kStoredReply), "POST");
        const QString path = fileWith(QStringLiteral("一.txt"), "Z");
        ActFileUpload up;
        QSignalSpy signal(&up, &ActFileUpload::sigGetHttpResult);
        UploadCalls calls;
        const ActFileUploadRsp rsp = run(up, path, 1, QString(), &calls);
        const QByteArray b = up.boundary().toUtf8();
        QVERIFY(!b.contains('{'));
        const QByteArray expected =
            "--" + b +
            "\r\n"
            "Content-Disposition: form-data; name=\"token\"\r\n\r\n"
            "tok-up"
            "\r\n--" +
            b +
            "\r\n"
            "Content-Disposition: form-data; name=\"file\"; filename=\"\xe4\xb8\x80.txt\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n"
            "Z"
            "\r\n--" +
            b + "--\r\n";
        const HttpTestRequest req = m_server.requests().value(0);
        QCOMPARE(req.body, expected);
        QCOMPARE(req.headers.value("content-length"), QByteArray::number(expected.size()));
        QCOMPARE(req.headers.value("content-type"), "multipart/form-data; boundary=" + b);
        QCOMPARE(req.queryValue(QStringLiteral("token")), QStringLiteral("tok-up"));
        QCOMPARE(rsp.error, 0);
        QCOMPARE(rsp.uuid, QStringLiteral("f-1"));
        QCOMPARE(rsp.creatorId, QStringLiteral("c1"));
        QCOMPARE(rsp.createDate.toMSecsSinceEpoch(), qint64(1000));
        QCOMPARE(rsp.version, 3);
        QCOMPARE(signal.size(), 1);
        QVERIFY(!calls.progress.isEmpty());
        QCOMPARE(calls.progress.last().first, qint64(expected.size()));
    }

    void temporaryKindGoesToTheTempEndpoint() {
        m_server.script(
            QStringLiteral("/qtask/api/file/temp.json"),
            HttpTestReply::json("{\"result\":0,\"file\":{\"uuid\":\"t-1\",\"name\":\"a.png\",\"ext\":\"png\","
                                "\"size\":5,\"url\":\"http://h/t-1\",\"time\":1700000000000}}"),
            "POST");
        ActFileUpload up;
        const ActFileUploadRsp rsp = run(up, fileWith(QStringLiteral("a.png"), "12345"), 0);
        QCOMPARE(rsp.error, 0);
        QCOMPARE(rsp.uuid, QStringLiteral("t-1"));
        QCOMPARE(rsp.expand, QStringLiteral("png"));
        QCOMPARE(rsp.size, qint64(5));
        QCOMPARE(rsp.time.toMSecsSinceEpoch(), qint64(1700000000000));
    }

    void urlArgumentCarriesOnlyThePlatform() {
        m_server.script(QStringLiteral("/qtask/api/post/file.json"), HttpTestReply::json(kStoredReply),
                        "POST");
        ActFileUpload up;
        QCOMPARE(
            run(up, fileWith(QStringLiteral("u.txt"), "u"), 1, QStringLiteral("qtask/api/post/file.json?k=v"))
                .error,
            0);
        const HttpTestRequest req = m_server.requests().value(0);
        QCOMPARE(req.rawQuery, QByteArray("k=v&plat=Windows"));
    }

    void sizeLimits_data() {
        QTest::addColumn<qint64>("size");     // -1: no file
        QTest::addColumn<QString>("refusal"); // "" = accepted
        QTest::newRow("one byte over 1 GiB")
            << qint64(1073741825) << QStringLiteral("文件大小超过限制（40M），上传失败");
        QTest::newRow("exactly 1 GiB") << qint64(1073741824) << QString();
        QTest::newRow("empty") << qint64(0) << QStringLiteral("文件大小为零，上传失败");
        QTest::newRow("missing") << qint64(-1) << QStringLiteral("文件大小为零，上传失败");
    }
    void sizeLimits() {
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        const QString path = m_dir.filePath(QStringLiteral("sized_%1").arg(size));
        if (size >= 0) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(size)); // sparse: no gigabyte is written
        }
        m_server.script(QStringLiteral("/qtask/api/file.json"), HttpTestReply::json(kStoredReply));
        ActFileUpload up;
        UploadCalls calls;
        QSignalSpy signal(&up, &ActFileUpload::sigGetHttpResult);
        up.startAsync(path, nullptr, &uploadResultSink, &calls, 1);
        if (refusal.isEmpty()) {
            QVERIFY(calls.results.isEmpty());
            up.cancel();
            QTest::qWait(30);
            QVERIFY(calls.results.isEmpty());
            QVERIFY(signal.isEmpty());
            m_server.clear();
        } else {
            // Reported before the start call returned.
            QCOMPARE(calls.results.size(), 1);
            QCOMPARE(signal.size(), 1);
            QCOMPARE(calls.results[0].error, 999);
            QCOMPARE(calls.results[0].errorNo, -1);
            QCOMPARE(calls.results[0].msg, refusal);
            QTest::qWait(30);
            QCOMPARE(m_server.requestCount(), 0);
        }
        QFile::remove(path);
    }

    void cancelReportsNothing() {
        HttpTestReply slow = HttpTestReply::json(kStoredReply);
        slow.delayMs = 2000;
        m_server.script(QStringLiteral("/qtask/api/file.json"), slow);
        ActFileUpload up;
        UploadCalls calls;
        QSignalSpy signal(&up, &ActFileUpload::sigGetHttpResult);
        up.startAsync(fileWith(QStringLiteral("c.txt"), "cc"), nullptr, &uploadResultSink, &calls, 1);
        QVERIFY(m_server.waitForRequests(1));
        up.cancel();
        QTest::qWait(50);
        QVERIFY(calls.results.isEmpty());
        QVERIFY(signal.isEmpty());
        m_server.clear();
    }

    void transportFailure() {
        HttpTestReply drop;
        drop.closeWithoutReply = true;
        m_server.script(QStringLiteral("/qtask/api/file.json"), drop);
        ActFileUpload up;
        const ActFileUploadRsp rsp = run(up, fileWith(QStringLiteral("d.txt"), "dd"), 1);
        QCOMPARE(rsp.error, 1);
        QCOMPARE(rsp.msg, QStringLiteral("哎呀，好像出错了！网络异常或者超时，请稍后重试。"));
        QVERIFY(rsp.errorNo != 0 && rsp.errorNo != -1);
        QVERIFY(!rsp.innerMsg.isEmpty());
    }

    void replyParsers_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("creatorId");
        QTest::addColumn<bool>("tokenSignal");
        QTest::newRow("stored ok") << true << QByteArray(kStoredReply) << 0 << "文件失败！！！"
                                   << "f-1"
                                   << "c1" << false;
        QTest::newRow("stored one creator")
            << true
            << QByteArray(
                   "{\"result\":0,\"file\":{\"uuid\":\"u\",\"rel\":{\"creator\":[{\"uuid\":\"c0\"}]}}}")
            << 0 << "文件失败！！！"
            << "u"
            << "" << false;
        QTest::newRow("stored token expired")
            << true << QByteArray("{\"result\":-10001,\"msg\":\"gone\"}") << 2 << "gone"
            << ""
            << "" << true;
        QTest::newRow("stored error without msg")
            << true << QByteArray("{\"result\":5}") << 999 << "文件失败！！！"
            << ""
            << "" << false;
        QTest::newRow("stored no result")
            << true << QByteArray("{\"file\":{\"uuid\":\"u\"}}") << 999 << "文件失败！！！"
            << ""
            << "" << false;
        QTest::newRow("stored not JSON") << true << QByteArray("<html>") << 999 << "文件失败！！！"
                                         << ""
                                         << "" << false;
        QTest::newRow("temp token expired")
            << false << QByteArray("{\"result\":-10001,\"msg\":\"gone\"}") << 999 << "gone"
            << ""
            << "" << false;
        QTest::newRow("temp not JSON") << false << QByteArray("<html>") << 999 << ""
                                       << ""
                                       << "" << false;
        QTest::newRow("temp ok") << false << QByteArray("{\"result\":0,\"file\":{\"uuid\":\"t\"}}") << 0 << ""
                                 << "t"
                                 << "" << false;
    }
    void replyParsers() {
        QFETCH(bool, stored);
        QFETCH(QByteArray, reply);
        QFETCH(int, error);
        QFETCH(QString, msg);
        QFETCH(QString, uuid);
        QFETCH(QString, creatorId);
        QFETCH(bool, tokenSignal);
        Qv_PublicSignal hub;
        QSignalSpy expired(&hub, &Qv_PublicSignal::sigTokenExpired);
        const ActFileUploadRsp rsp =
            stored ? ActFileUpload::parseFileReply(reply) : ActFileUpload::parseTempReply(reply);
        QCOMPARE(rsp.error, error);
        QCOMPARE(rsp.msg, msg);
        QCOMPARE(rsp.uuid, uuid);
        QCOMPARE(rsp.creatorId, creatorId);
        QCOMPARE(!expired.isEmpty(), tokenSignal);
    }
};

QTEST_GUILESS_MAIN(tst_ActFileUpload)
#include "tst_ActFileUpload.moc"

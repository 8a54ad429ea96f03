// The test server itself: what it records of forms, multipart bodies and chunked uploads,
// and that scripted sequences and unscripted paths behave as action tests expect.
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "api/MyHttp.h"
#include "app/CommonUtils.h"
#include "tests/support/http/HttpTestServer.h"

class tst_HttpTestServer : public QObject {
    Q_OBJECT
private:
    HttpTestServer* m_server = nullptr;

    // Runs the event loop until the request reports its end, and gives false after 5 seconds. The
    // spy is attached after the request was started, which works because the reply is delivered
    // once the loop runs.
    bool send(MyHttp& http) { return QSignalSpy(&http, &MyHttp::finished).wait(5000); }

private slots:
    void initTestCase() {
        *mainThreadHolder() = QThread::currentThread();
        m_server = new HttpTestServer(this);
        QVERIFY(m_server->start());
        QVERIFY(m_server->port() != 0);
    }
    void init() { m_server->clear(); }

    void recordsQueryAndFormPairs() {
        m_server->script("/f", HttpTestReply::json("{}"));
        MyHttp http;
        http.setContentType("application/x-www-form-urlencoded;charset=utf-8");
        // The query repeats q and the form repeats a, once with an empty value. Both must be kept
        // as separate pairs in their order, and %20 must be decoded.
        http.postForm(m_server->baseUrl() + "/f?q=1%202&q=3",
                      {{"a", "x y"}, {"b", QStringLiteral("é")}, {"a", ""}});
        QVERIFY(send(http));
        const HttpTestRequest r = m_server->requests().first();
        QCOMPARE(r.query.size(), 2);
        // With a repeated name the first value is returned, here 1 2 and not 3.
        QCOMPARE(r.queryValue("q"), QStringLiteral("1 2"));
        QCOMPARE(r.formNames(), (QStringList{"a", "b", "a"}));
        QCOMPARE(r.formValue("b"), QStringLiteral("é"));
        QVERIFY(m_server->mismatches().isEmpty());
    }

    void recordsMultipartParts() {
        m_server->script("/up", HttpTestReply::json("{}"));
        // The file part contains an empty line of its own, the same bytes that end the part's
        // headers. The server may split at the first one only, and the line break before the
        // closing boundary is not part of the data.
        const QByteArray body =
            "--BND\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nt1\r\n"
            "--BND\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a b.png\"\r\n"
            "Content-Type: image/png\r\n\r\n\x89PNG\r\n\r\nbin\r\n--BND--\r\n";
        MyHttp http;
        http.setContentType("multipart/form-data; boundary=BND");
        http.post(m_server->baseUrl() + "/up", body);
        QVERIFY(send(http));
        const HttpTestRequest r = m_server->requests().first();
        QCOMPARE(r.parts.size(), 2);
        QCOMPARE(r.parts[0].name, QStringLiteral("token"));
        QCOMPARE(r.parts[0].data, QByteArray("t1"));
        QCOMPARE(r.parts[1].fileName, QStringLiteral("a b.png"));
        QCOMPARE(r.parts[1].contentType, QByteArray("image/png"));
        QCOMPARE(r.parts[1].data, QByteArray("\x89PNG\r\n\r\nbin"));
        QVERIFY(m_server->mismatches().isEmpty());
    }

    void sequenceRepeatsItsLastReply() {
        // Three requests meet two replies: the first gets 1, the second 2, and the third gets 2
        // again, since the last reply stays in force.
        m_server->scriptSequence("/s", {HttpTestReply::json("1"), HttpTestReply::json("2")});
        QByteArray seen;
        for (int i = 0; i < 3; ++i) {
            MyHttp http;
            http.get(m_server->baseUrl() + "/s");
            QVERIFY(send(http));
            seen += http.readAll();
        }
        QCOMPARE(seen, QByteArray("122"));
    }

    void methodScriptsComeBeforeAnyMethod() {
        // The script for any method is registered first and still does not hide the one for GET.
        // The DELETE has no script of its own and falls back to the general one.
        m_server->script("/m", HttpTestReply::json("any"));
        m_server->script("/m", HttpTestReply::json("get"), "GET");
        MyHttp get;
        get.get(m_server->baseUrl() + "/m");
        QVERIFY(send(get));
        QCOMPARE(get.readAll(), QByteArray("get"));
        MyHttp del;
        del.deleteForm(m_server->baseUrl() + "/m", {});
        QVERIFY(send(del));
        QCOMPARE(del.readAll(), QByteArray("any"));
    }

    void unscriptedPathIsAMismatch() {
        MyHttp http;
        http.get(m_server->baseUrl() + "/nowhere");
        // The finished signal also comes for a failed request, so send() returns true and the
        // failure is read from errorCode().
        QVERIFY(send(http));
        QVERIFY(http.errorCode() != 0);
        // The mismatch is what this test wants, so the class has no cleanup that demands an empty
        // list. init() clears it before the next test.
        QCOMPARE(m_server->mismatches().size(), 1);
        QVERIFY(m_server->mismatches().first().contains("/nowhere"));
    }
};

QTEST_MAIN(tst_HttpTestServer)
#include "tst_HttpTestServer.moc"

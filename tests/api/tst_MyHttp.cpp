// The HTTP exchange against the scripted loopback server: encoding of forms and queries,
// the inactivity time-out, abort, redirects and error endings.
#include <QBuffer>
#include <QDir>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "api/MyHttp.h"
#include "app/CommonUtils.h"
#include "tests/support/http/HttpTestServer.h"

#include <memory>
#include <vector>

// Runs MyHttp against one HttpTestServer that lives as long as the test object. A typical test
// scripts paths on the server, starts a request, lets waitFinished() run the event loop, and then
// compares the client's error state and body with the requests the server recorded. init() wipes
// the server before a test and cleanup() fails the test if the server noted a mismatch. The tests
// on shared managers also count the threads of the process, so they take a count first and compare
// with it, and they keep or destroy exchanges in a set order.
class tst_MyHttp : public QObject {
    Q_OBJECT
private:
    HttpTestServer* m_server = nullptr;
    QString url(const QString& path) const { return m_server->baseUrl() + path; }

    // Runs until finished(); returns how many times it came.
    static int waitFinished(MyHttp& http, int timeoutMs = 5000) {
        // The spy is attached after the request was started, so finished() has to come from the
        // event loop. One emitted inside get() would not be counted, which is why the abort tests
        // bring their own spy.
        QSignalSpy spy(&http, &MyHttp::finished);
        if (!spy.wait(timeoutMs))
            return 0;
        QTest::qWait(50); // a second finished() would show up here
        return spy.count();
    }

    // Each entry of this directory is one thread of the process. The path belongs to Linux; where
    // it does not exist the list is empty and the count is 0.
    static int threadCount() {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    }

private slots:
    void initTestCase() {
        *mainThreadHolder() = QThread::currentThread();
        m_server = new HttpTestServer(this);
        // If this fails, Qt Test runs none of the test functions, so they need not check that the
        // server is up.
        QVERIFY(m_server->start());
    }
    // Called before each data row as well, so request counts start from 0 and a row can script the
    // same path again.
    void init() { m_server->clear(); }
    void cleanup() {
        QVERIFY2(m_server->mismatches().isEmpty(), qPrintable(m_server->mismatches().join('\n')));
    }

    void getFormBuildsTheQuery_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ParamList>("params");
        QTest::addColumn<QByteArray>("target");
        const ParamList ab{{"a", "1"}, {"b", "q r"}};
        // Every pair is written with its own leading &, so a path without a query gets ?& while
        // k=v simply goes on with &a=1. An empty list still leaves the bare question mark.
        QTest::newRow("no query yet") << "/x/list.json" << ab << QByteArray("/x/list.json?&a=1&b=q%20r");
        QTest::newRow("query kept") << "/x/list.json?k=v" << ab << QByteArray("/x/list.json?k=v&a=1&b=q%20r");
        QTest::newRow("empty list") << "/x/list.json" << ParamList() << QByteArray("/x/list.json?");
        QTest::newRow("repeated name")
            << "/x" << ParamList{{"id", "1"}, {"id", "2"}} << QByteArray("/x?&id=1&id=2");
        // Left bare, the & would start a new parameter and the # would end the query, so the value
        // must not reach the address unencoded.
        QTest::newRow("reserved chars encoded")
            << "/x" << ParamList{{"v", "a&b=c+d#e/f?"}} << QByteArray("/x?&v=a%26b%3Dc%2Bd%23e%2Ff%3F");
        // Each of the two characters is three bytes in UTF-8, and each byte gets its own escape:
        // E4 BB BB, then E5 8A A1.
        QTest::newRow("utf8 and unreserved") << "/x" << ParamList{{"v", QStringLiteral("任务-._~")}}
                                             << QByteArray("/x?&v=%E4%BB%BB%E5%8A%A1-._~");
    }
    void getFormBuildsTheQuery() {
        QFETCH(QString, path);
        QFETCH(ParamList, params);
        QFETCH(QByteArray, target);
        // The scripts are found by path without the query, so these two serve all the rows.
        m_server->script("/x/list.json", HttpTestReply::json("{}"));
        m_server->script("/x", HttpTestReply::json("{}"));
        MyHttp http;
        http.getForm(url(path), params);
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(m_server->requests().first().method, QByteArray("GET"));
        QCOMPARE(m_server->requests().first().rawTarget, target);
        QCOMPARE(http.errorCode(), 0);
        QCOMPARE(http.errorString(), QStringLiteral("success"));
    }

    void postFormBuildsTheBody_data() {
        QTest::addColumn<ParamList>("params");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("accent") << ParamList{{"a", "1"}, {"b", QStringLiteral("é")}}
                                << QByteArray("&a=1&b=%C3%A9");
        QTest::newRow("space never plus") << ParamList{{"t", "a b+c"}} << QByteArray("&t=a%20b%2Bc");
        // Only values are encoded. The name n&m= goes out byte for byte, followed by = and v,
        // hence the double equals sign.
        QTest::newRow("names as they stand") << ParamList{{"n&m=", "v"}} << QByteArray("&n&m==v");
        QTest::newRow("empty") << ParamList() << QByteArray();
    }
    void postFormBuildsTheBody() {
        QFETCH(ParamList, params);
        QFETCH(QByteArray, body);
        m_server->script("/form", HttpTestReply::json("{}"), "POST");
        MyHttp http;
        http.setContentType("application/x-www-form-urlencoded;charset=utf-8");
        http.postForm(url("/form"), params);
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(m_server->requests().first().body, body);
        QCOMPARE(m_server->requests().first().headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded;charset=utf-8"));
    }

    void deleteFormSendsTheQuery() {
        m_server->script("/del", HttpTestReply::json("{}"), "DELETE");
        MyHttp http;
        http.deleteForm(url("/del"), {{"id", "a b"}});
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(m_server->requests().first().method, QByteArray("DELETE"));
        QCOMPARE(m_server->requests().first().rawTarget, QByteArray("/del?&id=a%20b"));
    }

    void replyBodyAndHttpErrorStayReadable() {
        HttpTestReply r = HttpTestReply::json("{\"result\":-3}", 500);
        m_server->script("/err", r);
        MyHttp http;
        QByteArray data;
        // Pieces are collected as they come; what no readyRead picked up is still there after
        // finished(), so the rest is read below.
        connect(&http, &MyHttp::readyRead, [&] { data += http.readAll(); });
        http.get(url("/err"));
        QCOMPARE(waitFinished(http), 1);
        data += http.readAll();
        // The status 500 sets an error but does not throw the body away, so a result code sent
        // along with an HTTP error can still be read.
        QVERIFY(http.errorCode() != 0);
        QVERIFY(!http.errorString().isEmpty());
        QCOMPARE(data, QByteArray("{\"result\":-3}"));
    }

    void silentServerTimesOut() {
        HttpTestReply stall;
        // No byte of the answer is sent, so the 150 ms limit has to end the request.
        stall.stallAfter = 0;
        m_server->script("/stall", stall);
        MyHttp http;
        http.setTimeout(150);
        http.get(url("/stall"));
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.errorCode(), 4);
        QCOMPARE(http.errorString(), QStringLiteral("timeout"));
    }

    void stallAfterFirstBytesStillTimesOut() {
        HttpTestReply r = HttpTestReply::json(QByteArray(2000, 'x'));
        // 100 of the 2000 bytes arrive and then nothing more: first data must not switch the timer
        // off for the rest of the reply.
        r.stallAfter = 100;
        m_server->script("/half", r);
        MyHttp http;
        http.setTimeout(200);
        http.get(url("/half"));
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.errorCode(), 4);
        QCOMPARE(http.errorString(), QStringLiteral("timeout"));
    }

    void steadyProgressOutlivesTheTimeout() {
        // Ten pieces 60 ms apart: 600 ms in all, never 250 ms without data.
        HttpTestReply r = HttpTestReply::json(QByteArray(100, 'y'));
        r.dripBytes = 10;
        r.dripIntervalMs = 60;
        m_server->script("/drip", r);
        MyHttp http;
        // The limit is on silence, not on the whole exchange. A total limit of 250 ms would cut
        // this reply after four or five of its ten pieces.
        http.setTimeout(250);
        QByteArray data;
        connect(&http, &MyHttp::readyRead, [&] { data += http.readAll(); });
        http.get(url("/drip"));
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.errorCode(), 0);
        data += http.readAll();
        QCOMPARE(data, QByteArray(100, 'y'));
    }

    void zeroTimeoutNeverFires() {
        HttpTestReply r = HttpTestReply::json("{}");
        r.delayMs = 300;
        m_server->script("/slow", r);
        MyHttp http;
        // 0 means no limit. Taken as a real interval it would fire at once, long before the answer
        // that is held back for 300 ms.
        http.setTimeout(0);
        http.get(url("/slow"));
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.errorCode(), 0);
    }

    void abortEndsTheRequestAtOnce() {
        HttpTestReply stall;
        stall.stallAfter = 0;
        m_server->script("/stall", stall);
        MyHttp http;
        QSignalSpy spy(&http, &MyHttp::finished);
        http.get(url("/stall"));
        // Makes sure the request is really under way; otherwise abort() might hit one that was
        // never sent.
        QVERIFY(m_server->waitForRequests(1));
        http.abort();
        // The event loop has not run since abort(), so finished() must have been emitted before
        // that call returned.
        QCOMPARE(spy.count(), 1);
        // An abort is not reported as a failure: the code is 0 and the text empty, whereas a
        // completed request says "success".
        QCOMPARE(http.errorCode(), 0);
        QCOMPARE(http.errorString(), QString());
        // A second abort() finds nothing running. The wait gives a late signal from the dropped
        // reply time to show up.
        http.abort();
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1);
    }

    void abortWhenIdleEmitsNothing() {
        MyHttp http;
        QSignalSpy spy(&http, &MyHttp::finished);
        http.abort();
        QTest::qWait(20);
        QCOMPARE(spy.count(), 0);
    }

    void newRequestReplacesTheRunningOne() {
        HttpTestReply stall;
        stall.stallAfter = 0;
        m_server->script("/stall", stall);
        m_server->script("/ok", HttpTestReply::json("{\"ok\":1}"));
        MyHttp http;
        http.get(url("/stall"));
        QVERIFY(m_server->waitForRequests(1));
        http.get(url("/ok"));
        // A late end of the replaced request would raise this count to 2, and its caller would
        // take it for the end of /ok.
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.readAll(), QByteArray("{\"ok\":1}"));
    }

    void redirectTargets_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected"); // empty: refused
        // Resolved against the directory of the old address: /a/b.json and c.json give /a/c.json.
        QTest::newRow("relative path") << "http://h.test/a/b.json"
                                       << "c.json"
                                       << "http://h.test/a/c.json";
        QTest::newRow("absolute path") << "http://h.test/a/b.json"
                                       << "/z.json"
                                       << "http://h.test/z.json";
        // Host names do not depend on case, so H.test is the same host, and QUrl writes it in
        // lower case.
        QTest::newRow("same origin full") << "http://h.test:81/a"
                                          << "http://H.test:81/b"
                                          << "http://h.test:81/b";
        // An unwritten port counts as the default of the scheme, so 80 matches here. The target
        // keeps its :80 as it was sent.
        QTest::newRow("default port written out") << "http://h.test/a"
                                                  << "http://h.test:80/b"
                                                  << "http://h.test:80/b";
        // Another port or scheme of the host is another service.
        QTest::newRow("another port refused") << "http://h.test/a"
                                              << "http://h.test:81/b"
                                              << "";
        QTest::newRow("the default port from another refused") << "http://h.test:8080/a"
                                                               << "http://h.test/b"
                                                               << "";
        QTest::newRow("upgrade to https refused") << "http://h.test/a"
                                                  << "https://h.test/b"
                                                  << "";
        // The scheme is the same, but https without a port means 443, so 80 is a different origin.
        QTest::newRow("https to the port of http refused") << "https://h.test/a"
                                                           << "https://h.test:80/b"
                                                           << "";
        QTest::newRow("https stays") << "https://h.test/a"
                                     << "https://h.test/b"
                                     << "https://h.test/b";
        QTest::newRow("downgrade refused") << "https://h.test/a"
                                           << "http://h.test/b"
                                           << "";
        QTest::newRow("other host refused") << "http://h.test/a"
                                            << "http://evil.test/b"
                                            << "";
        // Two leading slashes take just the scheme from the old address; what follows is a host,
        // not a path.
        QTest::newRow("scheme-relative other host") << "http://h.test/a"
                                                    << "//evil.test/b"
                                                    << "";
        // What stands before the @ is a user name; the host asked for is evil.test.
        QTest::newRow("userinfo trick") << "http://h.test/a"
                                        << "http://h.test@evil.test/"
                                        << "";
        QTest::newRow("other scheme refused") << "http://h.test/a"
                                              << "file:///etc/passwd"
                                              << "";
        QTest::newRow("ftp refused") << "http://h.test/a"
                                     << "ftp://h.test/x"
                                     << "";
    }
    void redirectTargets() {
        QFETCH(QString, from);
        QFETCH(QString, location);
        QFETCH(QString, expected);
        const QUrl to = MyHttp::checkedRedirect(QUrl(from), location);
        // A refusal comes back as an invalid QUrl, which is turned into the empty text the rows
        // use.
        QCOMPARE(to.isValid() ? to.toString() : QString(), expected);
    }

    void getFollowsRedirectOnce() {
        m_server->script("/old", HttpTestReply::redirect("new?x=1"));
        m_server->script("/new", HttpTestReply::json("{\"final\":1}"));
        MyHttp http;
        QByteArray data;
        // Gathers everything the client passes on during both requests, so the comparison below
        // also shows that nothing but the final body gets through.
        connect(&http, &MyHttp::readyRead, [&] { data += http.readAll(); });
        http.get(url("/old"));
        QCOMPARE(waitFinished(http), 1);
        data += http.readAll();
        QCOMPARE(http.errorCode(), 0);
        QCOMPARE(data, QByteArray("{\"final\":1}"));
        QCOMPARE(m_server->requestCount(), 2);
        QCOMPARE(m_server->requests().at(1).rawTarget, QByteArray("/new?x=1"));
    }

    void postRedirectKeepsTheBody() {
        // 307 asks for the same method and body again, so the client has to keep the form bytes
        // until the final answer is in.
        m_server->script("/p1", HttpTestReply::redirect("/p2", 307), "POST");
        m_server->script("/p2", HttpTestReply::json("{}"), "POST");
        MyHttp http;
        http.setContentType("application/x-www-form-urlencoded;charset=utf-8");
        http.postForm(url("/p1"), {{"k", "v"}});
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.errorCode(), 0);
        QCOMPARE(m_server->requestCount(), 2);
        QCOMPARE(m_server->requests().at(1).body, QByteArray("&k=v"));
    }

    void streamedUploadIsRewoundForRedirect() {
        m_server->script("/u1", HttpTestReply::redirect("/u2", 307), "POST");
        m_server->script("/u2", HttpTestReply::json("{}"), "POST");
        // Declared before the client, so the device outlives the exchange that reads from it
        // through a plain pointer.
        QBuffer body;
        body.setData("0123456789");
        QVERIFY(body.open(QIODevice::ReadOnly));
        MyHttp http;
        http.setContentType("application/octet-stream");
        http.setContentLength(10);
        http.postStream(url("/u1"), &body);
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.errorCode(), 0);
        QCOMPARE(m_server->requestCount(), 2);
        QCOMPARE(m_server->requests().at(0).body, QByteArray("0123456789"));
        // The first request leaves the device at its end. Without going back to the start, the
        // second one would have no bytes to send.
        QCOMPARE(m_server->requests().at(1).body, QByteArray("0123456789"));
    }

    void deleteFollowsRedirectLikeTheOthers() {
        m_server->script("/d1", HttpTestReply::redirect("/d2?&id=1", 307), "DELETE");
        m_server->script("/d2", HttpTestReply::json("{}"), "DELETE");
        MyHttp http;
        http.deleteForm(url("/d1"), {{"id", "1"}});
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.errorCode(), 0);
        QCOMPARE(m_server->requestCount(), 2);
        // The method has to survive the redirect too; falling back to GET would turn the deletion
        // into a plain read.
        QCOMPARE(m_server->requests().at(1).method, QByteArray("DELETE"));
    }

    void redirectChains_data() {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("ok");
        QTest::newRow("five followed") << 5 << true;
        QTest::newRow("six fail") << 6 << false;
    }
    void redirectChains() {
        QFETCH(int, hops);
        QFETCH(bool, ok);
        for (int i = 0; i < hops; ++i)
            m_server->script(QStringLiteral("/r%1").arg(i),
                             HttpTestReply::redirect(QStringLiteral("/r%1").arg(i + 1).toLatin1()));
        m_server->script(QStringLiteral("/r%1").arg(hops), HttpTestReply::json("{}"));
        MyHttp http;
        http.get(url("/r0"));
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.errorCode() == 0, ok);
        // Five hops are the limit. With 5, the client asks for /r0 to /r5, which is 6 requests,
        // and gets its JSON. With 6, the answer of /r5 is one redirect too many, so /r6 is never
        // asked for and the count is 6 as well.
        QCOMPARE(m_server->requestCount(), ok ? hops + 1 : 6);
    }

    void redirectToOtherHostFails() {
        // localhost leads to the same port, but the host is judged by its name. The single
        // recorded request shows that the refused address was not contacted.
        m_server->script("/away",
                         HttpTestReply::redirect(
                             QStringLiteral("http://localhost:%1/x").arg(m_server->port()).toLatin1()));
        MyHttp http;
        http.get(url("/away"));
        QCOMPARE(waitFinished(http), 1);
        QVERIFY(http.errorCode() != 0);
        QCOMPARE(m_server->requestCount(), 1);
    }

    void locationWithoutRedirectStatusIsNoRedirect() {
        HttpTestReply r = HttpTestReply::json("{\"created\":1}", 201);
        // With 201 the Location names what was created. Only a redirect status makes the client
        // follow the header, so the body must be delivered as it is.
        r.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere")));
        m_server->script("/make", r);
        MyHttp http;
        http.get(url("/make"));
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.errorCode(), 0);
        QCOMPARE(http.readAll(), QByteArray("{\"created\":1}"));
        QCOMPARE(m_server->requestCount(), 1);
    }

    // Each access manager runs a thread of its own once it has sent a request; a signed-in client
    // holds a dozen exchanges, which share one manager and its thread.
    void exchangesOfAThreadShareOneManager() {
        m_server->script("/ok", HttpTestReply::json("{}"));
        // A count to compare with, not a fixed number, since the process may have other threads of
        // its own.
        const int threads = threadCount();
        {
            // Lives in an inner block so that all twelve exchanges are destroyed before the last
            // check counts the threads again.
            std::vector<std::unique_ptr<MyHttp>> exchanges;
            int finished = 0, failed = 0;
            for (int k = 0; k < 12; ++k) {
                exchanges.push_back(std::make_unique<MyHttp>());
                // The vector may move its pointers as it grows, but the exchanges themselves stay
                // where they are, so the lambda can keep this plain pointer.
                MyHttp* http = exchanges.back().get();
                connect(http, &MyHttp::finished, this, [&finished, &failed, http] {
                    ++finished;
                    failed += http->errorCode() != 0;
                });
                http->get(url("/ok"));
            }
            QTRY_COMPARE_WITH_TIMEOUT(finished, 12, 5000);
            QCOMPARE(failed, 0);
            // The one extra thread is that of the shared manager; twelve separate managers would
            // add twelve.
            QVERIFY2(threadCount() <= threads + 1,
                     qPrintable(QStringLiteral("%1 threads, %2 before").arg(threadCount()).arg(threads)));
        }
        // The last exchange takes the manager and its thread with it.
        QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threads, 5000);
    }

    // A manager opens at most six connections to a host. Downloads read at the reader's pace
    // (and streamed uploads) may hold theirs for minutes, so they take managers of their own and
    // a short request behind eight stalled downloads still gets through.
    void transfersLeaveTheSharedConnectionsFree() {
        HttpTestReply stall;
        stall.stallAfter = 0;
        m_server->script("/stall", stall);
        m_server->script("/ok", HttpTestReply::json("{\"ok\":1}"));
        std::vector<std::unique_ptr<MyHttp>> downloads;
        // Eight is two more than the six connections of one manager, so on the shared one two
        // downloads and the short request would be left waiting.
        for (int k = 0; k < 8; ++k) {
            downloads.push_back(std::make_unique<MyHttp>());
            // Limiting the read buffer is what makes an exchange count as a transfer at the
            // reader's pace; without it these would go over the shared manager.
            downloads.back()->setReadBufferSize(64 * 1024);
            downloads.back()->get(url("/stall"));
        }
        // All eight have to be at the server before the short request starts, or it might slip
        // through ahead of them.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), 8, 5000);
        MyHttp http;
        // Shorter than the 5000 ms of waitFinished(), so a blocked request ends with a time-out
        // code instead of no signal at all.
        http.setTimeout(3000);
        http.get(url("/ok"));
        QCOMPARE(waitFinished(http), 1);
        QCOMPARE(http.errorCode(), 0);
        QCOMPARE(http.readAll(), QByteArray("{\"ok\":1}"));
        for (auto& d : downloads)
            d->abort();
    }

    // A head picture or an icon is a few kilobytes: read at the reader's pace or not, it goes over
    // the manager (and so the thread and the open connections) the thread's exchanges share. The
    // same exchange asked for a long download takes a manager of its own, and gives it up again.
    void smallDownloadsStayOnTheSharedManager() {
        m_server->script("/pic", HttpTestReply::json("picture"));
        // This exchange brings up the shared manager and keeps it by staying alive, so the count
        // taken below already includes its thread.
        MyHttp api;
        api.get(url("/pic"));
        QCOMPARE(waitFinished(api), 1);
        const int threads = threadCount();
        MyHttp picture;
        picture.setReadBufferSize(64 * 1024);
        picture.setSmallDownload(true);
        for (int k = 0; k < 5; ++k) {
            picture.get(url("/pic"));
            QCOMPARE(waitFinished(picture), 1);
            QCOMPARE(picture.errorCode(), 0);
            QCOMPARE(picture.readAll(), QByteArray("picture"));
            QVERIFY(picture.onSharedManager());
        }
        QVERIFY2(threadCount() <= threads,
                 qPrintable(QStringLiteral("%1 threads, %2 before").arg(threadCount()).arg(threads)));
        // The choice of manager is made anew when a request starts: the next get() runs on a
        // manager of its own, and setting the flag again brings the one after it back.
        picture.setSmallDownload(false);
        picture.get(url("/pic"));
        QCOMPARE(waitFinished(picture), 1);
        QCOMPARE(picture.errorCode(), 0);
        QVERIFY(!picture.onSharedManager());
        picture.setSmallDownload(true);
        picture.get(url("/pic"));
        QCOMPARE(waitFinished(picture), 1);
        QCOMPARE(picture.errorCode(), 0);
        QCOMPARE(picture.readAll(), QByteArray("picture"));
        QVERIFY(picture.onSharedManager());
        // The thread of the manager given up may take a moment to end, so the check is repeated
        // for up to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threads, 5000);
    }

    // A small download that fails (timed out, cut, dropped, refused, aborted) leaves the shared
    // manager as it was: the next picture and the other exchanges of the thread go through.
    void failedSmallDownloadLeavesTheSharedManagerWorking_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<int>("code");
        HttpTestReply stall;
        stall.stallAfter = 0;
        QTest::newRow("timed out") << stall << MyHttp::kTimeoutCode;
        HttpTestReply cut = HttpTestReply::json("0123456789");
        // Three of the ten bytes arrive before the connection closes, so the client has to notice
        // a body that is too short.
        cut.cutAfter = 3;
        QTest::newRow("cut") << cut << int(QNetworkReply::RemoteHostClosedError);
        HttpTestReply dropped;
        dropped.closeWithoutReply = true;
        QTest::newRow("dropped") << dropped << int(QNetworkReply::RemoteHostClosedError);
        QTest::newRow("404") << HttpTestReply::json("{}", 404) << int(QNetworkReply::ContentNotFoundError);
        HttpTestReply slow = HttpTestReply::json("late");
        // Far longer than the 300 ms limit of the test, so the answer cannot arrive before the
        // abort.
        slow.delayMs = 2000;
        QTest::newRow("aborted") << slow << 0;
    }
    void failedSmallDownloadLeavesTheSharedManagerWorking() {
        QFETCH(HttpTestReply, reply);
        QFETCH(int, code);
        m_server->script("/bad", reply);
        m_server->script("/ok", HttpTestReply::json("fine"));
        MyHttp api;
        MyHttp picture;
        picture.setReadBufferSize(64 * 1024);
        picture.setSmallDownload(true);
        picture.setTimeout(300);
        // Attached before the request, unlike in waitFinished(), because abort() emits finished()
        // while it is still running.
        QSignalSpy ended(&picture, &MyHttp::finished);
        picture.get(url("/bad"));
        // Code 0 marks the row that is to be aborted; the other rows end by themselves with an
        // error.
        if (code == 0) {
            QVERIFY(m_server->waitForRequests(1));
            picture.abort();
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
        QCOMPARE(picture.errorCode(), code);
        QVERIFY(picture.onSharedManager());
        // The exchange that failed goes first and is used again with its settings unchanged; the
        // other one shows that its neighbours were not harmed.
        for (MyHttp* http : {&picture, &api}) {
            http->get(url("/ok"));
            QCOMPARE(waitFinished(*http), 1);
            QCOMPARE(http->errorCode(), 0);
            QCOMPARE(http->readAll(), QByteArray("fine"));
        }
        QVERIFY(picture.onSharedManager());
    }

    void madeOnAWorkerItLivesOnTheMainThread() {
        MyHttp* http = nullptr;
        QThread worker;
        worker.start();
        // An object living on the worker gives invokeMethod() a thread to run the lambda in. The
        // call blocks until the lambda is done, so http is set and the captured reference is still
        // good.
        auto* onWorker = new QObject;
        onWorker->moveToThread(&worker);
        QMetaObject::invokeMethod(
            onWorker, [&] { http = new MyHttp; }, Qt::BlockingQueuedConnection);
        // Posted before quit(), because the helper has to be deleted in the thread it lives in.
        onWorker->deleteLater();
        worker.quit();
        worker.wait();
        QVERIFY(http);
        // The constructor ran on the worker, which has ended by now. An object still bound to that
        // thread would get no more events, and its request would never finish.
        QCOMPARE(http->thread(), QThread::currentThread());
        m_server->script("/ok", HttpTestReply::json("{}"));
        http->get(url("/ok"));
        QCOMPARE(waitFinished(*http), 1);
        QCOMPARE(http->errorCode(), 0);
        // It has no parent, and since it lives on this thread it may be deleted here directly.
        delete http;
    }
};

QTEST_MAIN(tst_MyHttp)
#include "tst_MyHttp.moc"

// The action base against the loopback server: main-thread hosting, the busy rule, cancel,
// time-out, envelope signals, auto-delete and the log lines of a finished request.
#include <QDirIterator>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "api/ActBase.h"
#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "tests/support/http/HttpTestServer.h"

// A snapshot taken while the result is handled. The cancelled flag and the raw buffer are copied,
// so a test can still check them after the action has gone idle or started again.
struct ActProbeRsp {
    ActRspHeader head;
    QString name;
    bool cancelled = false;
    QByteArray replyData;
};
// QSignalSpy keeps signal arguments as QVariant; this declaration lets the tests read them back
// with value<ActProbeRsp>().
Q_DECLARE_METATYPE(ActProbeRsp)

// The smallest real action: posts one field to the profile endpoint, reads "name".
class ActProbe : public ActBase {
    Q_OBJECT
public:
    QThread* startThread = nullptr;
    // Raised in startAsync, so it counts the requests really begun, not the calls of start().
    int starts = 0;
    // Read when the request is built; changing it while one is running does not alter what was
    // sent.
    QString field = "v";
    // Runs at the end of handleResult, after the signal, so a spy already holds the result when
    // the callback restarts the action.
    std::function<void(ActProbe*)> onResult;

signals:
    void sigGetHttpResult(ActProbeRsp rsp);

protected:
    bool startAsync() override {
        startThread = QThread::currentThread();
        ++starts;
        ParamList params;
        // The common parameters go first. startOnMainThreadSendsAtOnce compares the form names in
        // order, so "field" has to stay last.
        appendCommonParams(params);
        params.append({"field", field});
        m_http.setContentType("application/x-www-form-urlencoded;charset=utf-8");
        m_http.postForm(apiUrls().userMy, params);
        return true;
    }
    void handleResult() override {
        ActProbeRsp rsp;
        rsp.cancelled = m_cancelled;
        rsp.replyData = m_replyData;
        // A transport failure is reported from m_http alone, because the buffer then holds an
        // error text and not a server reply.
        if (m_http.errorCode() != 0) {
            rsp.head.error = 1;
            rsp.head.msg = networkFailureText();
            rsp.head.errorNo = m_http.errorCode();
            rsp.head.innerMsg = m_http.errorString();
        } else {
            // A cancelled request takes this branch too: its buffer is empty, which the header
            // parser reports as 999 and not as the 1 set above.
            const QJsonObject obj = JsonValue::replyObject(m_replyData);
            JsonReply().parseHeader(obj, QStringLiteral("获取失败"), rsp.head);
            if (rsp.head.error == 0)
                rsp.name = JsonValue::text(obj.value("name"));
        }
        // finishedLineComesFirstAndNoTokenIsLogged searches the log for this wording, so change
        // both together.
        qvLog()->print(3, "[Action] ActProbe httpFinished error=%d", rsp.head.error);
        emit sigGetHttpResult(rsp);
        if (onResult)
            onResult(this);
    }
};

class tst_ActBase : public QObject {
    Q_OBJECT
private:
    HttpTestServer* m_server = nullptr;
    QTemporaryDir m_dir;
    // Replies are scripted by path, so this has to equal the path of apiUrls().userMy.
    const QString m_path = "/qtask/proxy/user/my.json";

    // Keeps a request unanswered, so that a cancel or the time-out is what ends it.
    static HttpTestReply stall() {
        HttpTestReply r;
        r.stallAfter = 0;
        return r;
    }

private slots:
    void initTestCase() {
        qRegisterMetaType<ActProbeRsp>();
        *mainThreadHolder() = QThread::currentThread();
        m_server = new HttpTestServer(this);
        QVERIFY(m_server->start());
        QVERIFY(m_dir.isValid());
        const QString ini = m_dir.filePath("QuorVane.ini");
        {
            // The block ends before the path is handed over, because the QSettings destructor
            // writes the file out. The server has to be running by now, since its host and port go
            // into the setting.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("server/apiHost", m_server->hostAndPort());
        }
        InstallSettings::setFilePath(ini);
        setUseHttpsScheme(false);
        // Comes after the ini file and the scheme are set, so that the addresses are built from
        // the loopback host and plain http.
        initApiUrls();
        setUserId("u-act");
        setApiUserId("u-act");
    }
    // Tests read requestCount() and requests().first(), which must not see what an earlier test
    // sent.
    void init() { m_server->clear(); }
    // A mismatch recorded by the server fails the test even when its own checks passed.
    void cleanup() {
        QVERIFY2(m_server->mismatches().isEmpty(), qPrintable(m_server->mismatches().join('\n')));
    }

    void startOnMainThreadSendsAtOnce() {
        m_server->script(m_path, HttpTestReply::json(R"({"result":0,"name":"张三"})"));
        ActProbe act;
        QSignalSpy result(&act, &ActProbe::sigGetHttpResult);
        QVERIFY(act.start());
        // No event loop has run since start(), so a count of 1 shows that the request was begun
        // inside the call.
        QCOMPARE(act.starts, 1);
        QVERIFY(act.isBusy());
        QVERIFY(result.wait());
        QVERIFY(!act.isBusy());
        const auto rsp = result.first().first().value<ActProbeRsp>();
        QCOMPARE(rsp.head.error, 0);
        QCOMPARE(rsp.name, QStringLiteral("张三"));
        const HttpTestRequest req = m_server->requests().first();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.formNames(), (QStringList{"app_key", "plat", "build", "field"}));
    }

    void startFromWorkerRunsOnMainThread() {
        m_server->script(m_path, HttpTestReply::json(R"({"result":0,"name":"n"})"));
        QThread worker;
        worker.start();
        // An object living on the worker makes the invoked lambda run there. The blocking
        // connection holds this thread until it is done, which keeps the locals captured by
        // reference valid.
        auto* onWorker = new QObject;
        onWorker->moveToThread(&worker);
        ActProbe* act = nullptr;
        // Starts as true so that the test also fails if the lambda is not run.
        bool startedBeforeReturn = true;
        QMetaObject::invokeMethod(
            onWorker,
            [&] {
                act = new ActProbe; // made on the worker ...
                act->start();       // ... and started there
                startedBeforeReturn = act->starts > 0;
            },
            Qt::BlockingQueuedConnection);
        onWorker->deleteLater();
        worker.quit();
        worker.wait();
        QVERIFY(!startedBeforeReturn);
        QCOMPARE(act->thread(), QThread::currentThread());
        // Attaching the spy this late loses nothing: this thread's event loop has not run since
        // start(), so the request has not begun.
        QSignalSpy result(act, &ActProbe::sigGetHttpResult);
        QVERIFY(result.wait());
        QCOMPARE(act->startThread, QThread::currentThread());
        QCOMPARE(result.first().first().value<ActProbeRsp>().name, QStringLiteral("n"));
        delete act;
    }

    void secondStartWhileBusyIsIgnored() {
        HttpTestReply r = HttpTestReply::json(R"({"result":0})");
        // The delay keeps the first request running during the second start(). The 250 ms wait
        // further down then gives a wrongly sent second request time to show up.
        r.delayMs = 150;
        m_server->script(m_path, r);
        ActProbe act;
        QSignalSpy result(&act, &ActProbe::sigGetHttpResult);
        act.start();
        act.field = "second";
        act.start();
        QVERIFY(result.wait());
        QTest::qWait(250);
        QCOMPARE(result.count(), 1);
        QCOMPARE(act.starts, 1);
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(m_server->requests().first().formValue("field"), QStringLiteral("v"));
    }

    void resultHandlerMayStartAgain() {
        m_server->script(m_path, HttpTestReply::json(R"({"result":0})"));
        ActProbe act;
        act.onResult = [](ActProbe* a) {
            // Restarts once only; without the test each result would start another request. It
            // also needs the action to be idle already when its handler runs, or the busy rule
            // would swallow this start.
            if (a->starts == 1)
                a->start();
        };
        QSignalSpy result(&act, &ActProbe::sigGetHttpResult);
        act.start();
        QTRY_COMPARE(result.count(), 2);
        QCOMPARE(m_server->requestCount(), 2);
    }

    void cancelReportsInsideTheCall() {
        m_server->script(m_path, stall());
        ActProbe act;
        QSignalSpy result(&act, &ActProbe::sigGetHttpResult);
        act.start();
        // Waits until the request has reached the server, so the cancel meets one that is really
        // in flight.
        QVERIFY(m_server->waitForRequests(1));
        act.cancel();
        // Checked without returning to the event loop: the result has to be emitted inside
        // cancel().
        QCOMPARE(result.count(), 1);
        const auto rsp = result.first().first().value<ActProbeRsp>();
        QVERIFY(rsp.cancelled);
        QVERIFY(rsp.replyData.isEmpty());
        QCOMPARE(rsp.head.error, 999); // an empty buffer is no reply object
        QVERIFY(!act.isBusy());
    }

    void cancelWhenIdleOnlyMarks() {
        m_server->script(m_path, HttpTestReply::json(R"({"result":0})"));
        ActProbe act;
        QSignalSpy result(&act, &ActProbe::sigGetHttpResult);
        act.cancel();
        QTest::qWait(20);
        QCOMPARE(result.count(), 0);
        act.start();
        QVERIFY(result.wait());
        // The mark left by the idle cancel must be cleared by the next start, or this ordinary
        // result would be reported as cancelled.
        QVERIFY(!result.first().first().value<ActProbeRsp>().cancelled);
    }

    void timeoutLeavesTheErrorText() {
        m_server->script(m_path, stall());
        ActProbe act;
        act.setTimeout(150);
        QSignalSpy result(&act, &ActProbe::sigGetHttpResult);
        act.start();
        QVERIFY(result.wait());
        const auto rsp = result.first().first().value<ActProbeRsp>();
        // The buffer holds the action's own error text. Its number and word come back as errorNo 4
        // and innerMsg "timeout".
        QCOMPARE(rsp.replyData, QByteArray("{result:4;msg:timeout}"));
        QCOMPARE(rsp.head.error, 1);
        QCOMPARE(rsp.head.errorNo, 4);
        QCOMPARE(rsp.head.msg, networkFailureText());
        QCOMPARE(rsp.head.innerMsg, QStringLiteral("timeout"));
    }

    void httpErrorDropsTheServerBody() {
        // The body alone would pass as a success with a name, so the test shows that status 500
        // wins and the body is not passed on.
        m_server->script(m_path, HttpTestReply::json(R"({"result":0,"name":"hidden"})", 500));
        ActProbe act;
        QSignalSpy result(&act, &ActProbe::sigGetHttpResult);
        act.start();
        QVERIFY(result.wait());
        const auto rsp = result.first().first().value<ActProbeRsp>();
        QCOMPARE(rsp.head.error, 1);
        QVERIFY(rsp.replyData.startsWith("{result:"));
        QVERIFY(!rsp.replyData.contains("hidden"));
    }

    void envelopeCodesReachTheHubBeforeTheResult_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("sequence");
        QTest::newRow("ok") << QByteArray(R"({"result":0})") << 0 << "result";
        QTest::newRow("expired") << QByteArray(R"({"result":-10001})") << 2 << "token,result";
        QTest::newRow("update") << QByteArray(R"({"result":-10100})") << 999 << "update,result";
        // The last two rows are not valid JSON. The huge one carries 8,388,608 letters in a string
        // that is not closed, so the "result":0 at its front must not count as success.
        QTest::newRow("garbage") << QByteArray("<html>") << 999 << "result";
        QTest::newRow("huge") << QByteArray("{\"result\":0,\"name\":\"") + QByteArray(8 << 20, 'a') << 999
                              << "result";
    }
    void envelopeCodesReachTheHubBeforeTheResult() {
        QFETCH(QByteArray, reply);
        QFETCH(int, error);
        QFETCH(QString, sequence);
        m_server->script(m_path, HttpTestReply::json(reply));
        Qv_PublicSignal hub;
        // The lambdas run directly, in the order of the signals, so the joined text shows whether
        // the hub heard of the code before the result: "token,result" for the expired row.
        QStringList order;
        connect(&hub, &Qv_PublicSignal::sigTokenExpired, [&] { order << "token"; });
        connect(&hub, &Qv_PublicSignal::sigForceUpdate, [&] { order << "update"; });
        ActProbe act;
        connect(&act, &ActProbe::sigGetHttpResult, [&] { order << "result"; });
        QSignalSpy result(&act, &ActProbe::sigGetHttpResult);
        act.start();
        QVERIFY(result.wait());
        QCOMPARE(result.first().first().value<ActProbeRsp>().head.error, error);
        QCOMPARE(order.join(QLatin1Char(',')), sequence);
    }

    void autoDeleteAfterTheHandler() {
        m_server->script(m_path, HttpTestReply::json(R"({"result":0})"));
        // Has to be on the heap, since the action deletes itself. The QPointer turns null when
        // that happens.
        auto* act = new ActProbe;
        act->setAutoDelete(true);
        QPointer<ActProbe> guard(act);
        bool aliveInHandler = false;
        act->onResult = [&](ActProbe*) { aliveInHandler = !guard.isNull(); };
        QSignalSpy result(act, &ActProbe::sigGetHttpResult);
        act->start();
        QVERIFY(result.wait());
        QVERIFY(aliveInHandler);
        QTRY_VERIFY(guard.isNull());
    }

    // A request let go while its reply is on the way: the reply, arriving before the deletion,
    // reaches no handler (which would read what its starter took with it).
    void letGoActionHandlesNoReply() {
        HttpTestReply slow = HttpTestReply::json(R"({"result":0})");
        slow.delayMs = 100;
        m_server->script(m_path, slow);
        ActProbe act;
        bool handled = false;
        // onResult is a plain callback that blocked signals would not silence by themselves, so
        // handled stays false only if handleResult is not run at all.
        act.onResult = [&](ActProbe*) { handled = true; };
        act.start();
        act.blockSignals(true); // as RunningRequest::release leaves it until its deletion
        QTRY_COMPARE(m_server->requests().size(), 1);
        // Well beyond the reply's 100 ms delay, so the reply has arrived by the time of the
        // checks. The action must also have gone idle without its handler.
        QTest::qWait(400);
        QVERIFY(!handled);
        QVERIFY(!act.isBusy());
    }

    void withoutAutoDeleteItStays() {
        m_server->script(m_path, HttpTestReply::json(R"({"result":0})"));
        ActProbe act;
        QSignalSpy result(&act, &ActProbe::sigGetHttpResult);
        act.start();
        QVERIFY(result.wait());
        QPointer<ActProbe> guard(&act);
        // Lets the event loop run, so that a deferred deletion would show.
        QTest::qWait(20);
        QVERIFY(!guard.isNull());
    }

    void finishedLineComesFirstAndNoTokenIsLogged() {
        const QString token = "tok-SECRET-9f3a";
        setApiToken(token);
        m_server->script(m_path, HttpTestReply::json(R"({"result":0})"));
        ActProbe act;
        QSignalSpy result(&act, &ActProbe::sigGetHttpResult);
        act.start();
        QVERIFY(result.wait());
        QCOMPARE(m_server->requests().first().formValue("token"), token);
        // Cleared again because the token becomes a form field, and startOnMainThreadSendsAtOnce
        // expects a list of names without it.
        setApiToken(QString());

        QByteArray all;
        QDirIterator it(logDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            all += f.readAll();
        }
        // Earlier tests wrote the same lines, so the last occurrences are compared. The base
        // class's line has to come before the one written by handleResult.
        const int base = all.lastIndexOf("[Action] httpFinished ActProbe");
        const int own = all.lastIndexOf("[Action] ActProbe httpFinished");
        QVERIFY(base >= 0);
        QVERIFY(own > base);
        QVERIFY(!all.contains(token.toUtf8()));
    }
};

// QTEST_MAIN supplies the application object whose event loop the waits need. The moc file is
// included because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(tst_ActBase)
#include "tst_ActBase.moc"

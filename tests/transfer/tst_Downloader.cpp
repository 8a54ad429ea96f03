// The queued downloader against the loopback server: nothing before start, the 300 ms start,
// one download at a time in queue order, the signal of each kind, cancel, the icon hooks, and
// which downloader instance() names.

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "TransferTestEnv.h"
#include "api/MyHttp.h"
#include "login/UserRecords.h"
#include "tests/support/http/HttpTestServer.h"
#include "transfer/Downloader.h"

// Each test makes its own Downloader on the stack, while the server and the folder are shared.
// Results are read from signal spies and checked against the server's request log, which shows
// what was really fetched and when.
class tst_Downloader : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;

    QString url(const QString& name) const { return m_server.baseUrl() + QStringLiteral("/dl/") + name; }
    // An empty name gives the folder itself with a trailing slash, which readersIconsQueueHere
    // relies on.
    QString target(const QString& name) const { return m_dir.filePath(QStringLiteral("icons/") + name); }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_dir.isValid());
        transferPointClientAt(m_dir.path(), m_server.hostAndPort());
        qRegisterMetaType<DownloadRsp>();
        // The signed-in user must differ from the id "other" that signalPerKind queues, since its
        // head icon rows are about another user's picture.
        setUserId(QStringLiteral("me"));
    }
    // Request counts are compared as absolute numbers, so each test and each data row has to begin
    // with an empty log.
    void init() { m_server.clear(); }
    void cleanupTestCase() { setUserId(QString()); }

    void startsLateThenRunsOneAtATimeInOrder() {
        QStringList names{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")};
        for (const QString& n : names) {
            HttpTestReply r = HttpTestReply::json(n.toUtf8());
            // The delay keeps each download open long enough for an overlapping one to show: its
            // request would arrive before the earlier result.
            r.delayMs = 40;
            m_server.script(QStringLiteral("/dl/") + n, r);
        }
        QVERIFY(transferWriteFile(target(QStringLiteral("b.png")), "stale"));
        Downloader dl;
        QSignalSpy done(&dl, &Downloader::taskAttachDlFinish);
        // How many results were in when each request arrived: one at a time means i.
        QList<int> resultsAtRequest;
        QObject scope; // ends the connection with this test
        // Records how many results exist as each request comes in. Strictly serial downloads give
        // 0, 1, 2; three started together would give 0, 0, 0.
        connect(&m_server, &HttpTestServer::requestReceived, &scope,
                [&] { resultsAtRequest.append(done.size()); });
        QStringList ids;
        for (const QString& n : names)
            ids << dl.addTaskAttach(QStringLiteral("obj-") + n, url(n), target(n));
        // Longer than the 300 ms start delay, so a queue that started without start() would have
        // sent a request by now.
        QTest::qWait(400);
        QCOMPARE(m_server.requestCount(), 0);
        QElapsedTimer clock;
        clock.start();
        dl.start();
        // The second call must not start the queue twice; the request count of 3 below would catch
        // it.
        dl.start();
        QVERIFY(m_server.waitForRequests(1));
        // The bound is 50 ms under the nominal delay, which leaves room for a timer that fires
        // slightly early.
        QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 3, 5000);
        // Gives a surplus fourth request time to arrive before the count is taken.
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(), 3);
        QCOMPARE(resultsAtRequest, (QList<int>{0, 1, 2}));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(m_server.requests()[i].path, QStringLiteral("/dl/") + names[i]);
            QCOMPARE(done[i][0].toString(), QStringLiteral("obj-") + names[i]);
            const auto rsp = done[i][1].value<DownloadRsp>();
            // Two ids are in play: the signal's first argument is the caller's object id, while
            // taskId is the one the add call returned.
            QCOMPARE(rsp.taskId, ids[i]);
            QVERIFY(rsp.isSucceed);
            // Every task overwrites: the stale file is replaced under its own name.
            QCOMPARE(rsp.realPath, target(names[i]));
            QCOMPARE(transferReadFile(rsp.realPath), names[i].toUtf8());
        }
        // Idle again: a new task starts by itself.
        dl.addTaskAttach(QStringLiteral("obj-d"), url(QStringLiteral("a.png")),
                         target(QStringLiteral("d.png")));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 4, 5000);
    }

    void signalPerKind_data() {
        // The kind is also the index into the list of spies: 0 logo, 1 head icon, 2 attachment, 3
        // application icon. A failed attachment is still signalled; a failed icon or logo stays
        // silent.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("expectedSignals");
        QTest::newRow("head icon of another user, ok") << 1 << true << 1;
        QTest::newRow("head icon, failed") << 1 << false << 0;
        QTest::newRow("company logo, failed") << 0 << false << 0;
        QTest::newRow("attachment, ok") << 2 << true << 1;
        QTest::newRow("attachment, failed") << 2 << false << 1;
        QTest::newRow("application icon, ok") << 3 << true << 1;
        QTest::newRow("application icon, failed") << 3 << false << 0;
    }
    void signalPerKind() {
        QFETCH(int, kind);
        QFETCH(bool, ok);
        QFETCH(int, expectedSignals);
        m_server.script(QStringLiteral("/dl/k.png"), HttpTestReply::json("k", ok ? 200 : 404));
        Downloader dl;
        QSignalSpy logo(&dl, &Downloader::companyLogoDlFinish);
        QSignalSpy head(&dl, &Downloader::userHeadicoDlFinish);
        QSignalSpy attach(&dl, &Downloader::taskAttachDlFinish);
        QSignalSpy app(&dl, &Downloader::OAAppIconDlFinish);
        // The order must match the kind numbers, because the checks below look up spies[kind].
        QList<QSignalSpy*> spies{&logo, &head, &attach, &app};
        // Each row gets its own file, for instance k21.png for kind 2 with ok true, so a file left
        // by an earlier row cannot satisfy or upset the existence check at the end.
        const QString path = target(QStringLiteral("k%1%2.png").arg(kind).arg(ok));
        const QString id = QStringLiteral("other");
        switch (kind) {
        case 0:
            dl.addCompanyLogo(id, url(QStringLiteral("k.png")), path);
            break;
        case 1:
            dl.addUserHeadIco(id, url(QStringLiteral("k.png")), path);
            break;
        case 2:
            dl.addTaskAttach(id, url(QStringLiteral("k.png")), path);
            break;
        default:
            dl.addOAAppIcon(id, url(QStringLiteral("k.png")), path);
            break;
        }
        dl.start();
        QVERIFY(m_server.waitForRequests(1));
        // Rows that expect no signal have nothing to wait for, so a fixed pause after the request
        // stands in for it.
        QTest::qWait(100);
        // All four signals are checked, so a result sent through the wrong kind's signal fails
        // too.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(spies[k]->size(), k == kind ? expectedSignals : 0);
        if (expectedSignals) {
            const auto rsp = spies[kind]->at(0).at(1).value<DownloadRsp>();
            QVERIFY2(rsp.isSucceed == ok, qPrintable(rsp.msg));
            QCOMPARE(rsp.savePath, path);
            QCOMPARE(spies[kind]->at(0).at(0).toString(), id);
        }
        QCOMPARE(QFileInfo::exists(path), ok);
    }

    void cancelQueuedAndRunning() {
        HttpTestReply slow = HttpTestReply::json("slow");
        // No byte of the body is sent, so this download stays running until it is cancelled.
        slow.stallAfter = 0;
        m_server.script(QStringLiteral("/dl/slow.png"), slow);
        m_server.script(QStringLiteral("/dl/next.png"), HttpTestReply::json("next"));
        Downloader dl;
        QSignalSpy done(&dl, &Downloader::taskAttachDlFinish);
        const QString running =
            dl.addTaskAttach("s", url(QStringLiteral("slow.png")), target(QStringLiteral("slow.png")));
        const QString dropped =
            dl.addTaskAttach("x", url(QStringLiteral("next.png")), target(QStringLiteral("x.png")));
        dl.addTaskAttach("n", url(QStringLiteral("next.png")), target(QStringLiteral("next.png")));
        dl.cancelTask(dropped);
        // Three were queued and one cancelled before the start. The dropped task leaves no result
        // either: two results are expected in the end, for "s" and "n".
        QCOMPARE(dl.queuedCount(), 2);
        dl.start();
        QVERIFY(m_server.waitForRequests(1));
        dl.cancelTask(running);
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 5000);
        // Cancelling a running task does report, with isCancel set, and frees the queue for the
        // next one.
        QVERIFY(done[0][1].value<DownloadRsp>().isCancel);
        QCOMPARE(done[1][0].toString(), QStringLiteral("n"));
        QVERIFY(done[1][1].value<DownloadRsp>().isSucceed);
        // One request for the slow file and one for "n"; the dropped task never reached the
        // server.
        QCOMPARE(m_server.requestCount(), 2);
        QVERIFY(!QFileInfo::exists(target(QStringLiteral("x.png"))));
    }

    // A first sign-in queues every person's picture: they go over the connections the main
    // thread's requests share, not through a manager (a thread and connections) of their own.
    void picturesGoOverTheSharedConnections() {
        m_server.script(QStringLiteral("/dl/p.png"), HttpTestReply::json("p"));
        MyHttp api; // the sign-in's requests, already under way
        QSignalSpy apiDone(&api, &MyHttp::finished);
        // Has to finish before threads are counted: whatever threads the shared connections need
        // must already be in the baseline, or they would look like growth caused by the downloads.
        api.get(url(QStringLiteral("p.png")));
        QVERIFY(apiDone.wait());
        // Linux lists one directory per thread of the process here, so the entry count is the
        // thread count.
        const auto threads = [] {
            return QDir(QStringLiteral("/proc/self/task"))
                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                .size();
        };
        const int before = threads();
        Downloader dl;
        QSignalSpy heads(&dl, &Downloader::userHeadicoDlFinish);
        QSignalSpy logos(&dl, &Downloader::companyLogoDlFinish);
        QSignalSpy apps(&dl, &Downloader::OAAppIconDlFinish);
        for (int k = 0; k < 8; ++k)
            dl.addUserHeadIco(QStringLiteral("u%1").arg(k), url(QStringLiteral("p.png")),
                              target(QStringLiteral("u%1.png").arg(k)));
        dl.addCompanyLogo(QStringLiteral("c"), url(QStringLiteral("p.png")), target(QStringLiteral("c.png")));
        dl.addOAAppIcon(QStringLiteral("a"), url(QStringLiteral("p.png")), target(QStringLiteral("a.png")));
        int most = before;
        QTimer watch;
        // Sampling every 5 ms while the event loop runs catches a thread that comes and goes
        // during the downloads, which a single count at the end would miss.
        connect(&watch, &QTimer::timeout, this, [&] { most = qMax(most, threads()); });
        watch.start(5);
        dl.start();
        // Eight head pictures, one logo and one application icon make ten results.
        QTRY_COMPARE_WITH_TIMEOUT(heads.size() + logos.size() + apps.size(), 10, 10000);
        most = qMax(most, threads());
        QCOMPARE(most, before);
        QCOMPARE(transferReadFile(target(QStringLiteral("u7.png"))), QByteArray("p"));
    }

    // The readers, given the downloader as their icon downloads, queue their icons here; a head
    // picture queued as folder and file name is saved, and reported, at the whole path.
    void readersIconsQueueHere() {
        m_server.script(QStringLiteral("/dl/h.png"), HttpTestReply::json("h"));
        m_server.script(QStringLiteral("/dl/l.png"), HttpTestReply::json("l"));
        const QString folder = target(QString());
        Downloader dl;
        QSignalSpy heads(&dl, &Downloader::userHeadicoDlFinish);
        QSignalSpy logos(&dl, &Downloader::companyLogoDlFinish);
        // Queued through the base interface, which is how the readers see the downloader.
        IconDownloads& icons = dl;
        icons.queueUserHead(QStringLiteral("u1"), url(QStringLiteral("h.png")),
                            PhotoPath(folder, QStringLiteral("h1.png")));
        icons.queueCompanyLogo(QStringLiteral("c1"), url(QStringLiteral("l.png")),
                               target(QStringLiteral("l.png")));
        QCOMPARE(dl.queuedCount(), 2);
        dl.start();
        QTRY_COMPARE(heads.size() + logos.size(), 2);
        const auto head = heads.at(0).at(1).value<DownloadRsp>();
        QVERIFY2(head.isSucceed, qPrintable(head.msg));
        // The folder "…/icons/" and the name "h1.png" must come back joined as one path in
        // savePath.
        QCOMPARE(head.savePath, target(QStringLiteral("h1.png")));
        QCOMPARE(transferReadFile(target(QStringLiteral("h1.png"))), QByteArray("h"));
        QCOMPARE(transferReadFile(target(QStringLiteral("l.png"))), QByteArray("l"));
    }

    // instance() makes nothing: it is the first downloader made while that one lives, then none.
    void instanceIsTheFirstAliveAndNoneAfter() {
        // The downloaders of earlier tests were locals and are gone, so none may be named here.
        QVERIFY(!Downloader::instance());
        {
            Downloader first;
            {
                Downloader second;
                QCOMPARE(Downloader::instance(), &first);
            }
            // The end of the second downloader must not clear the entry of the first, which is
            // still alive.
            QCOMPARE(Downloader::instance(), &first);
        }
        QVERIFY(!Downloader::instance());
    }
};

QTEST_GUILESS_MAIN(tst_Downloader)
#include "tst_Downloader.moc"

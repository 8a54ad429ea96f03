// The download action against the loopback server: the temporary file beside the target, the
// unique-name rule, the old file kept until a download is complete, the request fields and
// where the session token may go.

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "TransferTestEnv.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "tests/support/HeapCount.h"
#include "tests/support/http/HttpTestServer.h"
#include "transfer/ActFileDownload.h"

namespace {
const char* const kPath = "/files/report.pdf";

// Gives bare names, so callers put the folder in front themselves. A folder that does not exist
// yet gives an empty list, which lets a test poll here before the download has made it.
QStringList tempFilesIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.temp")}, QDir::Files);
}
} // namespace

// The mode a new file gets from the process's umask.
QFile::Permissions defaultFileMode() {
    // Creating a probe file shows the effect of the umask without calling umask(), which can
    // report the mask only by replacing it.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("probe")));
    f.open(QIODevice::WriteOnly);
    return f.permissions();
}

// Each test scripts a reply on the shared server, fills a request, and drives one action either
// through run(), which waits for the end, or by hand when it has to look at the folder halfway.
// Results are checked three ways: the response structure, the files left on disk and the requests
// the server saw.
class tst_ActFileDownload : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    // Only counts up, so each row of a data-driven test gets a folder of its own as well: case1,
    // case2 and so on. freshFolder() builds the path but makes nothing on disk, which is why
    // uniquePath calls mkpath first.
    int m_case = 0;

    QString fileUrl() const { return m_server.baseUrl() + QLatin1String(kPath); }
    // A fresh folder per test, so listings show only what that test made.
    QString freshFolder() { return m_dir.filePath(QStringLiteral("case%1").arg(++m_case)); }

    // Starts the action and returns the response carried by its finish signal. The spy is attached
    // before start(), so a finish that is signalled from within start() is counted too.
    ActFileDownloadRsp run(ActFileDownload& act) {
        QSignalSpy spy(&act, &ActFileDownload::sigFiledownloadFinish);
        act.start();
        // The Qt Test macros leave the function with a plain return when they fail, which does not
        // compile in a function that returns a value. Inside a lambda the return ends just the
        // lambda: the failure is recorded and run() goes on.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 5000); }();
        // Leaves a moment for a second finish signal to show up, so that the next check proves
        // there was exactly one.
        QTest::qWait(10);
        [&] { QCOMPARE(spy.size(), 1); }();
        // value(0) gives a default instead of asserting when the list is empty, so after a timeout
        // the caller receives a default response.
        return spy.value(0).value(0).value<ActFileDownloadRsp>();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_dir.isValid());
        // The server has to be running by now, because its host and port are written into the
        // client's settings here.
        transferPointClientAt(m_dir.path(), m_server.hostAndPort());
        // QSignalSpy keeps signal arguments as QVariants, so the type has to be known to the
        // meta-type system before run() reads one back.
        qRegisterMetaType<ActFileDownloadRsp>();
        setApiToken(QStringLiteral("tok-dl"));
    }
    // Runs before each data row as well as before each test; the exact request counts in
    // existingTarget depend on it.
    void init() { m_server.clear(); }
    void cleanupTestCase() { setApiToken(QString()); }

    void downloadCreatesTheFolderTree() {
        const QByteArray body(200000, 'z');
        HttpTestReply reply;
        reply.body = body;
        // 200000 bytes in pieces of 65536 make three full pieces and a last one of 3392, spaced by
        // 40 ms, so the body is spread over time and progress can be seen before the end.
        reply.dripBytes = 65536;
        reply.dripIntervalMs = 40;
        m_server.script(QLatin1String(kPath), reply);
        const QString folder = freshFolder() + QStringLiteral("/deep/er");
        ActFileDownloadReq req;
        req.url = fileUrl();
        req.savePath = folder + QStringLiteral("/report.pdf");
        ActFileDownload act(req);
        QSignalSpy progress(&act, &ActFileDownload::sigFiledownloadPrg);
        const ActFileDownloadRsp rsp = run(act);
        QVERIFY2(rsp.isSucceed, qPrintable(rsp.msg));
        QCOMPARE(rsp.savePath, req.savePath);
        QCOMPARE(rsp.url, req.url);
        QVERIFY(rsp.msg.isEmpty());
        QCOMPARE(transferReadFile(req.savePath), body);
        // The target is the sole entry, so the temporary file is gone once the download has
        // succeeded.
        QCOMPARE(transferListing(folder), QStringList{QStringLiteral("report.pdf")});
        // Progress while the data flows, counted against the announced size.
        QVERIFY(!progress.isEmpty());
        // The last progress signal may come before the last bytes, so the received count just has
        // an upper bound, while the total has to be exact.
        QVERIFY(progress.last().at(0).toLongLong() <= qint64(body.size()));
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(body.size()));
    }

    // A file fetched into a user's folder is that user's data and owner-only; one saved where
    // the user chose keeps the usual mode.
    void filesInAUsersFolderAreOwnerOnly_data() {
        QTest::addColumn<bool>("inUsersData");
        QTest::newRow("head picture of the user") << true;
        QTest::newRow("folder the user chose") << false;
    }
    void filesInAUsersFolderAreOwnerOnly() {
        QFETCH(bool, inUsersData);
        setApiUserId(QStringLiteral("u-mode"));
        HttpTestReply reply;
        reply.body = "picture";
        m_server.script(QLatin1String(kPath), reply);
        ActFileDownloadReq req;
        req.url = fileUrl();
        // userHeadIcoDir() already ends with a slash and freshFolder() does not, hence the slash
        // added in one branch.
        req.savePath =
            (inUsersData ? userHeadIcoDir() : freshFolder() + QLatin1Char('/')) + QStringLiteral("p.png");
        // Checks the premise of the row: if the path were classed the other way, the mode check
        // below would test the wrong case.
        QCOMPARE(isInUsersData(req.savePath), inUsersData);
        ActFileDownload act(req);
        const ActFileDownloadRsp rsp = run(act);
        QVERIFY2(rsp.isSucceed, qPrintable(rsp.msg));
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        const QFile::Permissions mode = QFile(req.savePath).permissions();
        QVERIFY(mode & QFile::ReadOwner);
        // The expectation for a chosen folder follows the umask instead of a fixed mode. With
        // umask 022 a new file is 0644, so group and others have bits and the download must have
        // some too; with umask 077 there are none, and none are expected. In a user's folder the
        // answer is "none" whatever the umask.
        QCOMPARE(bool(mode & others), !inUsersData && bool(defaultFileMode() & others));
    }

    // The rename keeps the temporary file's mode, so a picture in a user's folder is owner-only
    // from the moment its first bytes are on disk, not only once it is complete.
    void temporaryFileInAUsersFolderIsOwnerOnlyWhileWritten() {
        setApiUserId(QStringLiteral("u-mode"));
        HttpTestReply reply;
        reply.body = QByteArray(1000, 'p');
        // The server stops after 400 of the 1000 bytes, which holds the download open with a
        // partly written file to look at.
        reply.stallAfter = 400;
        m_server.script(QLatin1String(kPath), reply);
        const QString folder = userHeadIcoDir();
        // This folder belongs to the user, not to the test, so temporary files from before could
        // be lying here. They would upset the wait for exactly one below.
        for (const QString& old : tempFilesIn(folder))
            QFile::remove(folder + old);
        ActFileDownloadReq req;
        req.url = fileUrl();
        req.savePath = folder + QStringLiteral("stalled.png");
        ActFileDownload act(req);
        act.setSmallDownload(true);
        act.start();
        QTRY_COMPARE_WITH_TIMEOUT(tempFilesIn(folder).size(), 1, 5000);
        const QString temp = folder + tempFilesIn(folder).first();
        // The mode is looked at once the 400 bytes can be seen on disk, so the check covers a file
        // that already holds content and not just an empty one.
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(temp).size(), qint64(400), 5000);
        QCOMPARE(QFile(temp).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        act.cancel();
        // No event loop runs between cancel() and this check: the temporary file has to be removed
        // before cancel() returns.
        QVERIFY(tempFilesIn(folder).isEmpty());
        QVERIFY(!QFile::exists(req.savePath));
    }

    // A target whose folder cannot be made (a plain file stands where a folder should be) fails
    // the download and leaves nothing; the next download into a usable folder works.
    void folderThatCannotBeMadeFailsTheDownload_data() {
        QTest::addColumn<QString>("below"); // the target, relative to the plain file
        QTest::newRow("the file as the folder") << QStringLiteral("/p.png");
        QTest::newRow("a folder inside the file") << QStringLiteral("/sub/p.png");
    }
    void folderThatCannotBeMadeFailsTheDownload() {
        QFETCH(QString, below);
        // json() serves as a short way to a successful reply with this body; the content need not
        // be JSON.
        m_server.script(QLatin1String(kPath), HttpTestReply::json("picture"));
        const QString folder = freshFolder();
        QVERIFY(transferWriteFile(folder + QStringLiteral("/blocker"), "plain"));
        ActFileDownloadReq req;
        req.url = fileUrl();
        req.savePath = folder + QStringLiteral("/blocker") + below;
        req.overwrite = true;
        ActFileDownload act(req);
        act.setSmallDownload(true);
        const ActFileDownloadRsp rsp = run(act);
        QVERIFY(!rsp.isSucceed);
        // The message for a local write error, distinct from the network message that
        // failedDownloadKeepsTheOldFile expects.
        QCOMPARE(rsp.msg, QStringLiteral("文件写入失败！"));
        QCOMPARE(transferListing(folder), QStringList{QStringLiteral("blocker")});
        QCOMPARE(transferReadFile(folder + QStringLiteral("/blocker")), QByteArray("plain"));
        // The same action goes on with a new request, so a failure must not leave it in a state
        // that spoils the next start. The folder "ok" does not exist yet and has to be made by the
        // download.
        req.savePath = folder + QStringLiteral("/ok/p.png");
        act.setReq(req);
        const ActFileDownloadRsp next = run(act);
        QVERIFY2(next.isSucceed, qPrintable(next.msg));
        QCOMPARE(transferReadFile(req.savePath), QByteArray("picture"));
    }

    // Having the temporary file in the target's own folder keeps both on one file system, where a
    // rename replaces the old file in one step. The test stops a download halfway to see both
    // files at once, then cancels it.
    void temporaryFileLiesBesideTheTarget() {
        HttpTestReply reply;
        reply.body = QByteArray(1000, 'q');
        reply.stallAfter = 400;
        m_server.script(QLatin1String(kPath), reply);
        const QString folder = freshFolder();
        QVERIFY(transferWriteFile(folder + QStringLiteral("/report.pdf"), "old"));
        ActFileDownloadReq req;
        req.url = fileUrl();
        req.savePath = folder + QStringLiteral("/report.pdf");
        req.overwrite = true;
        ActFileDownload act(req);
        // run() would wait for the end, so this test attaches its own spy and starts the action by
        // hand.
        QSignalSpy spy(&act, &ActFileDownload::sigFiledownloadFinish);
        act.start();
        QTRY_COMPARE_WITH_TIMEOUT(tempFilesIn(folder).size(), 1, 5000);
        const QString temp = tempFilesIn(folder).first();
        // "<uuid without braces>.temp"
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\.temp$"))
                     .match(temp)
                     .hasMatch(),
                 qPrintable(temp));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(folder + QLatin1Char('/') + temp).size(), qint64(400), 5000);
        // While the download runs, the old file is still whole.
        QCOMPARE(transferReadFile(req.savePath), QByteArray("old"));
        QVERIFY(spy.isEmpty());
        act.cancel();
        // The count is read straight after cancel() with no event loop in between, so the finish
        // signal has to be sent from within cancel().
        QCOMPARE(spy.size(), 1);
        const auto rsp = spy.at(0).at(0).value<ActFileDownloadRsp>();
        QVERIFY(rsp.isCancel);
        QVERIFY(!rsp.isSucceed);
        // A cancelled download reports neither a message nor a path; isCancel is what tells it
        // from a failure.
        QVERIFY(rsp.msg.isEmpty());
        QVERIFY(rsp.savePath.isEmpty());
        QCOMPARE(transferListing(folder), QStringList{QStringLiteral("report.pdf")});
        QCOMPARE(transferReadFile(req.savePath), QByteArray("old"));
    }

    // The rows fail in two ways: an HTTP error status that comes with a body, and a connection
    // closed with no reply at all. The bodies matter, since neither the JSON text nor "oops" may
    // end up in the target.
    void failedDownloadKeepsTheOldFile_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<bool>("overwrite");
        HttpTestReply notFound = HttpTestReply::json("{\"result\":1}", 404);
        QTest::newRow("404, overwrite") << notFound << true;
        QTest::newRow("404, rename") << notFound << false;
        HttpTestReply dropped;
        dropped.closeWithoutReply = true;
        QTest::newRow("connection dropped, overwrite") << dropped << true;
        HttpTestReply server500;
        server500.status = 500;
        server500.body = "oops";
        QTest::newRow("500, overwrite") << server500 << true;
    }
    void failedDownloadKeepsTheOldFile() {
        QFETCH(HttpTestReply, reply);
        QFETCH(bool, overwrite);
        m_server.script(QLatin1String(kPath), reply);
        const QString folder = freshFolder();
        QVERIFY(transferWriteFile(folder + QStringLiteral("/report.pdf"), "old bytes"));
        ActFileDownloadReq req;
        req.url = fileUrl();
        req.savePath = folder + QStringLiteral("/report.pdf");
        req.overwrite = overwrite;
        // One of the two flags has to be set: with neither, an existing target is refused before
        // the server is asked (see existingTarget), and the failing reply would never be reached.
        req.renameIfExists = !overwrite;
        ActFileDownload act(req);
        const ActFileDownloadRsp rsp = run(act);
        QVERIFY(!rsp.isSucceed);
        QVERIFY(!rsp.isCancel);
        // An error status and a dropped connection give the same message, so a caller cannot tell
        // them apart by it.
        QCOMPARE(rsp.msg, QStringLiteral("哎呀，好像出错了！网络异常或者超时，请稍后重试。"));
        QVERIFY(rsp.savePath.isEmpty());
        // The url is given back on success but is empty after a failure, so a caller has to
        // remember for itself which request failed.
        QVERIFY(rsp.url.isEmpty());
        // In the rename row this also proves that no "report(1).pdf" was left behind.
        QCOMPARE(transferListing(folder), QStringList{QStringLiteral("report.pdf")});
        QCOMPARE(transferReadFile(req.savePath), QByteArray("old bytes"));
    }

    // A download may be bounded: by the length the server gives, and by what arrives when it
    // gives none (an address that never ends). Nothing of an ended one is kept.
    // A small download (on the connections the thread's requests share) is bounded the same way,
    // and the next one after it ends well.
    void sizeCap_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("small");
        HttpTestReply within;
        within.body = QByteArray(50000, 'w');
        HttpTestReply declared;
        // Sent with its length, so 300000 against a bound of 100000 can be refused from the
        // announcement alone.
        declared.body = QByteArray(300000, 'd');
        HttpTestReply endless;
        // With no length announced, counting what arrives is the one way to notice the bound. The
        // server sends 300000 bytes, three times the bound, and then holds the connection open; an
        // action that waited for the end of the body would run into the 5 second limit in run().
        endless.body = QByteArray(400000, 'e');
        endless.withoutLength = true;
        endless.stallAfter = 300000; // and then nothing, never an end
        for (const bool small : {false, true}) {
            const char* const kind = small ? ", small" : "";
            QTest::addRow("within the bound%s", kind) << within << true << small;
            QTest::addRow("declared larger%s", kind) << declared << false << small;
            QTest::addRow("no length, more than the bound, never ending%s", kind)
                << endless << false << small;
        }
    }
    void sizeCap() {
        QFETCH(HttpTestReply, reply);
        QFETCH(bool, succeeds);
        QFETCH(bool, small);
        m_server.script(QLatin1String(kPath), reply);
        const QString folder = freshFolder();
        ActFileDownloadReq req;
        req.url = fileUrl();
        req.savePath = folder + QStringLiteral("/report.pdf");
        // Lies between the 50000 bytes of the row that succeeds and the bodies of the rows that
        // fail.
        req.maxBytes = 100000;
        ActFileDownload act(req);
        act.setSmallDownload(small);
        const ActFileDownloadRsp rsp = run(act);
        QCOMPARE(rsp.isSucceed, succeeds);
        if (succeeds) {
            QCOMPARE(transferReadFile(req.savePath), reply.body);
        } else {
            QCOMPARE(rsp.msg, QStringLiteral("文件过大，已停止下载。"));
            // Neither the target nor a temporary file may remain.
            QVERIFY(transferListing(folder).isEmpty());
        }
        m_server.script(QLatin1String(kPath), HttpTestReply::json("next"));
        // In the row that succeeded, report.pdf now exists, and without this flag the second
        // request would be refused. The bound stays in the request, and the 4 bytes of "next" are
        // well within it.
        req.overwrite = true;
        act.setReq(req);
        const ActFileDownloadRsp next = run(act);
        QVERIFY2(next.isSucceed, qPrintable(next.msg));
        QCOMPARE(transferReadFile(req.savePath), QByteArray("next"));
    }

    // Bytes keep coming while the main thread is busy (a long layout, a modal box): they wait in
    // the socket, not in this process. The server runs on a thread of its own, so it keeps
    // sending while the main thread sleeps.
    void busyMainThreadGathersNoBody() {
        const QString source = m_dir.filePath(QStringLiteral("endless.bin"));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(1) << 30)); // sparse: costs no disk
        }
        QThread serverThread;
        // Has no slots of its own: it is the context object whose thread decides where the lambdas
        // passed to invokeMethod run.
        QObject onServerThread;
        onServerThread.moveToThread(&serverThread);
        serverThread.start();
        HttpTestServer* server = nullptr;
        QString url;
        // The server is created on the thread it will work on, because Qt sockets belong to the
        // thread that made them. The blocking call also makes it right to read server and url
        // afterwards without a lock: the lambda has ended by then.
        QMetaObject::invokeMethod(
            &onServerThread,
            [&] {
                server = new HttpTestServer;
                // On failure url stays empty, and the check after the guard reports it on the
                // test's own thread.
                if (!server->start())
                    return;
                HttpTestReply reply;
                reply.bodyFile = source;
                reply.bodyFileLength = qint64(1) << 30;
                server->script(QLatin1String(kPath), reply);
                url = server->baseUrl() + QLatin1String(kPath);
            },
            Qt::BlockingQueuedConnection);
        // Set up before the first check that can leave the test, so the thread is stopped on each
        // way out. The order inside matters: the server is deleted on its own thread while that
        // thread's event loop still runs, and only then does the thread quit. Being declared last
        // of these, the guard also runs before serverThread is destroyed, and destroying a running
        // QThread aborts the program.
        const auto stopServer = qScopeGuard([&] {
            QMetaObject::invokeMethod(
                &onServerThread, [&] { delete server; }, Qt::BlockingQueuedConnection);
            serverThread.quit();
            serverThread.wait();
        });
        QVERIFY(!url.isEmpty());

        ActFileDownloadReq req;
        req.url = url;
        req.savePath = freshFolder() + QStringLiteral("/endless.bin");
        ActFileDownload act(req);
        // -1 stands for "not measured yet". The handler measures at the first progress signal that
        // reports received bytes and returns early once a value is there.
        qint64 grown = -1;
        connect(&act, &ActFileDownload::sigFiledownloadPrg, this, [&](qlonglong received, qlonglong) {
            if (grown >= 0 || received <= 0)
                return;
            const qint64 before = HeapCount::liveBytes();
            // Sleeping inside the handler blocks the main event loop, just as a long layout would.
            // Meanwhile the socket buffers fill up and TCP flow control holds the server back, so
            // the heap should hardly grow.
            QThread::msleep(3000);
            grown = HeapCount::liveBytes() - before;
        });
        act.start();
        // The handler's sleep blocks this wait as well, so the limit has to be well above 3
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(grown >= 0, 10000);
        act.cancel();
        // 32 << 20 is 32 MiB, which leaves room for ordinary buffers but is a small part of the 1
        // GiB on offer. Shifting right by 20 turns the bytes into MiB for the message.
        QVERIFY2(grown < (32 << 20), qPrintable(QStringLiteral("%1 MiB gathered").arg(grown >> 20)));
    }

    void existingTarget_data() {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("renameIfExists");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("written");     // file name the result names
        QTest::addColumn<QStringList>("listing"); // the folder afterwards
        QTest::addColumn<QByteArray>("oldAfter"); // report.pdf afterwards
        // With neither flag set, an existing target is refused outright and nothing is fetched.
        QTest::newRow("neither flag") << false << false << false << QString()
                                      << QStringList{QStringLiteral("report.pdf")} << QByteArray("old");
        // The order of the expected names counts, because the lists are compared item by item:
        // "report(1).pdf" comes first since '(' sorts before '.'.
        QTest::newRow("rename") << false << true << true << QStringLiteral("report(1).pdf")
                                << QStringList{QStringLiteral("report(1).pdf"), QStringLiteral("report.pdf")}
                                << QByteArray("old");
        QTest::newRow("overwrite") << true << false << true << QStringLiteral("report.pdf")
                                   << QStringList{QStringLiteral("report.pdf")} << QByteArray("new");
        QTest::newRow("both flags: overwrite wins")
            << true << true << true << QStringLiteral("report.pdf")
            << QStringList{QStringLiteral("report.pdf")} << QByteArray("new");
    }
    void existingTarget() {
        QFETCH(bool, overwrite);
        QFETCH(bool, renameIfExists);
        QFETCH(bool, succeeds);
        QFETCH(QString, written);
        QFETCH(QStringList, listing);
        QFETCH(QByteArray, oldAfter);
        m_server.script(QLatin1String(kPath), HttpTestReply::json("new"));
        const QString folder = freshFolder();
        QVERIFY(transferWriteFile(folder + QStringLiteral("/report.pdf"), "old"));
        ActFileDownloadReq req;
        req.url = fileUrl();
        req.savePath = folder + QStringLiteral("/report.pdf");
        req.overwrite = overwrite;
        req.renameIfExists = renameIfExists;
        ActFileDownload act(req);
        const ActFileDownloadRsp rsp = run(act);
        QCOMPARE(rsp.isSucceed, succeeds);
        if (succeeds) {
            // The response names the path actually written, which in the rename row differs from
            // the one requested. A caller that opens the file has to use this path.
            QCOMPARE(rsp.savePath, folder + QLatin1Char('/') + written);
            QCOMPARE(transferReadFile(rsp.savePath), QByteArray("new"));
            QCOMPARE(m_server.requestCount(), 1);
        } else {
            QCOMPARE(rsp.msg, QStringLiteral("File is exists"));
            // A request sent by mistake would need a moment to reach the server, so the count of 0
            // means something only after a short wait.
            QTest::qWait(50);
            QCOMPARE(m_server.requestCount(), 0);
            QVERIFY(!act.isBusy());
        }
        QCOMPARE(transferListing(folder), listing);
        // Reads the path that was asked for, not the one written: after a rename it still holds
        // "old", after an overwrite "new".
        QCOMPARE(transferReadFile(req.savePath), oldAfter);
    }

    // Covers an action made without a request: setReq() comes before each start(), and both the
    // address and the target change between the two runs.
    void actionIsReusedForTheNextRequest() {
        m_server.script(QLatin1String(kPath), HttpTestReply::json("one"));
        m_server.script(QStringLiteral("/files/b.txt"), HttpTestReply::json("two"));
        const QString folder = freshFolder();
        ActFileDownload act;
        ActFileDownloadReq req;
        req.url = fileUrl();
        req.savePath = folder + QStringLiteral("/a.pdf");
        // Hands the request over again after each change to req; the second run depends on this
        // call to get the new address and path.
        act.setReq(req);
        QVERIFY(run(act).isSucceed);
        req.url = m_server.baseUrl() + QStringLiteral("/files/b.txt");
        req.savePath = folder + QStringLiteral("/b.txt");
        act.setReq(req);
        QVERIFY(run(act).isSucceed);
        QCOMPARE(transferReadFile(folder + QStringLiteral("/a.pdf")), QByteArray("one"));
        QCOMPARE(transferReadFile(folder + QStringLiteral("/b.txt")), QByteArray("two"));
    }

    // The rule behind the rows: a free path comes back unchanged; otherwise "(n)" goes in front of
    // the last dot of the file name, with n counting up from 1 until the name is free. Without a
    // usable dot the number goes at the end.
    void uniquePath_data() {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << "a/report.pdf" << QStringList() << "a/report.pdf";
        QTest::newRow("taken once") << "a/report.pdf" << QStringList{"a/report.pdf"} << "a/report(1).pdf";
        // "report(1).pdf" is taken as well, so the count has to move on to 2.
        QTest::newRow("taken twice") << "a/report.pdf" << QStringList{"a/report.pdf", "a/report(1).pdf"}
                                     << "a/report(2).pdf";
        QTest::newRow("no dot") << "a/README" << QStringList{"a/README"} << "a/README(1)";
        // The dot belongs to the folder. Searching the whole path for the last dot would give
        // "a(1).b/README".
        QTest::newRow("dot only in the folder")
            << "a.b/README" << QStringList{"a.b/README"} << "a.b/README(1)";
        QTest::newRow("last dot decides") << "a/x.tar.gz" << QStringList{"a/x.tar.gz"} << "a/x.tar(1).gz";
        // A dot at the very start does not begin an extension, so the result is ".cfg(1)" and not
        // "(1).cfg".
        QTest::newRow("dot at position 0") << ".cfg" << QStringList{".cfg"} << ".cfg(1)";
    }
    void uniquePath() {
        QFETCH(QString, requested);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        const QString folder = freshFolder();
        QVERIFY(QDir().mkpath(folder));
        // The rows use relative paths, even one without a folder, so the test moves the whole
        // process into its fresh folder for the call.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder));
        for (const QString& t : taken)
            QVERIFY(transferWriteFile(t, "x"));
        const QString got = ActFileDownload::makeUniquePath(requested);
        // Goes back before the comparison, because a failing QCOMPARE leaves the function at once
        // and later tests would then run in this folder.
        QDir::setCurrent(before);
        QCOMPARE(got, expected);
    }

    void requestFields_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("fromPan");
        QTest::addColumn<QString>("documentId"); // "" = no such field
        // Module 2 is the one row that expects from_pan=1 and a document_id; the other modules
        // send from_pan=0 and no document_id.
        QTest::newRow("document centre") << 2 << "1"
                                         << "doc-7";
        QTest::newRow("link (default)") << 3 << "0"
                                        << "";
        QTest::newRow("chat") << 0 << "0"
                              << "";
        QTest::newRow("task") << 1 << "0"
                              << "";
    }
    void requestFields() {
        QFETCH(int, module);
        QFETCH(QString, fromPan);
        QFETCH(QString, documentId);
        m_server.script(QLatin1String(kPath), HttpTestReply::json("x"));
        ActFileDownloadReq req;
        req.url = fileUrl();
        req.savePath = freshFolder() + QStringLiteral("/r.pdf");
        // Set in each row, so where document_id is absent the cause is the module and not a
        // missing id.
        req.fileId = QStringLiteral("doc-7");
        ActFileDownload act(req);
        // The row for 3 leaves the setter out, so it checks the value the action starts with.
        if (module != 3)
            act.setFromModule(module);
        QVERIFY(run(act).isSucceed);
        const HttpTestRequest got = m_server.requests().value(0);
        QCOMPARE(got.method, QByteArray("GET"));
        QCOMPARE(got.queryValue(QStringLiteral("token")), QStringLiteral("tok-dl"));
        QVERIFY(!got.queryValue(QStringLiteral("app_key")).isNull());
        QCOMPARE(got.queryValue(QStringLiteral("from_pan")), fromPan);
        // Looks for the field by name and not by value, so a document_id sent with an empty value
        // would count as present and fail the rows that expect none.
        bool hasDocId = false;
        for (const auto& p : got.query)
            hasDocId |= p.first == QLatin1String("document_id");
        QCOMPARE(hasDocId, !documentId.isEmpty());
        if (hasDocId)
            QCOMPARE(got.queryValue(QStringLiteral("document_id")), documentId);
    }

    // Which addresses get the session follows the installation settings and the scheme as they
    // are now, also when the file is written again in place.
    void serviceAddressesFollowTheSettingsAndTheScheme() {
        const QString path = m_dir.filePath(QStringLiteral("service-hosts.ini"));
        // The file object closes when the lambda ends, so the new content is on disk before the
        // next question is asked.
        const auto writeHosts = [&](const char* apiHost, const char* msgHost) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("[server]\napiHost=") + apiHost + "\nmsgApiHost=" + msgHost + "\n");
        };
        // Points the client back at the test server however the test ends;
        // foreignHostGetsNoSessionFields, which runs later, relies on those settings.
        const auto restore =
            qScopeGuard([&] { transferPointClientAt(m_dir.path(), m_server.hostAndPort()); });
        InstallSettings::setFilePath(path);
        // The three addresses differ in nothing but the port, so matching the host name alone
        // would not pass.
        const QString a = QStringLiteral("http://127.0.0.1:40001/files/x.png");
        const QString b = QStringLiteral("http://127.0.0.1:4002/files/x.png");
        const QString c = QStringLiteral("http://127.0.0.1:40003/files/x.png");
        writeHosts("127.0.0.1:40001", "127.0.0.1:40003");
        QVERIFY(ActFileDownload::isServiceUrl(a));
        QVERIFY(!ActFileDownload::isServiceUrl(b));
        QVERIFY(ActFileDownload::isServiceUrl(c));
        // Swaps the first host while the path given to setFilePath stays the same, so the change
        // has to be picked up from the file itself. The address a drops out, b comes in, and the
        // second host is untouched.
        writeHosts("127.0.0.1:4002", "127.0.0.1:40003");
        QVERIFY(!ActFileDownload::isServiceUrl(a));
        QVERIFY(ActFileDownload::isServiceUrl(b));
        // With https switched on, the http address no longer counts although host and port still
        // match; the same address with https does. Switching back restores the first answer.
        setUseHttpsScheme(true);
        QVERIFY(!ActFileDownload::isServiceUrl(b));
        QVERIFY(ActFileDownload::isServiceUrl(QStringLiteral("https://127.0.0.1:4002/files/x.png")));
        setUseHttpsScheme(false);
        QVERIFY(ActFileDownload::isServiceUrl(b));
        QVERIFY(QFile::remove(path));
        // No file: the shipped hosts.
        QVERIFY(!ActFileDownload::isServiceUrl(b));
        QVERIFY(ActFileDownload::isServiceUrl(QStringLiteral("http://task.quorvane.com/files/x.png")));
    }

    void foreignHostGetsNoSessionFields() {
        HttpTestServer foreign;
        QVERIFY(foreign.start());
        foreign.script(QStringLiteral("/pic.png"), HttpTestReply::json("png"));
        ActFileDownloadReq req;
        req.url = foreign.baseUrl() + QStringLiteral("/pic.png?size=2");
        req.savePath = freshFolder() + QStringLiteral("/pic.png");
        ActFileDownload act(req);
        // Module 2 is the one that adds document_id and from_pan=1 for a service address, so it
        // would show most clearly if session fields went to another host.
        act.setFromModule(2);
        req.fileId = QStringLiteral("doc-1");
        QVERIFY(run(act).isSucceed);
        QCOMPARE(foreign.requestCount(), 1);
        const HttpTestRequest got = foreign.requests().first();
        // An exact comparison: the address keeps its own query as it was, and nothing is appended
        // to it.
        QCOMPARE(got.rawQuery, QByteArray("size=2"));
        // The raw target includes the path too, so the token is looked for outside the query as
        // well.
        QVERIFY(!got.rawTarget.contains("tok-dl"));
        QCOMPARE(m_server.requestCount(), 0);
        // Shows that the two servers really are classed differently, so the missing fields come
        // from the host check.
        QVERIFY(!ActFileDownload::isServiceUrl(req.url));
        QVERIFY(ActFileDownload::isServiceUrl(fileUrl()));
    }
};

// The guiless main makes a QCoreApplication: it gives the event loop that the network code and the
// waits need, and no display is required.
QTEST_GUILESS_MAIN(tst_ActFileDownload)
#include "tst_ActFileDownload.moc"

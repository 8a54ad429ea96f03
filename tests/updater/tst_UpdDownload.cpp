// The package download on the HTTP test server: only a body of the signed size and digest
// reaches the target, a cut transfer resumes by Range, and nothing else leaves a file there.
#include <QtTest>

#include <QRandomGenerator>

#include <unistd.h>

#include "tests/support/http/HttpTestServer.h"
#include "tests/updater/UpdTestKit.h"
#include "updater/ActFileDownload.h"

using namespace upd;

namespace {

const QString kPath = QStringLiteral("/downloads/QuorVane-1.0.1-linux.tar.gz");

struct DownloadSink {
    int calls = 0;
    ActFileDownloadRsp rsp;
    qint64 lastReceived = -1;
};

void sinkProgress(qint64 received, qint64, void* data) {
    static_cast<DownloadSink*>(data)->lastReceived = received;
}

void sinkFinished(const ActFileDownloadRsp& rsp, void* data) {
    auto* sink = static_cast<DownloadSink*>(data);
    ++sink->calls;
    sink->rsp = rsp;
}

HttpTestReply answer(int status, const QByteArray& body) {
    HttpTestReply r;
    r.status = status;
    r.body = body;
    return r;
}

// A server that honours "Range: bytes=N-" the way the demo service does.
HttpTestReply rangeReply(const QByteArray& body, const HttpTestRequest& req) {
    const QByteArray range = req.headers.value("range");
    if (!range.startsWith("bytes="))
        return answer(200, body);
    const qint64 from = range.mid(6, range.size() - 7).toLongLong();
    HttpTestReply r = answer(206, body.mid(int(from)));
    r.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(from) + '-' +
                                                                QByteArray::number(body.size() - 1) + '/' +
                                                                QByteArray::number(body.size())));
    return r;
}

} // namespace

class tst_UpdDownload : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QByteArray m_package;
    QString m_sha;

    QString url() const { return m_server.baseUrl() + kPath; }

    ActFileDownloadReq request(const QString& target) const {
        ActFileDownloadReq req;
        req.url = url();
        req.savePath = target;
        req.overwrite = true;
        req.size = m_package.size();
        req.sha256 = m_sha;
        return req;
    }

    // Runs one download to its end; false when it did not end in time.
    bool run(const ActFileDownloadReq& req, DownloadSink& sink, int stallMs = 30000) {
        ActFileDownload act(req, &sinkProgress, &sinkFinished, &sink);
        act.http().setStallTimeout(stallMs);
        QString error;
        if (!act.download(&error))
            return false;
        QElapsedTimer t;
        t.start();
        while (sink.calls == 0 && t.elapsed() < 5000)
            QTest::qWait(5);
        return sink.calls == 1;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        m_package.resize(200 * 1024);
        for (char& c : m_package)
            c = char(QRandomGenerator::global()->bounded(256));
        m_sha = QString::fromLatin1(QCryptographicHash::hash(m_package, QCryptographicHash::Sha256).toHex());
    }

    void init() { m_server.clear(); }

    void verifiedBodyReplacesTheTarget() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("pkg.tar.gz"));
        QVERIFY(updkit::writeFile(target, "older file"));
        const QByteArray body = m_package;
        m_server.respond(kPath, [body](const HttpTestRequest& r) { return rangeReply(body, r); });
        DownloadSink sink;
        QVERIFY(run(request(target), sink));
        QVERIFY2(sink.rsp.isSucced, qPrintable(sink.rsp.msg));
        QCOMPARE(sink.rsp.path, target);
        QCOMPARE(updkit::readFile(target), m_package);
        QVERIFY(!QFile::exists(ActFileDownload::partPath(target, m_sha)));
        QCOMPARE(sink.lastReceived, qint64(m_package.size()));
    }

    void badTransfersLeaveNoTarget_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("digest"); // empty: the package's
        QTest::addColumn<bool>("partKept");
        QByteArray flipped = m_package;
        flipped[1000] = char(flipped.at(1000) ^ 0x01);
        QTest::newRow("a byte flipped") << answer(200, flipped) << QString() << false;
        QTest::newRow("wrong digest") << answer(200, m_package) << QString(64, QLatin1Char('a')) << false;
        QTest::newRow("over-long body") << answer(200, m_package + "trailing") << QString() << false;
        QTest::newRow("short but complete body") << answer(200, m_package.left(1000)) << QString() << false;
        HttpTestReply cut = answer(200, m_package);
        cut.cutAfter = 50000;
        QTest::newRow("cut") << cut << QString() << true;
        HttpTestReply stall = answer(200, m_package);
        stall.stallAfter = 30000;
        QTest::newRow("stalling server") << stall << QString() << true;
        QTest::newRow("404") << answer(404, "missing") << QString() << false;
        QTest::newRow("500 with the package") << answer(500, m_package) << QString() << false;
    }

    void badTransfersLeaveNoTarget() {
        QFETCH(HttpTestReply, reply);
        QFETCH(QString, digest);
        QFETCH(bool, partKept);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("pkg.tar.gz"));
        QVERIFY(updkit::writeFile(target, "older file"));
        m_server.script(kPath, reply);
        ActFileDownloadReq req = request(target);
        if (!digest.isEmpty())
            req.sha256 = digest;
        DownloadSink sink;
        QElapsedTimer clock;
        clock.start();
        // A short stall time-out only where the server stalls: elsewhere a busy host must not
        // turn the outcome into a time-out.
        QVERIFY(run(req, sink, reply.stallAfter >= 0 ? 200 : 5000));
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(!sink.rsp.isSucced);
        QVERIFY(!sink.rsp.msg.isEmpty());
        // The file that was there is untouched, the part only where a later run can use it.
        QCOMPARE(updkit::readFile(target), QByteArray("older file"));
        const QString part = ActFileDownload::partPath(target, req.sha256);
        QCOMPARE(QFile::exists(part), partKept);
        if (partKept)
            QCOMPARE(updkit::readFile(part), m_package.left(int(QFileInfo(part).size())));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), partKept ? 2 : 1);
    }

    void cutTransferResumesByRange() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("pkg.tar.gz"));
        HttpTestReply cut = answer(200, m_package);
        cut.cutAfter = 70000;
        m_server.script(kPath, cut);
        DownloadSink first;
        QVERIFY(run(request(target), first));
        QVERIFY(!first.rsp.isSucced);
        QCOMPARE(QFileInfo(ActFileDownload::partPath(target, m_sha)).size(), qint64(70000));

        m_server.clear();
        const QByteArray body = m_package;
        m_server.respond(kPath, [body](const HttpTestRequest& r) { return rangeReply(body, r); });
        DownloadSink second;
        QVERIFY(run(request(target), second));
        QVERIFY2(second.rsp.isSucced, qPrintable(second.rsp.msg));
        QCOMPARE(m_server.requestsTo(kPath).value(0).headers.value("range"), QByteArray("bytes=70000-"));
        QCOMPARE(updkit::readFile(target), m_package);
        QVERIFY(!QFile::exists(ActFileDownload::partPath(target, m_sha)));
    }

    void resumeRestartsCleanWhenRangeIsNotHonoured_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<int>("requests");
        QTest::newRow("server ignores Range") << 200 << QByteArray() << 1;
        QTest::newRow("206 of another range") << 206 << QByteArray("bytes 0-204799/204800") << 2;
    }

    void resumeRestartsCleanWhenRangeIsNotHonoured() {
        QFETCH(int, status);
        QFETCH(QByteArray, contentRange);
        QFETCH(int, requests);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("pkg.tar.gz"));
        // A part whose bytes are wrong: kept bytes must not survive a restart.
        QVERIFY(updkit::writeFile(ActFileDownload::partPath(target, m_sha), QByteArray(4096, 'x')));
        const QByteArray body = m_package;
        m_server.respond(kPath, [body, status, contentRange](const HttpTestRequest& r) {
            if (r.headers.contains("range")) {
                HttpTestReply reply = answer(status, body);
                if (!contentRange.isEmpty())
                    reply.headers.append(qMakePair(QByteArray("Content-Range"), contentRange));
                return reply;
            }
            return answer(200, body);
        });
        DownloadSink sink;
        QVERIFY(run(request(target), sink));
        QVERIFY2(sink.rsp.isSucced, qPrintable(sink.rsp.msg));
        QCOMPARE(updkit::readFile(target), m_package);
        QCOMPARE(m_server.requestsTo(kPath).size(), requests);
    }

    void cancelRemovesThePart() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("pkg.tar.gz"));
        HttpTestReply drip = answer(200, m_package);
        drip.dripBytes = 4096;
        drip.dripIntervalMs = 20;
        m_server.script(kPath, drip);
        DownloadSink sink;
        ActFileDownload act(request(target), &sinkProgress, &sinkFinished, &sink);
        QString error;
        QVERIFY(act.download(&error));
        QTRY_VERIFY_WITH_TIMEOUT(sink.lastReceived > 0, 5000);
        act.cancel();
        QCOMPARE(sink.calls, 1);
        QVERIFY(sink.rsp.cancelled);
        QVERIFY(!QFile::exists(ActFileDownload::partPath(target, m_sha)));
        QVERIFY(!QFile::exists(target));
    }

    void renameChoosesAFreeNumberedName() {
        QTemporaryDir dir;
        QVERIFY(updkit::writeFile(dir.filePath(QStringLiteral("a.tar.gz")), "1"));
        QVERIFY(updkit::writeFile(dir.filePath(QStringLiteral("a(1).tar.gz")), "2"));
        m_server.script(kPath, answer(200, m_package));
        ActFileDownloadReq req = request(dir.filePath(QStringLiteral("a.tar.gz")));
        req.overwrite = false;
        req.renameIfExists = true;
        DownloadSink sink;
        QVERIFY(run(req, sink));
        QCOMPARE(sink.rsp.path, dir.filePath(QStringLiteral("a(2).tar.gz")));
        QCOMPARE(updkit::readFile(sink.rsp.path), m_package);
        QCOMPARE(updkit::readFile(dir.filePath(QStringLiteral("a.tar.gz"))), QByteArray("1"));
    }

    void onlyHttpAddressesAreFetched_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/hostname";
        QTest::newRow("data") << "data:application/gzip;base64,AAAA";
        QTest::newRow("no scheme") << "/downloads/QuorVane-1.0.1-linux.tar.gz";
    }

    void onlyHttpAddressesAreFetched() {
        QFETCH(QString, url);
        QTemporaryDir dir;
        ActFileDownloadReq req = request(dir.filePath(QStringLiteral("a.tar.gz")));
        req.url = url;
        DownloadSink sink;
        ActFileDownload act(req, nullptr, &sinkFinished, &sink);
        QString error;
        QVERIFY(!act.download(&error));
        QVERIFY(error.contains(url));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    void plantedLinkAtThePartIsNeverFollowed_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbolic link to a file") << "symlink";
        QTest::newRow("dangling symbolic link") << "dangling";
        QTest::newRow("hard link") << "hardlink";
    }

    void plantedLinkAtThePartIsNeverFollowed() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString target = dir.filePath(QStringLiteral("pkg.tar.gz"));
        const QString victim = elsewhere.filePath(QStringLiteral("victim.bin"));
        const QByteArray original(30000, 'v');
        if (kind != QLatin1String("dangling"))
            QVERIFY(updkit::writeFile(victim, original));
        const QString part = ActFileDownload::partPath(target, m_sha);
        if (kind == QLatin1String("hardlink"))
            QCOMPARE(::link(QFile::encodeName(victim).constData(), QFile::encodeName(part).constData()), 0);
        else
            QVERIFY(QFile::link(victim, part));
        m_server.script(kPath, answer(200, m_package));
        DownloadSink sink;
        ActFileDownload act(request(target), &sinkProgress, &sinkFinished, &sink);
        QString error;
        QVERIFY(!act.download(&error));
        QVERIFY(error.contains(part));
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(sink.calls, 0);
        // Nothing written through the link, nothing saved under the package's name.
        if (kind == QLatin1String("dangling"))
            QVERIFY(!QFileInfo::exists(victim));
        else
            QCOMPARE(updkit::readFile(victim), original);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo(target).isSymLink());
    }

    void newPartIsOwnerOnly() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("pkg.tar.gz"));
        HttpTestReply cut = answer(200, m_package);
        cut.cutAfter = 1000;
        m_server.script(kPath, cut);
        DownloadSink sink;
        QVERIFY(run(request(target), sink));
        const QFileInfo part(ActFileDownload::partPath(target, m_sha));
        QVERIFY(part.exists());
        QCOMPARE(part.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                       QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    void partsOfSupersededPackagesAreRemoved() {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString target = dir.filePath(QStringLiteral("QuorVane-1.0.2-linux.tar.gz"));
        const QStringList stale{QStringLiteral("QuorVane-1.0.1-linux.tar.gz.0123456789abcdef.part"),
                                QStringLiteral("QuorVane-1.0.2-linux.tar.gz.fedcba9876543210.part")};
        for (const QString& name : stale)
            QVERIFY(updkit::writeFile(dir.filePath(name), "old bytes"));
        // A stale name that is a link goes itself; what it points to stays.
        const QString kept = elsewhere.filePath(QStringLiteral("keep.bin"));
        QVERIFY(updkit::writeFile(kept, "keep"));
        QVERIFY(QFile::link(kept, dir.filePath(QStringLiteral("a.tar.gz.aaaaaaaaaaaaaaaa.part"))));
        // The user's own files are no parts of ours.
        const QStringList others{QStringLiteral("notes.part"), QStringLiteral("report.pdf"),
                                 QStringLiteral("x.ABCDEF0123456789.part")};
        for (const QString& name : others)
            QVERIFY(updkit::writeFile(dir.filePath(name), "mine"));
        m_server.script(kPath, answer(200, m_package));
        DownloadSink sink;
        QVERIFY(run(request(target), sink));
        QVERIFY2(sink.rsp.isSucced, qPrintable(sink.rsp.msg));
        QStringList expected = others;
        expected << QFileInfo(target).fileName();
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
        QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("a.tar.gz.aaaaaaaaaaaaaaaa.part"))).isSymLink());
        QCOMPARE(updkit::readFile(kept), QByteArray("keep"));
    }

    void packageKnownByItsMd5Only_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("md5"); // empty: the package's
        QTest::addColumn<bool>("saved");
        const QString md5 =
            QString::fromLatin1(QCryptographicHash::hash(m_package, QCryptographicHash::Md5).toHex());
        QTest::newRow("right digest") << answer(200, m_package) << QString() << true;
        QTest::newRow("digest in capitals") << answer(200, m_package) << md5.toUpper() << true;
        QTest::newRow("wrong digest") << answer(200, m_package) << QString(32, QLatin1Char('0')) << false;
        QByteArray flipped = m_package;
        flipped[7] = char(flipped.at(7) ^ 0x40);
        QTest::newRow("a byte flipped") << answer(200, flipped) << QString() << false;
        HttpTestReply cut = answer(200, m_package);
        cut.cutAfter = 50000;
        QTest::newRow("cut") << cut << QString() << false;
        QTest::newRow("404") << answer(404, "missing") << QString() << false;
    }

    void packageKnownByItsMd5Only() {
        QFETCH(HttpTestReply, reply);
        QFETCH(QString, md5);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("setup.bin"));
        m_server.script(kPath, reply);
        ActFileDownloadReq req;
        req.url = url();
        req.savePath = target;
        req.overwrite = true;
        req.md5 =
            md5.isEmpty()
                ? QString::fromLatin1(QCryptographicHash::hash(m_package, QCryptographicHash::Md5).toHex())
                : md5;
        DownloadSink sink;
        QVERIFY(run(req, sink, 5000));
        QCOMPARE(sink.rsp.isSucced, saved);
        QCOMPARE(QFileInfo::exists(target), saved);
        if (saved) {
            QCOMPARE(sink.rsp.path, target);
            QCOMPARE(updkit::readFile(target), m_package);
        } else {
            QVERIFY(!sink.rsp.msg.isEmpty());
        }
        // Without an announced size nothing is resumed: no part is left behind either way.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), saved ? 1 : 0);
        QVERIFY(!m_server.requestsTo(kPath).value(0).headers.contains("range"));
    }

    void noDigestAtAllIsRefused() {
        QTemporaryDir dir;
        ActFileDownloadReq req;
        req.url = url();
        req.savePath = dir.filePath(QStringLiteral("setup.bin"));
        req.md5 = QStringLiteral("not-a-digest");
        ActFileDownload act(req, nullptr, nullptr, nullptr);
        QString error;
        QVERIFY(!act.download(&error));
        QCOMPARE(m_server.requestCount(), 0);
    }

    void existingTargetWithoutFlagsIsRefused() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("a.tar.gz"));
        QVERIFY(updkit::writeFile(target, "1"));
        ActFileDownloadReq req = request(target);
        req.overwrite = false;
        ActFileDownload act(req, nullptr, nullptr, nullptr);
        QString error;
        QVERIFY(!act.download(&error));
        QCOMPARE(error, QStringLiteral("file:") + target + QStringLiteral(" is exist!"));
        QCOMPARE(m_server.requestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_UpdDownload)
#include "tst_UpdDownload.moc"

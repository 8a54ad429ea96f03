// The chat view's picture download queue: a few downloads at a time per host and in all, one
// download per picture, cancelled requests never started; and a message of 400 pictures from a
// server that never answers, through the HTTP download, with bounded open files and no
// temporary file left behind; and what the HTTP download keeps of what an address serves.
#include <QtTest>

#include "app/InstallSettings.h"
#include "app/MediaCache.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatview/MsgShotImgDownload.h"
#include "tests/support/FakePictureDownloads.h"
#include "tests/support/http/HttpTestServer.h"

#include <QBuffer>
#include <QImage>

#include <functional>
#include <memory>

namespace {
struct Started {
    QString url;
    std::function<void(bool)> done;
};

int openFiles() {
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
}

QByteArray pngBytes() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString hostUrl(int host, int n) { return QStringLiteral("http://h%1.example/p%2.png").arg(host).arg(n); }

void onJobDone(const QString&, const QString& html, void* context) { *static_cast<QString*>(context) = html; }
} // namespace

class TestMsgImageDownloadQueue : public QObject {
    Q_OBJECT
    QList<Started> m_started;
    std::unique_ptr<FakePictureDownloads> m_downloads;

private slots:
    void init() {
        m_started.clear();
        m_downloads = std::make_unique<FakePictureDownloads>();
        m_downloads->onRequest = [this](const FakePictureDownloads::Request& r) {
            m_started.append({r.url, r.done});
        };
    }
    void cleanup() { m_downloads.reset(); }

    void limitsRunningDownloads_data() {
        QTest::addColumn<int>("hosts");
        QTest::addColumn<int>("perHost");
        QTest::addColumn<int>("running");
        QTest::newRow("one host, 400 pictures") << 1 << 400 << MsgImageDownloadQueue::kPerHost;
        QTest::newRow("two hosts") << 2 << 10 << 2 * MsgImageDownloadQueue::kPerHost;
        QTest::newRow("ten hosts") << 10 << 10 << MsgImageDownloadQueue::kRunning;
        QTest::newRow("fewer than the limit") << 1 << 2 << 2;
    }
    void limitsRunningDownloads() {
        QFETCH(int, hosts);
        QFETCH(int, perHost);
        QFETCH(int, running);
        MsgImageDownloadQueue queue(*m_downloads);
        int told = 0;
        for (int n = 0; n < perHost; ++n)
            for (int h = 0; h < hosts; ++h)
                queue.add(hostUrl(h, n), QStringLiteral("/x/%1-%2").arg(h).arg(n), [&](bool) { ++told; });
        QCOMPARE(m_started.size(), running);
        QCOMPARE(queue.runningCount(), running);
        QCOMPARE(queue.waitingCount(), hosts * perHost - running);
        // Each end starts the next in the order they came, never above the limits.
        QHash<QString, int> perHostNow;
        int done = 0;
        while (done < m_started.size()) {
            const int before = m_started.size();
            m_started.at(done).done(done % 2 == 0);
            ++done;
            QVERIFY(queue.runningCount() <= MsgImageDownloadQueue::kRunning);
            QVERIFY(m_started.size() - done <= running);
            QVERIFY(m_started.size() <= before + 1);
        }
        QCOMPARE(m_started.size(), hosts * perHost);
        QCOMPARE(told, hosts * perHost);
        QCOMPARE(queue.runningCount(), 0);
        QCOMPARE(queue.waitingCount(), 0);
        QCOMPARE(m_started.first().url, hostUrl(0, 0));
        QCOMPARE(m_started.last().url, hostUrl(hosts - 1, perHost - 1));
    }

    void samePictureIsFetchedOnce() {
        MsgImageDownloadQueue queue(*m_downloads);
        QList<bool> told;
        queue.add(hostUrl(0, 1), "/x/a", [&](bool ok) { told << ok; });
        queue.add(hostUrl(0, 1), "/x/a", [&](bool ok) { told << ok; });
        QCOMPARE(m_started.size(), 1);
        m_started.first().done(true);
        QCOMPARE(told, (QList<bool>{true, true}));
        // Once done, a new request fetches again.
        queue.add(hostUrl(0, 1), "/x/a", [&](bool ok) { told << ok; });
        QCOMPARE(m_started.size(), 2);
    }

    void cancelledRequestIsNeverStartedNorTold() {
        MsgImageDownloadQueue queue(*m_downloads);
        int told = 0;
        QList<quint64> tickets;
        for (int n = 0; n < 6; ++n)
            tickets << queue.add(hostUrl(0, n), QStringLiteral("/x/%1").arg(n), [&](bool) { ++told; });
        const quint64 shared = queue.add(hostUrl(0, 5), "/x/5", [&](bool) { told += 100; });
        QCOMPARE(m_started.size(), MsgImageDownloadQueue::kPerHost);
        queue.cancel(tickets.at(4));
        queue.cancel(tickets.at(5)); // the other request of that picture still waits
        queue.cancel(tickets.at(0)); // running: ends by itself, tells nobody
        m_started.at(0).done(true);
        QCOMPARE(told, 0);
        QCOMPARE(m_started.size(), MsgImageDownloadQueue::kPerHost + 1);
        QCOMPARE(m_started.last().url, hostUrl(0, 5));
        m_started.last().done(true);
        QCOMPARE(told, 100);
        Q_UNUSED(shared);
    }

    void fetchedPictureIsTheOwnersOnly() {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.png");
        m_downloads->onRequest = [](const FakePictureDownloads::Request& r) {
            QFile f(r.localPath);
            f.open(QIODevice::WriteOnly);
            f.write("png");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            r.done(true);
        };
        MsgImageDownloadQueue queue(*m_downloads);
        bool told = false;
        queue.add(hostUrl(0, 1), path, [&](bool ok) {
            told = ok;
            // Already narrowed when the waiter hears of it.
            QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther),
                     QFileDevice::Permissions());
        });
        QVERIFY(told);
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
    }

    // A client killed mid-download left its temporary files; the first picture into the folder
    // clears those that stopped growing, never one a running download still writes.
    void leftoverTemporaryFilesAreRemoved() {
        QTemporaryDir dir;
        auto make = [&](const QString& name, qint64 ageMs) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            // Written out first: a flush at close would stamp the file with the current time again.
            QVERIFY(f.flush());
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs),
                                  QFileDevice::FileModificationTime));
        };
        make("old.temp", 3600 * 1000);
        make("fresh.temp", 0);
        make("old.png", 3600 * 1000);
        MsgImageDownloadQueue queue(*m_downloads);
        queue.add(hostUrl(0, 1), dir.filePath("new.png"), [](bool) {});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"fresh.temp", "old.png"}));
    }

    void reportInsideTheCallIsNoDeadlock() {
        m_downloads->onRequest = [](const FakePictureDownloads::Request& r) { r.done(false); };
        MsgImageDownloadQueue queue(*m_downloads);
        int told = 0;
        for (int n = 0; n < 50; ++n)
            queue.add(hostUrl(0, n), QStringLiteral("/x/%1").arg(n), [&](bool ok) { told += ok ? 100 : 1; });
        QCOMPARE(told, 50);
        QCOMPARE(queue.runningCount(), 0);
    }

    // The pictures a message names are fetched from any address: only a picture is kept, and
    // one that is larger than a picture may be, or never ends, is dropped.
    void httpDownloadKeepsOnlyPictures_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("picture") << HttpTestReply{200, pngBytes(), {}} << true;
        QTest::newRow("not a picture") << HttpTestReply{200, "<html>hello</html>", {}} << false;
        QTest::newRow("missing") << HttpTestReply{404, "gone", {}} << false;
        HttpTestReply huge{200, pngBytes() + QByteArray(21 << 20, 'x'), {}};
        QTest::newRow("declared larger than a picture may be") << huge << false;
        HttpTestReply endless = huge;
        endless.withoutLength = true;
        endless.stallAfter = 20 << 20 | 4096;
        QTest::newRow("never ends") << endless << false;
    }

    void httpDownloadKeepsOnlyPictures() {
        QFETCH(HttpTestReply, reply);
        QFETCH(bool, ok);
        HttpTestServer server;
        QVERIFY(server.start());
        server.script(QStringLiteral("/msgpic/p.png"), reply);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("p.png"));
        int calls = 0;
        bool result = !ok;
        HttpPictureDownloads downloads(2000);
        downloads.download(server.baseUrl() + QStringLiteral("/msgpic/p.png"), target, [&](bool r) {
            ++calls;
            result = r;
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 8000);
        QCOMPARE(result, ok);
        QCOMPARE(QFileInfo::exists(target), ok);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), ok ? 1 : 0);
    }

    // What a colleague can send: one message naming 400 pictures on a server that accepts the
    // connection and then sends nothing. Every picture was fetched at once, with a connection,
    // a file and a thread each, until the process ran out of files.
    void manySlowPicturesKeepOpenFilesBounded() {
        HttpTestServer server;
        QVERIFY(server.start());
        QTemporaryDir settings;
        const QString ini = settings.filePath("install.ini");
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("server/apiHost", "127.0.0.1:9");
        }
        InstallSettings::setFilePath(ini);
        const QString user = QStringLiteral("imgqueue%1").arg(QCoreApplication::applicationPid());
        setApiUserId(user);
        m_downloads.reset();
        HttpPictureDownloads slow(200);
        MsgImageDownloadQueue queue(slow);
        HttpTestReply silent{200, QByteArray(), {}};
        silent.stallAfter = 0;
        QString html;
        for (int n = 0; n < 400; ++n) {
            const QString path = QStringLiteral("/slow/%1.png").arg(n);
            server.script(path, silent);
            html += QStringLiteral("<img src=\"%1%2\">").arg(server.baseUrl(), path);
        }
        const QString folder = userImageDir();
        const int before = openFiles();
        int most = before;
        QString result;
        MsgShotImgDownload job(queue, html, QStringLiteral("m400"), &onJobDone, &result, 1);
        job.start();
        QElapsedTimer clock;
        clock.start();
        while (result.isEmpty() && clock.elapsed() < 60000) {
            QTest::qWait(20);
            most = qMax(most, openFiles());
        }
        QVERIFY2(!result.isEmpty(), "the job never ended");
        qInfo("400 pictures given up in %lld ms, at most %d files open beyond the %d before",
              static_cast<long long>(clock.elapsed()), most - before, before);
        QCOMPARE(result.count(QStringLiteral("qrc:/public/imgerror.jpg")), 400);
        QVERIFY2(most - before < 120,
                 qPrintable(QStringLiteral("%1 files open at most, %2 before").arg(most).arg(before)));
        // A download that gave up leaves nothing behind.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.temp")}, QDir::Files), QStringList());
        InstallSettings::setFilePath(QString());
        QDir(userDirFor(user)).removeRecursively();
    }
};

QTEST_MAIN(TestMsgImageDownloadQueue)
#include "tst_MsgImageDownloadQueue.moc"

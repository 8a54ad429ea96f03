// Image download jobs: the scan of each mode, one transfer per source, the rewrite when the last
// transfer ends and the link decoration of modes 1 and 2. Transfers go through a fake hook.
#include <QtTest>

#include "app/InstallSettings.h"
#include "app/MediaCache.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/chatview/MsgShotImgDownload.h"
#include "tests/support/FakePictureDownloads.h"

#include <functional>
#include <memory>

namespace {
struct Result {
    int calls = 0;
    QString key;
    QString html;
};
void onDone(const QString& key, const QString& html, void* context) {
    auto* r = static_cast<Result*>(context);
    ++r->calls;
    r->key = key;
    r->html = html;
}
void touch(const QString& path) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}
} // namespace

class TestMsgShotImgDownload : public QObject {
    Q_OBJECT
    QList<QPair<QString, std::function<void(bool)>>> m_requests;
    FakePictureDownloads m_pictures;
    QString m_ini;
private slots:
    void initTestCase() {
        setApiUserId("u1");
        m_ini =
            QDir::tempPath() + "/qv_imgjob_" + QString::number(QCoreApplication::applicationPid()) + ".ini";
        QSettings s(m_ini, QSettings::IniFormat);
        s.setValue("server/apiHost", "127.0.0.1:9");
        s.sync();
        InstallSettings::setFilePath(m_ini);
        m_pictures.onRequest = [this](const FakePictureDownloads::Request& r) {
            m_requests.append(qMakePair(r.url + " " + r.localPath, r.done));
        };
    }
    void cleanupTestCase() {
        InstallSettings::setFilePath(QString());
        QFile::remove(m_ini);
    }
    void init() {
        // The fixture's queue outlives each test: a download a test left hanging would hold a place.
        const auto left = m_requests;
        m_requests.clear();
        for (const auto& r : left)
            r.second(false);
    }

    void scanByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<int>("transfers");
        const QString local = userImageDir() + "here.png";
        QTest::newRow("0 resource") << 0 << "<img src=\"qrc:/a.gif\" x=1>"
                                    << "<img src=\":/a.gif\"/>" << 0;
        QTest::newRow("0 https removed") << 0 << "a<img src=\"https://h/a.png\">"
                                         << "a" << 0;
        QTest::newRow("0 local kept") << 0 << "<IMG SRC=\"" + local + "\">"
                                      << "<img src=\"" + local + "\"/>" << 0;
        QTest::newRow("0 http fetched") << 0 << "<img src=\"http://h/a.png\">"
                                        << "<img src=\"http://h/a.png\">" << 1;
        QTest::newRow("1 resource") << 1 << "<img src=\":/x.gif\">"
                                    << "<img src=\"qrc:/x.gif\"/>" << 0;
        QTest::newRow("1 https error") << 1 << "<img src=\"https://h/a.png\">"
                                       << "<img src=\"qrc:/public/imgerror.jpg\"/>" << 0;
        QTest::newRow("1 local wide") << 1 << "<img src=\"file://" + local + "\">"
                                      << "<img src=\"file://" + local + "\" style=\"max-width:100%;\"/>" << 0;
        QTest::newRow("2 own host untouched") << 2 << "<img src=\"http://127.0.0.1:9/a.png\">"
                                              << "<img src=\"http://127.0.0.1:9/a.png\">" << 0;
        QTest::newRow("2 https fetched") << 2 << "<img src=\"https://h/a.png\">"
                                         << "<img src=\"https://h/a.png\">" << 1;
        QTest::newRow("2 local untouched") << 2 << "<img src=\"a.png\">"
                                           << "<img src=\"a.png\">" << 0;
    }
    void scanByMode() {
        QFETCH(int, mode);
        QFETCH(QString, html);
        touch(userImageDir() + "here.png");
        Result r;
        MsgShotImgDownload job(m_pictures.queue, html, "k", &onDone, &r, mode);
        QTEST(job.html(), "scanned");
        job.start();
        QTEST(m_requests.size(), "transfers");
        QCOMPARE(r.calls, m_requests.isEmpty() ? 1 : 0);
    }

    void oneTransferPerSource() {
        const QString a = "http://h/a.png";
        const QString b = "http://h/b.png";
        const QString html =
            "x<img src=\"" + b + "\"> <img src=\"" + a + "\"><img src=\"" + b + "\"> www.h.cn";
        Result r;
        MsgShotImgDownload job(m_pictures.queue, html, "key1", &onDone, &r, 1);
        job.start();
        QCOMPARE(m_requests.size(), 2);
        QCOMPARE(m_requests.at(0).first, a + " " + imageCachePath(a)); // ascending text order
        m_requests.at(0).second(true);
        QCOMPARE(r.calls, 0);
        m_requests.at(1).second(false);
        QCOMPARE(r.calls, 1);
        QCOMPARE(r.key, QString("key1"));
        QCOMPARE(r.html.count("qrc:/public/imgerror.jpg"), 2);
        QVERIFY(r.html.contains("<img src=\"" + localFileUrl(imageCachePath(a)) + "\"/>"));
        QVERIFY(r.html.contains("jsobject.linksMouseClicked(href)"));
    }

    void cachedCompletesInStart() {
        const QString url = "http://h/cached.png";
        touch(imageCachePath(url));
        Result r;
        // Cached before the job: rewritten by the scan, wide.
        MsgShotImgDownload early(m_pictures.queue, "<img src=\"" + url + "\">", "k", &onDone, &r, 1);
        QCOMPARE(early.html(),
                 "<img src=\"" + localFileUrl(imageCachePath(url)) + "\" style=\"max-width:100%;\"/>");
        QFile::remove(imageCachePath(url));
        MsgShotImgDownload job(m_pictures.queue, "<img src=\"" + url + "\">", "k", &onDone, &r, 1);
        touch(imageCachePath(url));
        job.start();
        QVERIFY(m_requests.isEmpty());
        QCOMPARE(r.calls, 1);
        QCOMPARE(r.html, "<img src=\"" + localFileUrl(imageCachePath(url)) + "\"/>");
    }

    void failedPasteRemovesTag() {
        Result r;
        MsgShotImgDownload job(m_pictures.queue, "a<img src=\"http://h/x.png\">b", "k", &onDone, &r, 0);
        job.start();
        m_requests.first().second(false);
        QCOMPARE(r.html, QString("ab"));
    }

    void destroyedJobNeverCalls() {
        Result r;
        auto* job =
            new MsgShotImgDownload(m_pictures.queue, "<img src=\"http://h/y.png\">", "k", &onDone, &r, 1);
        job->start();
        delete job;
        // The download answers while its item still waits for its deferred deletion.
        m_requests.first().second(true);
        QCOMPARE(r.calls, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The chat manager's jobs go by deferred deletion, which may run after the owner's queue went.
    void jobDeletedAfterItsQueueGoesQuietly() {
        Result r;
        auto queue = std::make_unique<MsgImageDownloadQueue>(m_pictures);
        auto* job = new MsgShotImgDownload(*queue, "<img src=\"http://h/late.png\">", "k", &onDone, &r, 1);
        job->start();
        QCOMPARE(m_requests.size(), 1);
        queue.reset();
        delete job;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_requests.first().second(true);
        QCOMPARE(r.calls, 0);
    }
};

QTEST_MAIN(TestMsgShotImgDownload)
#include "tst_MsgShotImgDownload.moc"

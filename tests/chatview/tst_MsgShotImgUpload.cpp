// Picture uploads of one HTML text against the local demo service: which tags are sent, one
// upload per distinct picture, the rewritten tags, a failed picture keeping its tag, and a job
// destroyed while uploading never calling back.

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "api/ApiUrls.h"
#include "app/CommonUtils.h"
#include "app/InstallSettings.h"
#include "app/MediaCache.h"
#include "app/SessionValues.h"
#include "im/chatview/MsgShotImgUpload.h"
#include "tests/support/http/HttpTestServer.h"

#include "tests/support/localservice/LocalDemoService.h"
#include <QElapsedTimer>

namespace {
// Collects what a job reports. `take` is static so that it can be handed over as a plain function
// pointer, and `self` is the address given as the job's third constructor argument. `calls` is
// counted rather than flagged, so a test can tell no answer, one answer and a repeated one apart.
// The result is declared ahead of the job in each test, so it is still there whenever the job
// calls back.
struct UploadResult {
    int calls = 0;
    bool ok = false;
    QString key;
    QString html;
    static void take(bool ok, const QString& key, const QString& html, void* self) {
        auto* r = static_cast<UploadResult*>(self);
        ++r->calls;
        r->ok = ok;
        r->key = key;
        r->html = html;
    }
};

// Addresses of the `src` attributes in order.
QStringList sources(const QString& html) {
    // Matches lower-case `src="` only. An upper-case `SRC="..."` is found only once the job has
    // written the tag anew, which the count of four in the distinct-pictures test relies on.
    QStringList out;
    QRegularExpression re(QStringLiteral("src=\"([^\"]*)\""));
    auto it = re.globalMatch(html);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}
} // namespace

// One service and two picture files serve all the tests, so its request log keeps growing from
// test to test and counts are compared as differences. `m_dir` is declared before `m_service` and
// so is destroyed after it, which keeps the service's folder in place while the service exists.
class tst_MsgShotImgUpload : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    QString m_png;
    QString m_jpg;

    // Counts over the whole log of the service, so take the number before the job and subtract.
    // Each comparison adds 0 or 1.
    int uploads() const {
        int n = 0;
        for (const HttpTestRequest& r : m_service.http()->requests())
            n += r.path == QLatin1String("/qtask/api/file.json");
        return n;
    }
    // QImage::save picks the file format from the suffix of `name`, so "photo.jpg" becomes a JPEG
    // and a ".png" name a PNG.
    QString picture(const QString& name, const QColor& color) {
        QImage img(24, 16, QImage::Format_RGB32);
        img.fill(color);
        const QString path = m_dir.filePath(name);
        img.save(path);
        return path;
    }

private slots:
    void initTestCase() {
        *mainThreadHolder() = QThread::currentThread();
        // A failed QVERIFY here makes Qt Test skip the test functions, so none of them runs
        // without a service.
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        InstallSettings::setFilePath(m_service.settingsPath());
        setUseHttpsScheme(false);
        initApiUrls();
        setApiToken(m_service.tokenFor(m_service.people().first()));
        // The name holds Chinese characters and a space, so the jobs that send this picture also
        // cover such paths.
        m_png = picture(QStringLiteral("截图 1.png"), Qt::red);
        m_jpg = picture(QStringLiteral("photo.jpg"), Qt::blue);
    }

    // Rows differ in the scan mode as well as the text. The last row names a local path that would
    // be a candidate for upload, yet under mode 7 the job must leave it alone and still report
    // success.
    void nothingToUploadAnswersAtOnce_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("mode");
        QTest::newRow("text") << QStringLiteral("{\"ff\":\"x\"}*你好") << 0;
        QTest::newRow("emoticon, resource, web")
            << QStringLiteral("*<img src=\"faceimages/12\"/><img src=\":/public/imgerror.jpg\"/><img "
                              "src=\"http://h/a.png\"/>")
            << 0;
        QTest::newRow("web page, remote picture") << QStringLiteral("<img src=\"http://h/a.png\"/>") << 1;
        QTest::newRow("other mode") << QStringLiteral("<img src=\"/tmp/none.png\"/>") << 7;
    }
    void nothingToUploadAnswersAtOnce() {
        QFETCH(QString, html);
        QFETCH(int, mode);
        const int before = uploads();
        UploadResult r;
        MsgShotImgUpload job(QStringLiteral("k1"), html, &r);
        // The callback and the mode go in before `start`, because `start` may answer before it
        // returns.
        job.setFinishedCallback(&UploadResult::take);
        job.setScanMode(mode);
        job.start();
        QCOMPARE(r.calls, 1); // inside start
        QVERIFY(r.ok);
        QCOMPARE(r.key, QStringLiteral("k1"));
        QCOMPARE(r.html, html);
        // Gives a request that was started by mistake time to reach the service before the uploads
        // are counted again.
        QTest::qWait(50);
        QCOMPARE(uploads(), before);
    }

    void distinctPicturesUploadOnceAndTagsAreRewritten() {
        const int before = uploads();
        // Three tags name local files but only two files are distinct: the PNG stands first and
        // third, the JPEG second in an upper-case tag. The expected result is therefore 2 uploads
        // and 4 sources, with the emoticon tag untouched. The two-argument `arg` fills both places
        // in one pass, so a path is not searched for place markers itself.
        const QString html =
            QStringLiteral(
                "*看<img src=\"%1\" width=\"30\"/>和<IMG SRC=\"%2\"/>再看<img src=\"%1\" width=\"30\"/>"
                "<img src=\"faceimages/3\"/>")
                .arg(m_png, m_jpg);
        UploadResult r;
        MsgShotImgUpload job(QStringLiteral("msg-1"), html, &r);
        job.setFinishedCallback(&UploadResult::take);
        job.start();
        QTRY_COMPARE(r.calls, 1);
        QVERIFY(r.ok);
        QCOMPARE(uploads() - before, 2);
        const QStringList src = sources(r.html);
        QCOMPARE(src.size(), 4);
        QVERIFY(src.at(0).startsWith(m_service.http()->baseUrl() + QStringLiteral("/demo/files/")));
        // Both tags of the repeated picture take the address of its single upload.
        QCOMPARE(src.at(2), src.at(0));
        QVERIFY(src.at(1) != src.at(0));
        QCOMPARE(src.at(3), QStringLiteral("faceimages/3"));
        QVERIFY(!r.html.contains(QStringLiteral("width"))); // rewritten tags keep only their source
        QVERIFY(r.html.startsWith(QStringLiteral("*看<img src=\"")));
        // The served bytes are the picture's.
        QFile f(m_png);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray sent = f.readAll();
        bool found = false;
        for (const HttpTestRequest& req : m_service.http()->requests())
            for (const HttpTestPart& p : req.parts)
                found = found || (p.name == QLatin1String("file") && p.bytes() == sent);
        QVERIFY(found);
        // The sender's own pictures are in the image cache under their new addresses.
        QFile cached(imageCachePath(src.at(0)));
        QVERIFY(cached.open(QIODevice::ReadOnly));
        QCOMPARE(cached.readAll(), sent);
    }

    // The missing file comes first, so the test also shows that a failure does not stop the
    // picture after it. The job answers once for both: `ok` is false, yet the HTML still carries
    // the new address of the picture that did go through.
    void aFailedPictureKeepsItsTag() {
        const QString missing = m_dir.filePath(QStringLiteral("gone.png"));
        const QString html = QStringLiteral("<img src=\"%1\"/><img src=\"%2\"/>").arg(missing, m_png);
        UploadResult r;
        MsgShotImgUpload job(QStringLiteral("msg-2"), html, &r);
        job.setFinishedCallback(&UploadResult::take);
        job.start();
        QTRY_COMPARE(r.calls, 1);
        QVERIFY(!r.ok);
        const QStringList src = sources(r.html);
        QCOMPARE(src.size(), 2);
        QCOMPARE(src.at(0), missing);
        QVERIFY(src.at(1).startsWith(QStringLiteral("http://127.0.0.1:")));
    }

    void webModeSendsBuiltInPicturesAsFiles() {
        const int before = uploads();
        const QString html =
            QStringLiteral("<p><img src=\"qrc:/public/imgerror.jpg\"/><img src=\"file://%1\"/></p>")
                .arg(m_jpg);
        UploadResult r;
        MsgShotImgUpload job(QStringLiteral("{web}"), html, &r);
        job.setFinishedCallback(&UploadResult::take);
        job.setScanMode(1);
        job.start();
        QTRY_COMPARE(r.calls, 1);
        QVERIFY(r.ok);
        QCOMPARE(uploads() - before, 2);
        for (const QString& s : sources(r.html))
            QVERIFY2(s.startsWith(QStringLiteral("http://127.0.0.1:")), qPrintable(s));
        bool png = false;
        for (const HttpTestRequest& req : m_service.http()->requests())
            for (const HttpTestPart& p : req.parts)
                png = png || (p.name == QLatin1String("file") && p.fileName.endsWith(QStringLiteral(".png")));
        QVERIFY(png);
    }

    void aJobDestroyedWhileUploadingNeverCallsBack() {
        UploadResult r;
        // Allocated on the heap so that it can be deleted in the middle of the upload, while `r`
        // lives on to catch a late call.
        auto* job =
            new MsgShotImgUpload(QStringLiteral("msg-3"), QStringLiteral("<img src=\"%1\"/>").arg(m_png), &r);
        job->setFinishedCallback(&UploadResult::take);
        job->start();
        const int before = uploads();
        delete job;
        // The upload answers while its item still waits for its deferred deletion: events are
        // handled here without an event loop, which would run that deletion first.
        QElapsedTimer waited;
        waited.start();
        while (uploads() == before && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Proves that the request did reach the service. Without this, zero callbacks could simply
        // mean that nothing was sent.
        QCOMPARE(uploads(), before + 1);
        // Further rounds, each of at most 20 ms, let the answer travel back to the client side
        // before the callback count is checked.
        for (int i = 0; i < 25; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCOMPARE(r.calls, 0);
        // processEvents outside an event loop leaves deferred deletions pending, so they are
        // delivered here by hand, for all objects, before the test ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(tst_MsgShotImgUpload)
#include "tst_MsgShotImgUpload.moc"

// The file actions against the local demo service: an upload is served back by its url, and
// the uploaded file can be saved to the document centre; the upload is kept on disk.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "TransferTestEnv.h"
#include "api/ApiUrls.h"
#include "app/InstallSettings.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "transfer/ActFileDownload.h"
#include "transfer/ActFileUpload.h"
#include "transfer/ActSaveFileToDocumentCenter.h"

// Each step feeds the next: the url from the upload's answer drives the download, and its uuid
// drives the save.
class tst_DemoFileApi : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void uploadDownloadAndSave() {
        QVERIFY(m_dir.isValid());
        *mainThreadHolder() = QThread::currentThread();
        LocalDemoService service;
        QVERIFY(service.start(m_dir.path()));
        InstallSettings::setFilePath(service.settingsPath());
        setUseHttpsScheme(false);
        initApiUrls();
        setApiToken(service.tokenFor(service.people().first()));

        QByteArray data(5000, '\0');
        // The pattern repeats every 251 bytes, which divides no power of two, so a 1024-byte block
        // lost, doubled or swapped in transit changes the content. It also covers zero bytes and
        // values above 127.
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i % 251);
        const QString source = m_dir.filePath(QStringLiteral("计划.bin"));
        QVERIFY(transferWriteFile(source, data));
        ActFileUpload up;
        // The spy must exist before startAsync(), or a result could be missed.
        QSignalSpy uploaded(&up, &ActFileUpload::sigGetHttpResult);
        up.startAsync(source, nullptr, nullptr, nullptr, 1);
        QVERIFY(uploaded.wait(5000));
        const auto rsp = uploaded.at(0).at(0).value<ActFileUploadRsp>();
        QCOMPARE(rsp.error, 0);
        QCOMPARE(rsp.name, QStringLiteral("计划.bin"));
        QCOMPARE(rsp.size, qint64(data.size()));
        QCOMPARE(rsp.creatorId, service.people().first().uuid);
        // The file went to the service's folder, not into its memory or its log of requests.
        const QList<HttpTestRequest> logged =
            service.http()->requestsTo(QStringLiteral("/qtask/api/file.json"));
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged.first().body.isEmpty());
        // Counting matters: if the request had no part named "file", the checks inside the loop
        // would never run and the test would pass without them.
        int fileParts = 0;
        for (const HttpTestPart& part : logged.first().parts) {
            if (part.name == QLatin1String("file")) {
                ++fileParts;
                QVERIFY(part.data.isEmpty());
                // The service's folder is the one that holds its settings file; the upload must be
                // spooled below it.
                QVERIFY(part.spoolFile.startsWith(QFileInfo(service.settingsPath()).absolutePath()));
                QCOMPARE(part.spoolLength, qint64(data.size()));
            }
        }
        QCOMPARE(fileParts, 1);

        ActFileDownloadReq req;
        req.url = rsp.url;
        // A path other than the source's, so the comparison reads downloaded bytes and not the
        // file that was uploaded.
        req.savePath = m_dir.filePath(QStringLiteral("back/计划.bin"));
        ActFileDownload down(req);
        QSignalSpy downloaded(&down, &ActFileDownload::sigFiledownloadFinish);
        down.start();
        QVERIFY(downloaded.wait(5000));
        QVERIFY(downloaded.at(0).at(0).value<ActFileDownloadRsp>().isSucceed);
        QCOMPARE(transferReadFile(req.savePath), data);

        // Both callbacks append here. The second save starts after the first has reported, which
        // fixes the order: index 0 is the known file, index 1 the unknown one. The list is
        // declared before both actions and so outlives them.
        QList<QPair<bool, QString>> saves;
        ActSaveFileToDocumentCenter save;
        save.setReq(rsp.uuid, QString(), [&saves](bool ok, QString msg) { saves.append({ok, msg}); });
        save.start();
        QTRY_COMPARE_WITH_TIMEOUT(saves.size(), 1, 5000);
        QVERIFY(saves[0].first);
        ActSaveFileToDocumentCenter unknown;
        unknown.setReq(QStringLiteral("no-such"), QString(), [&saves](bool ok, QString msg) {
            saves.append({ok, msg});
        });
        unknown.start();
        QTRY_COMPARE_WITH_TIMEOUT(saves.size(), 2, 5000);
        // An unknown uuid must still reach the callback, with false; silence would run into the
        // timeout above.
        QVERIFY(!saves[1].first);
        setApiToken(QString());
    }
};

QTEST_GUILESS_MAIN(tst_DemoFileApi)
#include "tst_DemoFileApi.moc"

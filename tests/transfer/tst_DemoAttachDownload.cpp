// A task attachment of the local demo service downloads through the attachment download
// manager: the task names it, the service serves a small document of the announced size, and an
// unknown file fails without leaving anything behind.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "TransferTestEnv.h"
#include "app/Qv_PublicSignal.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoAttachFiles.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/transfer/FakeTransferRowPrompts.h"
#include "transfer/FileDownTransferManager.h"
#include "transfer/TaskFileTransfer.h"
#include "transfer/TaskFileTransferCellWidget.h"
#include "transfer/TaskFileTransferSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Ids, names, sizes and urls are taken from the service's own task answer, so a mismatch between
// what a task announces and what is served for it fails here.
class TestDemoAttachDownload : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The spy runs an event loop until the reply finishes or 5 s pass. An empty or non-JSON body
    // gives an empty object, so a failed request surfaces in the caller as an empty url.
    static QJsonObject getJson(const QString& url) {
        QNetworkAccessManager net;
        QNetworkReply* reply = net.get(QNetworkRequest(QUrl(url)));
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(5000);
        const QJsonObject o = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        return o;
    }

private slots:
    void taskAttachmentDownloads() {
        QVERIFY(m_dir.isValid());
        *mainThreadHolder() = QThread::currentThread();
        LocalDemoService service;
        QVERIFY(service.start(m_dir.path()));
        InstallSettings::setFilePath(service.settingsPath());
        setUseHttpsScheme(false);
        initApiUrls();
        // The creator of the second demo task, which carries a file.
        const DemoPerson& lina = service.people().at(1);
        const QString token = service.tokenFor(lina);
        setApiToken(token);

        const QJsonObject task =
            getJson(service.http()->baseUrl() + "/qtask/api/task/detail/t-0002.json?token=" + token)
                .value("task")
                .toObject();
        // A missing key or an empty array yields empty values all the way down instead of a crash;
        // the url check below then stops the test.
        const QJsonObject file = task.value("rel").toObject().value("attach_file").toArray().at(0).toObject();
        const QString name = file.value("name").toString();
        const QString url = file.value("url").toString();
        QVERIFY2(url.startsWith(service.http()->baseUrl()), qPrintable(url));
        QVERIFY(name.endsWith(QStringLiteral(".docx")));

        // The manager takes neither the hub nor the prompts as an argument. Both are made before
        // it and, as locals are destroyed in reverse order, both outlive it.
        Qv_PublicSignal hub;
        FakeTransferRowPrompts prompts;
        QStringList written;
        connect(&hub, &Qv_PublicSignal::sigAttachFileDownFinish, this,
                [&written](QString, QString, QString, QString real, int) { written << real; });
        FileDownTransferManager manager;
        const QString folder = m_dir.filePath(QStringLiteral("downloads"));
        emit hub.sigAttachFileOperate(file.value("uuid").toString(), url, folder + "/" + name, name,
                                      qulonglong(file.value("size").toDouble()), 1, FILE_DOWN_FROM_WORK_PAGE);
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), 1, 5000);
        // Nothing holds this name in the downloads folder yet, so the real path equals the
        // requested one, with no "(1)" added.
        QCOMPARE(written.first(), folder + "/" + name);
        const QByteArray bytes = transferReadFile(written.first());
        QCOMPARE(qint64(bytes.size()), qint64(file.value("size").toDouble()));
        QCOMPARE(bytes, DemoAttachFiles::document(name));
        // A word-processing package: an archive whose main part holds the task's name.
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        // Entry names stand uncompressed in an archive. The task's name, searched for next in the
        // raw bytes, is found only if its part is stored without compression.
        QVERIFY(bytes.contains("word/document.xml"));
        QVERIFY(bytes.contains(task.value("name").toString().toUtf8()));
        QCOMPARE(transferListing(folder), QStringList{name});

        // A file the service does not have.
        emit hub.sigAttachFileOperate(
            QStringLiteral("f-none"), DemoAttachFiles::url(service.http()->baseUrl(), "f-none", "x.docx"),
            folder + "/x.docx", QStringLiteral("x.docx"), 100, 1, FILE_DOWN_FROM_WORK_PAGE);
        // Waiting for the failure comes first: checked straight after the emit, the two checks
        // below would pass before the service had even answered.
        QTRY_COMPARE_WITH_TIMEOUT(prompts.failures.size(), 1, 5000);
        QCOMPARE(written.size(), 1);
        QCOMPARE(transferListing(folder), QStringList{name});
        // The token is set through a free function and would outlast the local service it belongs
        // to.
        setApiToken(QString());
    }
};

QTEST_MAIN(TestDemoAttachDownload)
#include "tst_DemoAttachDownload.moc"

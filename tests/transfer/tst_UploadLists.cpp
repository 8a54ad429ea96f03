// The two upload windows against the loopback server standing in for the upload endpoint: what
// each accepts, refuses and says, the rows' states, and what the windows hand back and announce.

#include "TransferTestEnv.h"
#include "tests/support/http/HttpTestServer.h"

#include "tests/support/FakeUploadListPrompts.h"
#include "transfer/AttachmentOpener.h"
#include "transfer/UploadAttachmentCell.h"
#include "transfer/UploadAttachmentWidget.h"
#include "transfer/documentFileUploadCell.h"
#include "transfer/documentFileUploadManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// The folder line shows `folder`, its middle left out where the line is too narrow for it, and
// tells the whole of it on hover.
bool showsUploadFolder(const QLineEdit* line, const QString& folder) {
    const QStringList parts = line->text().split(QChar(0x2026));
    return line->toolTip() == folder && parts.size() <= 2 && folder.startsWith(parts.first()) &&
           folder.endsWith(parts.last()) && parts.first().size() + parts.last().size() > 0;
}

const char* const kStored = "/qtask/api/file.json";
const char* const kTemp = "/qtask/api/file/temp.json";
const char* const kDocs = "/qtask/api/pan/upload.json";
const char* const kReply =
    "{\"result\":0,\"file\":{\"uuid\":\"f-%1\",\"url\":\"http://files/f-%1\",\"time\":1700000000000}}";

// Notes the attachments opened as "url|id|module".
class NotingOpener : public AttachmentOpener {
public:
    QStringList opened;
    void openAttachment(const QString& url, const QString& fileId, const QString&, qint64,
                        int module) override {
        opened << url + '|' + fileId + '|' + QString::number(module);
    }
};

} // namespace

class tst_UploadLists : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_replies = 0;

    QString file(const QString& name, qint64 size) {
        const QString path = m_dir->filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // Sparse, so large sizes cost nothing.
        f.resize(size);
        return path;
    }
    void answerUploads(const char* path) {
        m_server.respond(QLatin1String(path), [this](const HttpTestRequest&) {
            ++m_replies;
            return HttpTestReply::json(QByteArray(kReply).replace("%1", QByteArray::number(m_replies)));
        });
    }
    void stallUploads(const char* path) {
        HttpTestReply stall;
        stall.stallAfter = 0;
        m_server.script(QLatin1String(path), stall);
    }
    void failUploads(const char* path) {
        m_server.script(QLatin1String(path), HttpTestReply::json("{\"result\":1,\"msg\":\"no\"}"));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        transferPointClientAt(m_settings.path(), m_server.hostAndPort());
        setApiToken(QStringLiteral("tok"));
    }
    void init() {
        m_server.clear();
        m_replies = 0;
        m_dir = std::make_unique<QTemporaryDir>();
    }

    void rowSizeTexts_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << "a.txt (1023B)";
        QTest::newRow("1024") << qint64(1024) << "a.txt (1K)";
        QTest::newRow("2560") << qint64(2560) << "a.txt (2K)";
        QTest::newRow("1 MiB") << qint64(1048576) << "a.txt (1M)";
        QTest::newRow("3 GiB") << qint64(3) * 1073741824 << "a.txt (3G)";
    }
    void rowSizeTexts() {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(UploadAttachmentCell::sizeText(QStringLiteral("a.txt"), size), text);
    }

    void titlesAndHintsByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        QTest::newRow("normal") << 0 << "添加普通附件"
                                << "温馨提示：您可以发送50M以内的附件";
        QTest::newRow("large") << 1 << "添加超大附件"
                               << "温馨提示：您可以发送1G以内的超大附件";
        QTest::newRow("generic") << 2 << "添加附件"
                                 << "";
        QTest::newRow("other") << 7 << "添加附件"
                               << "";
    }
    void titlesAndHintsByMode() {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        UploadAttachConfig c;
        c.mode = mode;
        UploadAttachmentWidget w(c, nullptr);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("m_pFilePromptLabel"))->text(), hint);
    }

    void largeModeUploadsToTheTemporaryEndpoint() {
        answerUploads(kTemp);
        FakeUploadListPrompts a;
        UploadAttachConfig c;
        c.mode = 1;
        c.uploadNow = true;
        UploadAttachmentWidget w(c, nullptr);
        QSignalSpy done(&w, &UploadAttachmentWidget::allUploadFinished);
        w.addLargeFiles({file(QStringLiteral("big.bin"), 10)});
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(m_server.requestsTo(QLatin1String(kTemp)).size(), 1);
        w.close();
        QList<AttachItemInfo> out;
        w.getAttachList(out);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out.first().id, QStringLiteral("f-1"));
        QVERIFY(out.first().time.isValid());
    }

    void chooseFilesRespectsCountAndDuplicates() {
        stallUploads(kStored);
        FakeUploadListPrompts a;
        UploadAttachmentWidget w(QStringLiteral("k"), FileFilterAll, 3, true, nullptr);
        const QString one = file(QStringLiteral("1.txt"), 5);
        const QString two = file(QStringLiteral("2.txt"), 5);
        a.chosen = QStringList{one};
        w.on_openFileButton_clicked();
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text(), QString());
        a.chosen = QStringList{one, two};
        w.on_openFileButton_clicked();
        // The same path is skipped without a word; the folder line shows the batch's folder.
        QCOMPARE(w.rows().size(), 2);
        const QLineEdit* line = w.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
        QVERIFY2(showsUploadFolder(line, m_dir->path()), qPrintable(line->text()));
        QVERIFY(a.notices.isEmpty());
        a.chosen = QStringList{file(QStringLiteral("3.txt"), 5), file(QStringLiteral("4.txt"), 5)};
        w.on_openFileButton_clicked();
        QCOMPARE(a.notices, QStringList{"提示|附件个数限制：3个"});
        QCOMPARE(w.rows().size(), 2);
        a.yes = true;
        w.close();
    }

    void uploadAtOnceBounds() {
        // Nothing listens: uploads fail fast, acceptance is what counts here.
        QTcpServer dead;
        dead.listen(QHostAddress::LocalHost);
        const quint16 port = dead.serverPort();
        dead.close();
        QTemporaryDir settings;
        transferPointClientAt(settings.path(), QStringLiteral("127.0.0.1:%1").arg(port));
        FakeUploadListPrompts a;
        UploadAttachmentWidget w(QStringLiteral("k"), FileFilterAll, 0, true, nullptr);
        w.addLargeFiles({file(QStringLiteral("exact.bin"), 1073741824),
                         file(QStringLiteral("over.bin"), 1073741824 + 1),
                         file(QStringLiteral("empty.bin"), 0), file(QStringLiteral("small.bin"), 3)});
        QCOMPARE(a.notices,
                 QStringList{"文件过大或为空|2个文件添加失败！目前暂时不提供空文件和1G以上大文件的提交。"});
        QCOMPARE(w.rows().size(), 2);
        transferPointClientAt(m_settings.path(), m_server.hostAndPort());
        QTRY_VERIFY(!w.isUploading());
        w.close();
    }

    void listOnlyBounds_data() {
        QTest::addColumn<QList<qint64>>("listed");
        QTest::addColumn<QList<qint64>>("chosen");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("notices");
        const qint64 mib = 1048576;
        // The bound written out, not taken from the code: 52 428 800 bytes.
        QTest::newRow("exactly 52428800 bytes fit")
            << QList<qint64>{} << QList<qint64>{52428800} << 1 << QStringList{};
        QTest::newRow("52428801 bytes do not")
            << QList<qint64>{} << QList<qint64>{52428801} << 0
            << QStringList{"文件过大或为空|1个文件添加失败！目前暂时不提供空文件和50M以上大文件的提交。"};
        QTest::newRow("an empty file stops the batch")
            << QList<qint64>{} << QList<qint64>{10, 0, 20} << 0
            << QStringList{"文件过大或为空|1个文件添加失败！目前暂时不提供空文件和50M以上大文件的提交。"};
        QTest::newRow("over 50 MiB stops the batch")
            << QList<qint64>{} << QList<qint64>{50 * mib + 1, 5} << 0
            << QStringList{"文件过大或为空|1个文件添加失败！目前暂时不提供空文件和50M以上大文件的提交。"};
        QTest::newRow("exactly 50 MiB listed, then nothing fits")
            << QList<qint64>{50 * mib} << QList<qint64>{1} << 1
            << QStringList{"提示|上传文件总大小不能超过50M"};
        QTest::newRow("a smaller one still fits")
            << QList<qint64>{30 * mib} << QList<qint64>{25 * mib, 10 * mib} << 2
            << QStringList{"提示|上传文件总大小不能超过50M"};
        QTest::newRow("all fit") << QList<qint64>{} << QList<qint64>{10, 20} << 2 << QStringList{};
    }
    void listOnlyBounds() {
        QFETCH(QList<qint64>, listed);
        QFETCH(QList<qint64>, chosen);
        QFETCH(int, rows);
        QFETCH(QStringList, notices);
        FakeUploadListPrompts a;
        UploadAttachmentWidget w(QStringLiteral("k"), FileFilterAll, 0, false, nullptr);
        QStringList files;
        for (int i = 0; i < listed.size(); ++i)
            files << file(QStringLiteral("listed%1").arg(i), listed.at(i));
        w.addNormalFiles(files);
        a.notices.clear();
        files.clear();
        for (int i = 0; i < chosen.size(); ++i)
            files << file(QStringLiteral("chosen%1").arg(i), chosen.at(i));
        w.addNormalFiles(files);
        QCOMPARE(w.rows().size(), rows);
        QCOMPARE(a.notices, notices);
        // Listed rows are never uploaded and all of them are handed back.
        w.close();
        QCOMPARE(w.getAttachList().size(), rows);
        QCOMPARE(m_server.requestCount(), 0);
    }

    void failedRowMovesAndRetries() {
        failUploads(kStored);
        FakeUploadListPrompts a;
        UploadAttachmentWidget w(QStringLiteral("k"), FileFilterAll, 0, true, nullptr);
        QSignalSpy done(&w, &UploadAttachmentWidget::allUploadFinished);
        w.addLargeFiles({file(QStringLiteral("f.txt"), 5)});
        UploadAttachmentCell* row = w.rows().first();
        QTRY_VERIFY(w.isInFailedSection(row));
        QVERIFY(row->deleteButton()->isHidden());
        QVERIFY(!row->retryButton()->isHidden());
        QCOMPARE(done.count(), 0);
        answerUploads(kStored);
        row->retryButton()->click();
        QVERIFY(!w.isInFailedSection(row));
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("label_upLoadFailed"))->isHidden());
        QTRY_COMPARE(done.count(), 1);
        w.close();
        QCOMPARE(w.getAttachList().size(), 1);
    }

    void handedBackListInUploadAtOnceMode() {
        answerUploads(kStored);
        FakeUploadListPrompts a;
        AttachItemInfo kept;
        kept.id = QStringLiteral("old");
        kept.name = QStringLiteral("old.txt");
        AttachItemInfo noId;
        noId.name = QStringLiteral("noid.txt");
        UploadAttachmentWidget w({kept, noId}, QStringLiteral("k"), FileFilterAll, 0, true, nullptr);
        QSignalSpy closed(&w, &UploadAttachmentWidget::closeWidget);
        w.addLargeFiles({file(QStringLiteral("new.txt"), 5)});
        QTRY_VERIFY(!w.isUploading());
        w.close();
        QCOMPARE(closed.count(), 1);
        QStringList ids;
        for (const AttachItemInfo& i : w.getAttachList())
            ids << i.id;
        QCOMPARE(ids, (QStringList{"old", "f-1"}));
    }

    void closingWhileUploadingAsks() {
        stallUploads(kStored);
        FakeUploadListPrompts a;
        UploadAttachmentWidget w(QStringLiteral("k"), FileFilterAll, 0, true, nullptr);
        w.show();
        QSignalSpy closed(&w, &UploadAttachmentWidget::closeWidget);
        w.addLargeFiles({file(QStringLiteral("s.txt"), 5)});
        a.yes = false;
        QVERIFY(!w.close());
        QCOMPARE(closed.count(), 0);
        QVERIFY(w.isUploading());
        a.yes = true;
        QVERIFY(w.close());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(a.questions.count(QStringLiteral("关闭提示|现在还有文件上传中，确认关闭?")), 2);
    }

    void deletingARow() {
        FakeUploadListPrompts a;
        UploadAttachmentWidget w(QStringLiteral("k"), FileFilterAll, 0, false, nullptr);
        w.addNormalFiles({file(QStringLiteral("d.txt"), 5), file(QStringLiteral("e.txt"), 5)});
        a.twoButtonAnswer = 2;
        w.rows().first()->deleteButton()->click();
        QCOMPARE(w.rows().size(), 2);
        // A box closed without a choice counts as "删除".
        a.twoButtonAnswer = 1;
        w.rows().first()->deleteButton()->click();
        QCOMPARE(w.rows().size(), 1);
        QCOMPARE(a.questions.last(), QStringLiteral("提示|即将删除所选附件。"));
    }

    void clickingARowOpensItsFile() {
        FakeUploadListPrompts a;
        AttachItemInfo remote;
        remote.id = QStringLiteral("r1");
        remote.path = QStringLiteral("http://files/r1");
        NotingOpener opener;
        UploadAttachmentWidget w({remote}, QStringLiteral("k"), FileFilterAll, 0, false, &opener);
        const QString local = file(QStringLiteral("here.txt"), 5);
        w.addNormalFiles({local});
        w.rows().at(0)->fileNameLabel()->click();
        QCOMPARE(opener.opened, QStringList{"http://files/r1|r1|1"});
        w.rows().at(1)->fileNameLabel()->click();
        QCOMPARE(a.opened, QList<QUrl>{QUrl::fromLocalFile(local)});
        QFile::remove(local);
        w.rows().at(1)->fileNameLabel()->click();
        QCOMPARE(a.notices, QStringList{"提示|文件不存在"});
    }

    // The document centre's list.

    void docSizeTexts_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << qint64(1023) << "1023B";
        QTest::newRow("1536") << qint64(1536) << "1KB";
        QTest::newRow("1 MiB") << qint64(1048576) << "1MB";
        QTest::newRow("2 GiB") << qint64(2) * 1073741824 << "2GB";
        QTest::newRow("1 TiB") << qint64(1099511627776LL) << "";
    }
    void docSizeTexts() {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(documentFileUploadManager::formatFileSize(size), text);
    }

    void docIcons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::newRow("XLSX") << "a.XLSX"
                              << ":/public/commonfiletypeico.png";
        QTest::newRow("xls") << "a.xls"
                             << ":/public/exceltypeico.png";
        QTest::newRow("JPG") << "a.JPG"
                             << ":/public/imgtypeico.png";
        QTest::newRow("none") << "README"
                              << ":/public/commonfiletypeico.png";
        QTest::newRow("bz2") << "a.tar.bz2"
                             << ":/public/compressedfiletypeico.png";
    }
    void docIcons() {
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QCOMPARE(documentFileUploadManager::typeIcon(name), icon);
    }

    void docBatchesAndTitle() {
        stallUploads(kDocs);
        FakeUploadListPrompts a;
        documentFileUploadManager w;
        const QString url = QStringLiteral("qtask/api/pan/upload.json?folder_id=1");
        w.uploadFiles({file(QStringLiteral("a.txt"), 5), file(QStringLiteral("empty"), 0),
                       file(QStringLiteral("b.txt"), 5)},
                      url);
        QCOMPARE(a.notices,
                 QStringList{"文件过大或为空|1个文件添加失败！目前暂时不提供空文件和40M以上大文件的提交。"});
        QCOMPARE(w.titleText(), QStringLiteral("正在上传2项内容"));
        QVERIFY(w.allCancelButton()->isEnabled());
        const QString same = file(QStringLiteral("c.txt"), 5);
        w.uploadFiles({same}, url);
        QCOMPARE(w.titleText(), QStringLiteral("正在上传3项内容"));
        w.uploadFiles({file(QStringLiteral("huge"), 41943040 + 1)}, url);
        QCOMPARE(w.titleText(), QStringLiteral("正在上传3项内容"));
        QVERIFY(w.allCancelButton()->isEnabled());
        w.uploadFiles({same}, url);
        QCOMPARE(w.rows().size(), 4);
        QVERIFY(m_server.waitForRequests(4));
        QCOMPARE(m_server.requests().first().path, QLatin1String(kDocs));
        QVERIFY(m_server.requests().first().rawQuery.contains("folder_id=1&plat="));
        a.yes = true;
        QSignalSpy finished(&w, &documentFileUploadManager::allUploadFinished);
        w.close();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
    }

    void docCancellingTheLastRunningRowWithFinishedOnes() {
        answerUploads(kDocs);
        FakeUploadListPrompts a;
        documentFileUploadManager w;
        QSignalSpy finished(&w, &documentFileUploadManager::allUploadFinished);
        w.uploadFiles({file(QStringLiteral("a.txt"), 5)}, QStringLiteral("qtask/api/pan/upload.json?x=1"));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), true);
        documentFileUploadCell* done = w.rows().first();
        QVERIFY(!done->successLabel()->isHidden());
        QCOMPARE(done->fileId(), QStringLiteral("f-1"));
        QCOMPARE(done->sizeText(), QStringLiteral("5B"));
        stallUploads(kDocs);
        w.uploadFiles({file(QStringLiteral("b.txt"), 5)}, QStringLiteral("qtask/api/pan/upload.json?x=1"));
        finished.clear();
        w.rows().last()->cancelButton()->click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(w.rows().size(), 1);
        QCOMPARE(w.titleText(), QStringLiteral("上传附件"));
    }

    void docCancelAllRemovesEverything() {
        answerUploads(kDocs);
        FakeUploadListPrompts a;
        documentFileUploadManager w;
        QSignalSpy finished(&w, &documentFileUploadManager::allUploadFinished);
        w.uploadFiles({file(QStringLiteral("a.txt"), 5)}, QStringLiteral("qtask/api/pan/upload.json?x=1"));
        QTRY_COMPARE(finished.count(), 1);
        stallUploads(kDocs);
        w.uploadFiles({file(QStringLiteral("b.txt"), 5)}, QStringLiteral("qtask/api/pan/upload.json?x=1"));
        finished.clear();
        a.yes = false;
        w.on_AllCancelBtn_clicked();
        QCOMPARE(w.rows().size(), 2);
        a.yes = true;
        w.on_AllCancelBtn_clicked();
        QTRY_COMPARE(w.rows().size(), 0);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        QMap<QString, QString> uploaded;
        w.getUploadedFiles(uploaded);
        QCOMPARE(uploaded.keys(), QStringList{"f-1"});
        QCOMPARE(a.questions.last(), QStringLiteral("关闭提示|确认取消全部正在上传的文件?"));
    }

    void docClosingWithNothingRunningSaysNothing() {
        FakeUploadListPrompts a;
        documentFileUploadManager w;
        QSignalSpy finished(&w, &documentFileUploadManager::allUploadFinished);
        QSignalSpy closed(&w, &documentFileUploadManager::closeWidget);
        w.close();
        QCOMPARE(finished.count(), 0);
        QCOMPARE(closed.count(), 1);
        QVERIFY(a.questions.isEmpty());
    }

    void docBoundIsFortyMiB() {
        FakeUploadListPrompts a;
        documentFileUploadManager w;
        stallUploads(kDocs);
        w.uploadFiles({file(QStringLiteral("exact"), 41943040)},
                      QStringLiteral("qtask/api/pan/upload.json?x=1"));
        QCOMPARE(w.rows().size(), 1);
        QVERIFY(a.notices.isEmpty());
        a.yes = true;
        w.close();
    }
};

QTEST_MAIN(tst_UploadLists)
#include "tst_UploadLists.moc"

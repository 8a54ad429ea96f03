// Pictures of the transfer panel with an offline upload under way, and of both upload windows
// with rows in their states, into build/screenshots/transfer/. The uploads go to a loopback
// server that never answers, so the rows stay as they are drawn.

#include "TransferTestEnv.h"
#include "tests/support/FakeUploadListPrompts.h"
#include "tests/support/LookCheck.h"
#include "tests/support/http/HttpTestServer.h"

#include "transfer/FileTransferCellWidget.h"
#include "transfer/FileTransferManagerWidget.h"
#include "transfer/UploadAttachmentCell.h"
#include "transfer/UploadAttachmentWidget.h"
#include "transfer/documentFileUploadCell.h"
#include "transfer/documentFileUploadManager.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool shoot(QWidget& w, const QString& name) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    QTest::qWait(200);
    const QImage shot = w.grab().toImage();
    int drawn = 0;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            drawn += shot.pixelColor(x, y).lightness() < 200;
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/transfer");
    QDir().mkpath(dir);
    if (!shot.save(dir + QLatin1Char('/') + name) || drawn <= 60)
        return false;
    return lookcheck::looksFinished(&w, QString(name));
}

} // namespace

class tst_TransferScreenshots : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;

    QString file(const QString& name, qint64 size, const QString& folder = QString()) {
        QDir().mkpath(m_dir.filePath(folder));
        const QString path = m_dir.filePath(folder.isEmpty() ? name : folder + QLatin1Char('/') + name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.resize(size);
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        transferPointClientAt(m_dir.path(), m_server.hostAndPort());
        HttpTestReply stall;
        stall.stallAfter = 0;
        for (const char* path :
             {"/qtask/api/file.json", "/qtask/api/file/temp.json", "/qtask/api/pan/upload.json"})
            m_server.script(QLatin1String(path), stall);
    }

    void panelWithAnUpload() {
        FileTransferManagerWidget panel;
        FileTransferCellInfo upload;
        upload.kind = OfflineSend;
        upload.fileName = QStringLiteral("项目计划书.docx");
        upload.totalSizeText = QStringLiteral("2.40MB");
        upload.peerName = QStringLiteral("项目组");
        upload.timeText = QStringLiteral("10:24");
        FileTransferCellWidget* row = panel.addTransferCell(upload);
        row->setProgress(4100);
        row->setProgressText(QStringLiteral("1.00MB"));
        panel.resize(300, 420);
        QVERIFY(shoot(panel, QStringLiteral("panel-upload.png")));
    }

    // The files' folder is shown in the window whatever its length: the machine's temporary
    // folder, or one far longer than the field.
    void attachmentList_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("temporary folder") << QString();
        QTest::newRow("long folder") << QStringLiteral("一个很长的文件夹名字/") +
                                            QStringLiteral("a-folder-name-longer-than-the-field").repeated(4);
    }
    void attachmentList() {
        QFETCH(QString, folder);
        UploadAttachConfig c;
        c.mode = 1;
        c.uploadNow = true;
        AttachItemInfo kept;
        kept.id = QStringLiteral("f-1");
        kept.name = QStringLiteral("需求文档.pdf");
        kept.fileSize = 845000;
        c.attachList << kept;
        UploadAttachmentWidget w(c, nullptr);
        w.addLargeFiles({file(QStringLiteral("界面设计稿.psd"), 48 * 1024 * 1024, folder),
                         file(QStringLiteral("演示视频.mp4"), 300 * 1024 * 1024, folder)});
        // The uploads get part way before the picture; the server never answers them.
        QTest::qWait(400);
        QVERIFY(shoot(w, folder.isEmpty() ? QStringLiteral("attachment-list.png")
                                          : QStringLiteral("attachment-list-long-folder.png")));
        FakeUploadListPrompts closing; // yes to the question of the uploads still running
        w.close();
    }

    void documentCentreList() {
        documentFileUploadManager w;
        w.uploadFiles({file(QStringLiteral("年度总结.pptx"), 6 * 1024 * 1024),
                       file(QStringLiteral("报销单.xls"), 90 * 1024),
                       file(QStringLiteral("合同扫描件.pdf"), 3 * 1024 * 1024)},
                      QStringLiteral("qtask/api/pan/upload.json?folder_id=root"));
        w.rows().at(0)->setProgress(55);
        w.rows().at(1)->setProgress(90);
        QVERIFY(shoot(w, QStringLiteral("document-centre-list.png")));
        FakeUploadListPrompts closing; // yes to the question of the uploads still running
        w.close();
    }
};

QTEST_MAIN(tst_TransferScreenshots)
#include "tst_TransferScreenshots.moc"

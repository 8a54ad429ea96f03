// The download window with rows in each state, drawn under a real X server and written to
// build/screenshots/chatview/.
#include <QtTest>

#include "transfer/TaskFileTransferCellWidget.h"
#include "transfer/TaskFileTransferManagerWidget.h"

#include <QDir>

// Builds the window with one row per state, grabs it and checks a sample of its pixels, so an
// empty or unpainted window fails before a picture is saved.
class TestTaskDownloadScreenshot : public QObject {
    Q_OBJECT

private slots:
    void downloadWindow() {
        TaskFileTransferManagerWidget window;
        const struct {
            const char* name;
            const char* size;
            int state;
        } rows[] = {{"需求说明书.docx", "24.00KB", Failed},
                    {"季度预算.xlsx", "1.20MB", Deleted},
                    {"官网改版方案（终稿）.pdf", "3.50MB", Finished},
                    {"年度预算编制.docx", "2.00MB", Downloading}};
        // Each added row goes to the top of the list, so the picture reads from the Downloading
        // row down to the Failed one.
        for (const auto& r : rows) {
            TaskFileTransferCellInfo info;
            info.fileName = QString::fromUtf8(r.name);
            info.totalSizeText = QString::fromUtf8(r.size);
            info.peerName = QStringLiteral("任务");
            info.timeText = QStringLiteral("09:41");
            TaskFileTransferCellWidget* row = window.addTransferCell(info);
            row->setState(r.state);
            if (r.state == Finished)
                row->setDoneText(info.totalSizeText);
            if (r.state == Downloading) {
                // The bar counts to 10000, so 6200 is 62%, which agrees with 1.24MB of 2.00MB.
                row->setProgress(6200);
                row->setProgressText(QStringLiteral("1.24MB"), info.totalSizeText);
            }
        }
        window.resize(460, 540);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200);
        const QImage shot = window.grab().toImage();
        QVERIFY(!shot.isNull());
        // The list's grey background shows, and something is drawn on it.
        int grey = 0;
        int drawn = 0;
        // Every third pixel in both directions is enough: at one pixel per unit, 460 by 540 gives
        // 154 * 180 = 27720 samples, against limits of 1000 and 200.
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3) {
                const QColor c = shot.pixelColor(x, y);
                grey += c == QColor(0xF8, 0xF8, 0xF8);
                // The background's lightness is 248, so only clearly darker pixels such as text
                // count as drawn.
                drawn += c.lightness() < 200;
            }
        QVERIFY2(grey > 1000, "the list background is missing");
        QVERIFY2(drawn > 200, "the rows drew next to nothing");
        const QString dirPath = QStringLiteral(QV_BUILD_DIR "/screenshots/chatview");
        QVERIFY(QDir().mkpath(dirPath));
        QVERIFY(shot.save(dirPath + "/download-window.png"));
    }
};

QTEST_MAIN(TestTaskDownloadScreenshot)
#include "tst_TaskDownloadScreenshot.moc"

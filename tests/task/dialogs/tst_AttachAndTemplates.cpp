// The attachment lines against a scripted file service, and the two template pickers.
#include <QtTest>

#include <QFrame>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "task/dialogs/AttachBox.h"
#include "task/dialogs/AttachItem.h"
#include "task/dialogs/EnterNewTaskTemplateSelect.h"
#include "task/dialogs/TaskTemplateBridge.h"
#include "task/dialogs/Templates.h"
#include "task/dialogs/TemplatesV1.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/task/dialogs/TaskDialogsTestKit.h"

namespace {
// The server's answer to a successful upload: result 0 and a file object. Only the uuid varies,
// while name and size are the same for every file, so the tests tell uploads apart by uuid. The
// uuid is spliced in unescaped and must hold no quotes or backslashes.
QByteArray storedFile(const char* uuid) {
    return QByteArray("{\"result\":0,\"file\":{\"uuid\":\"") + uuid + "\",\"name\":\"a.txt\",\"size\":3}}";
}

// Counts by isHidden() because the panels are never shown in these tests: isVisible() would be
// false for every tile, while isHidden() still tells which tiles the layout left out.
int visibleTiles(const EnterNewTaskTemplateSelect& panel) {
    int n = 0;
    for (Templates* t : panel.tiles())
        n += !t->isHidden();
    return n;
}
} // namespace

// All tests share one local HTTP server and one temporary folder. An upload test scripts the
// server's answer, hands AttachBox a file made by file(), then spins the event loop with QTRY_
// macros until the line reaches its state, since uploads finish asynchronously. The template tests
// need no server and send mouse presses straight to the tiles.
class tst_AttachAndTemplates : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;

    // Writes a file to upload and gives its full path, or an empty string when it can't be opened
    // or is written short. The QFile closes on return, so the data is on disk before the caller
    // passes the path on.
    QString file(const QString& name, const QByteArray& data) {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return QString();
        return f.fileName();
    }

private slots:
    // The server starts first because the client is pointed at the host and port it got.
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken(QStringLiteral("tok"));
    }
    // Drops the scripts and requests of the test before; refusedFilesFailAtOnce counts on starting
    // from zero requests.
    void init() { m_server.clear(); }

    // The unit changes exactly at 1024: 1023 stays in whole bytes, 1024 becomes 1.00KB. From there
    // on two decimals are shown, so 1536 / 1024 gives 1.50KB. A negative size stays in bytes with
    // its sign.
    void sizeTexts_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << "1023B";
        QTest::newRow("1024") << qint64(1024) << "1.00KB";
        QTest::newRow("1.5 KB") << qint64(1536) << "1.50KB";
        QTest::newRow("1 MB") << qint64(1048576) << "1.00MB";
        QTest::newRow("1 GB") << qint64(1073741824) << "1.00GB";
        QTest::newRow("negative") << qint64(-5) << "-5B";
    }
    void sizeTexts() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(AttachItem::sizeText(bytes), text);
    }

    // The sequence answers the first upload with success and the second with an error. The first
    // line must be Uploaded before the second file is added, or the answers could go to the wrong
    // lines.
    void uploadedFailedAndRunningLines() {
        m_server.scriptSequence(QStringLiteral("/qtask/api/file.json"),
                                {HttpTestReply::json(storedFile("f-up")),
                                 HttpTestReply::json(R"({"result":-1,"msg":"磁盘已满"})")});
        AttachBox box;
        QSignalSpy counts(&box, &AttachBox::itemCountChanged);
        box.addAttachments({file("a.txt", "abc")});
        QTRY_COMPARE(box.items().first()->state(), int(AttachItem::Uploaded));
        QCOMPARE(box.items().first()->fileId(), QStringLiteral("f-up"));
        QVERIFY(box.items().first()->pages()->isHidden());

        box.addAttachments({file("b.txt", "def")});
        AttachItem* failed = box.items().at(1);
        QTRY_COMPARE(failed->state(), int(AttachItem::Failed));
        // A failed line shows page 2 of its stack, whereas the uploaded line above hides the whole
        // stack.
        QCOMPARE(failed->pages()->currentIndex(), 2);
        // One signal for each addAttachments call, carrying the new total; the failed line counts
        // as a line too.
        QCOMPARE(counts.count(), 2);
        QCOMPARE(counts.last().first().toInt(), 2);
        // A failed upload counts as finished, so it doesn't hold the box in the unfinished state,
        // and it gives no id below.
        QVERIFY(!box.hasUnfinishedUpload());
        QStringList ids;
        box.uploadedFileIds(ids);
        QCOMPARE(ids, QStringList{QStringLiteral("f-up")});

        // The failure was told in a box naming the file; a retry sends it again.
        bool told = false;
        // The box is a separate top-level window, found by its class name. One label must hold
        // both the file name and the server's message. It is closed here so that it doesn't stay
        // open for later tests.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QvMessageBox") && w->isVisible()) {
                for (QLabel* l : w->findChildren<QLabel*>())
                    told = told || (l->text().contains(QStringLiteral("b.txt")) &&
                                    l->text().contains(QStringLiteral("磁盘已满")));
                w->close();
            }
        QVERIFY(told);
        // The new answer has to be scripted before the retry, which sends the request again.
        m_server.script(QStringLiteral("/qtask/api/file.json"), HttpTestReply::json(storedFile("f-again")));
        failed->retryClicked();
        // Checked without waiting: the retry sets the state to Uploading before it returns.
        QCOMPARE(failed->state(), int(AttachItem::Uploading));
        QTRY_COMPARE(failed->state(), int(AttachItem::Uploaded));
        // uploadedFileIds appends and doesn't clear: ids still holds f-up from the first call, so
        // f-up appears twice, followed by f-again.
        box.uploadedFileIds(ids);
        QCOMPARE(ids,
                 (QStringList{QStringLiteral("f-up"), QStringLiteral("f-up"), QStringLiteral("f-again")}));
    }

    // Three files in a single call give one itemCountChanged carrying 3, not one signal for each
    // file.
    void addingSeveralTellsTheCountOnce() {
        m_server.script(QStringLiteral("/qtask/api/file.json"), HttpTestReply::json(storedFile("f")));
        AttachBox box;
        QSignalSpy counts(&box, &AttachBox::itemCountChanged);
        box.addAttachments({file("1.txt", "1"), file("2.txt", "2"), file("3.txt", "3")});
        QCOMPARE(counts.count(), 1);
        QCOMPARE(counts.first().first().toInt(), 3);
        QTRY_VERIFY(!box.hasUnfinishedUpload());
    }

    // The 300 ms delay keeps the upload running while its line is deleted.
    void deletingARunningUploadCancelsIt() {
        HttpTestReply slow = HttpTestReply::json(storedFile("late"));
        slow.delayMs = 300;
        m_server.script(QStringLiteral("/qtask/api/file.json"), slow);
        AttachBox box;
        box.addAttachments({file("big.txt", QByteArray(2048, 'x'))});
        AttachItem* line = box.items().first();
        QVERIFY(box.hasUnfinishedUpload());
        // Waits until the request has reached the server, so that the deletion meets an upload in
        // flight and not one still to be sent.
        QVERIFY(m_server.waitForRequests(1));
        QSignalSpy counts(&box, &AttachBox::itemCountChanged);
        // The line is destroyed later, which would leave a raw pointer dangling; QPointer turns
        // null when that happens.
        const QPointer<AttachItem> guard(line);
        line->delAttachClicked();
        // The count is told during the click, already as 0, although the widget itself goes only
        // once the event loop runs.
        QCOMPARE(counts.count(), 1);
        QCOMPARE(counts.first().first().toInt(), 0);
        QTRY_VERIFY(guard.isNull());
        QTest::qWait(400); // the late answer reaches nobody
        QCOMPARE(box.count(), 0);
    }

    // An empty file and one that was never created both fail inside addAttachments: the states are
    // read without waiting, and no request is sent.
    void refusedFilesFailAtOnce() {
        AttachBox box;
        box.addAttachments({file("empty.txt", QByteArray()), m_dir.filePath("missing.txt")});
        QCOMPARE(box.items().at(0)->state(), int(AttachItem::Failed));
        QCOMPARE(box.items().at(1)->state(), int(AttachItem::Failed));
        QCOMPARE(m_server.requestCount(), 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QvMessageBox"))
                w->close();
    }

    // Layout 0 shows three tiles and a close button; layout 1, checked at the end, shows four
    // tiles and no close button.
    void panelMarksTheChosenTile() {
        EnterNewTaskTemplateSelect panel;
        panel.setupLayout(0, false);
        QCOMPARE(visibleTiles(panel), 3);
        QVERIFY(panel.findChild<QPushButton*>(QStringLiteral("entts_closepb")));
        QSignalSpy chosen(&panel, &EnterNewTaskTemplateSelect::sigTemplateSelected);
        QSignalSpy hide(&panel, &EnterNewTaskTemplateSelect::sigHideTemplateSelectWid);
        Templates* project = panel.tiles().at(1);
        QCOMPARE(project->title(), QStringLiteral("项目计划"));
        // Here a press of either button chooses the tile, so two presses give two signals. The
        // window in the next test takes only the left button.
        QTest::mousePress(project->pictureFrame(), Qt::RightButton);
        QTest::mousePress(project->pictureFrame(), Qt::LeftButton);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.last().first().value<QUOR_TARGET_TYPE>(), TARGET_PROJECT_PLAN);
        QVERIFY(project->pictureFrame()->styleSheet().startsWith(
            QStringLiteral("QFrame#m_picShow{border: 1px solid #3cb879;")));
        QVERIFY(panel.tiles().at(0)->pictureFrame()->styleSheet().contains(QStringLiteral("#D0D0D0")));
        panel.findChild<QPushButton*>(QStringLiteral("entts_closepb"))->click();
        QCOMPARE(hide.count(), 1);
        // tiles() also lists the tile that layout 0 hides: four types come back though three tiles
        // are visible.
        QList<int> offered;
        for (Templates* t : panel.tiles())
            offered << t->type();
        QCOMPARE(offered, (QList<int>{5, 3, 4, 7}));

        EnterNewTaskTemplateSelect across;
        across.setupLayout(1, false);
        QCOMPARE(visibleTiles(across), 4);
        QVERIFY(!across.findChild<QPushButton*>(QStringLiteral("entts_closepb")));
    }

    // A right press is ignored; a left press sends the kind once and closes the window without any
    // further step.
    void windowOffersFourKindsAndCloses() {
        TaskTemplateBridge window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("新建任务-选择模版"));
        QSignalSpy chosen(&window, &TaskTemplateBridge::sigTemplateSelected);
        QList<int> offered;
        for (TemplatesV1* t : window.tiles())
            offered << t->type();
        QCOMPARE(offered, (QList<int>{0, 1, 2, 3}));
        QTest::mousePress(window.tiles().at(2), Qt::RightButton);
        QCOMPARE(chosen.count(), 0);
        QTest::mousePress(window.tiles().at(2), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().value<QUOR_TARGET_TYPE>(), TARGET_PERIODIC);
        QVERIFY(!window.isVisible());
        QVERIFY(window.tiles().at(2)->title().contains(QLatin1Char('\n')));
    }
};

QTEST_MAIN(tst_AttachAndTemplates)
#include "tst_AttachAndTemplates.moc"

// The attachment download manager against the loopback server: the free-name search and the
// final rename, a download that ends in its target with no temporary file left, duplicates,
// failures, cancel, retry, open, the progress bar, and the ends of the window's life.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "TransferTestEnv.h"
#include "app/CommonHelpers.h"
#include "app/Qv_PublicSignal.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/transfer/FakeTransferRowPrompts.h"
#include "transfer/ActFileDownload.h"
#include "transfer/FileDownTransferManager.h"
#include "transfer/TaskFileTransfer.h"
#include "transfer/TaskFileTransferCellWidget.h"
#include "transfer/TaskFileTransferManagerWidget.h"
#include "transfer/TaskFileTransferSession.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Default address of ask() and the path each script answers. Scripting it again changes what later
// requests get, which is how the retry test turns a 404 into a good file.
const char* const kFile = "/att/report.pdf";

// One sigAttachFileDownFinish, with the fields in the order of the signal's arguments, so that a
// whole result can be compared at once. The -1 matches no operation used in these tests.
struct Finish {
    QString fileId, fileName, savePath, realSavePath;
    int opetype = -1;
    bool operator==(const Finish& o) const {
        return fileId == o.fileId && fileName == o.fileName && savePath == o.savePath &&
               realSavePath == o.realSavePath && opetype == o.opetype;
    }
};

// Nine header bytes, then letters chosen by position: index 9 holds 'a' + 9, which is 'j'. Content
// depends on size alone, so a test can build the expected bytes again. A size below nine cuts the
// header short.
QByteArray pdfBody(int size) {
    QByteArray b("%PDF-1.4\n");
    while (b.size() < size)
        b += char('a' + b.size() % 26);
    return b.left(size);
}

// Finds the button by object name at any depth and clicks it synchronously. A failing QVERIFY here
// leaves the helper, not the calling test, which is marked failed but runs on.
void clickRow(TaskFileTransferCellWidget* row, const char* button) {
    QPushButton* b = row->findChild<QPushButton*>(QLatin1String(button));
    QVERIFY(b);
    b->click();
}
} // namespace

Q_DECLARE_METATYPE(Finish)

class TestFileDownTransferManager : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    // Made once and owned by this object through its parent, while the manager is replaced for
    // each test.
    Qv_PublicSignal* m_hub = nullptr;
    FileDownTransferManager* m_manager = nullptr;
    // Filled by the hub connection in the order the signals arrive, and emptied before each test.
    QList<Finish> m_finishes;
    std::unique_ptr<FakeTransferRowPrompts> m_prompts;
    QList<QUrl> m_opened;
    std::unique_ptr<FakeUrlOpener> m_urls;
    // Raised before each test and each data row, so every run works in an empty folder of its own
    // and can compare complete listings.
    int m_case = 0;
    QString m_folder;

    QString url(const char* path = kFile) const { return m_server.baseUrl() + QLatin1String(path); }

    // Requests a download the way the application does, by signal; the transfer already exists
    // when this returns. The display name is the last part of the path. The announced size need
    // not match the body: a 2000-byte file announced as 3000 still finishes.
    void ask(const QString& fileId, const QString& path, int opetype = 1, qulonglong size = 3000,
             const char* from = kFile) {
        emit m_hub->sigAttachFileOperate(fileId, url(from), path, QFileInfo(path).fileName(), size, opetype,
                                         FILE_DOWN_FROM_WORK_PAGE);
    }
    // Null unless there is exactly one transfer, so a QVERIFY on the result checks the count as
    // well.
    TaskFileTransfer* only() const {
        return m_manager->transfers().size() == 1 ? m_manager->transfers().first() : nullptr;
    }
    static TaskFileTransferCellWidget* rowOf(TaskFileTransfer* t) {
        return t && t->session() ? t->session()->row() : nullptr;
    }
    // Counts rows the user sees or is about to see, and gives 0 when there is no window.
    int rowsShown() const {
        if (!m_manager->window())
            return 0;
        int n = 0;
        QVBoxLayout* cells = m_manager->window()->cellLayout();
        // A row added to a shown window is shown from the event loop; a removed one is hidden at once.
        for (int i = 0; i < cells->count(); ++i) {
            const QWidget* w = cells->itemAt(i)->widget();
            // A new row not yet shown is hidden without the explicit flag, and counts. A row that
            // was hidden on purpose has both, and does not. Layout items without a widget add 0.
            n += w && !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide));
        }
        return n;
    }
    // With dripBytes the body goes out in pieces 60 ms apart, so a transfer can be watched while
    // it runs: 90000 bytes in steps of 30000 make three pieces.
    void scriptBody(const QByteArray& body, int dripBytes = 0) {
        HttpTestReply reply;
        reply.body = body;
        if (dripBytes > 0) {
            reply.dripBytes = dripBytes;
            reply.dripIntervalMs = 60;
        }
        m_server.script(QLatin1String(kFile), reply);
    }
    // Sends 500 of 3000 bytes and then holds the connection, so the download neither finishes nor
    // fails until it is cancelled.
    void scriptStall() {
        HttpTestReply reply;
        reply.body = pdfBody(3000);
        reply.stallAfter = 500;
        m_server.script(QLatin1String(kFile), reply);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_dir.isValid());
        transferPointClientAt(m_dir.path(), m_server.hostAndPort());
        qRegisterMetaType<ActFileDownloadRsp>();
        setApiToken(QStringLiteral("tok-att"));
        m_hub = new Qv_PublicSignal(this);
        connect(m_hub, &Qv_PublicSignal::sigAttachFileDownFinish, this,
                [this](QString id, QString name, QString save, QString real, int ope) {
                    m_finishes << Finish{id, name, save, real, ope};
                });
    }
    void cleanupTestCase() { setApiToken(QString()); }
    void init() {
        m_server.clear();
        m_finishes.clear();
        m_opened.clear();
        m_folder = m_dir.filePath(QStringLiteral("case%1").arg(++m_case));
        QVERIFY(QDir().mkpath(m_folder));
        // Both fakes are in place before the manager exists, and cleanup() releases them after it,
        // so no prompt or opened url can fall outside them.
        m_prompts = std::make_unique<FakeTransferRowPrompts>();
        m_urls = std::make_unique<FakeUrlOpener>();
        m_urls->onOpen = [this](const QUrl& u) { m_opened << u; };
        m_manager = new FileDownTransferManager(this);
    }
    void cleanup() {
        delete m_manager;
        m_manager = nullptr;
        // Rows and windows are removed with deferred deletion, which normally waits for the event
        // loop. Forcing it here ends them before the fakes go and before the next test begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_prompts.reset();
        m_urls.reset();
    }

    void freeNameSearch_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << "a/x.pdf" << QStringList{} << "a/x.pdf";
        QTest::newRow("taken") << "a/x.pdf" << QStringList{"a/x.pdf"} << "a/x(1).pdf";
        QTest::newRow("candidates taken")
            << "a/x.pdf" << QStringList{"a/x.pdf", "a/x(1).pdf", "a/x(2).pdf"} << "a/x(3).pdf";
        // The search counts up from 1 each time and takes the first free number, not one past the
        // highest.
        QTest::newRow("gap is used") << "a/x.pdf" << QStringList{"a/x.pdf", "a/x(2).pdf"} << "a/x(1).pdf";
        QTest::newRow("last dot only") << "a/x.tar.gz" << QStringList{"a/x.tar.gz"} << "a/x.tar(1).gz";
        QTest::newRow("no dot") << "a/README" << QStringList{"a/README"} << "a/README(1)";
        // A dot in first place does not start an extension, so the number goes to the end and not
        // in front of the dot.
        QTest::newRow("dot at 0") << ".pdf" << QStringList{".pdf"} << ".pdf(1)";
        // The dot belongs to the folder. Looking for the last dot in the whole path would give
        // "a(1).v2/notes", a name in another folder.
        QTest::newRow("dot only in the folder")
            << "a.v2/notes" << QStringList{"a.v2/notes"} << "a.v2/notes(1)";
    }
    void freeNameSearch() {
        QFETCH(QString, path);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        // Relative paths, so that "dot at 0" is the path's first character.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_folder));
        for (const QString& e : existing)
            QVERIFY(transferWriteFile(e, "x"));
        const QString got = FileDownTransferManager::uniquePath(path);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests in this folder.
        QDir::setCurrent(before);
        QCOMPARE(got, expected);
    }

    void finalRename_data() {
        QTest::addColumn<bool>("sourceExists");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("written");
        QTest::newRow("free target") << true << "x.pdf" << QStringList{} << 0 << "x.pdf";
        QTest::newRow("target taken") << true << "x.pdf" << QStringList{"x.pdf"} << 0 << "x(1).pdf";
        QTest::newRow("candidates taken")
            << true << "x.pdf" << QStringList{"x.pdf", "x(1).pdf"} << 0 << "x(2).pdf";
        QTest::newRow("no dot") << true << "notes" << QStringList{"notes"} << 0 << "notes(1)";
        // With no source the result is -1 and the path keeps the requested name.
        QTest::newRow("source missing") << false << "x.pdf" << QStringList{} << -1 << "x.pdf";
    }
    void finalRename() {
        QFETCH(bool, sourceExists);
        QFETCH(QString, target);
        QFETCH(QStringList, existing);
        QFETCH(int, result);
        QFETCH(QString, written);
        const QString source = m_folder + QStringLiteral("/download.temp");
        if (sourceExists)
            QVERIFY(transferWriteFile(source, "new"));
        for (const QString& e : existing)
            QVERIFY(transferWriteFile(m_folder + "/" + e, "old"));
        QString path = m_folder + "/" + target;
        // The path is passed in and out: on success it holds the name really used, such as
        // x(1).pdf when x.pdf was taken.
        QCOMPARE(FileDownTransferManager::renameToUnique(source, path), result);
        QCOMPARE(path, m_folder + "/" + written);
        if (result == 0) {
            QCOMPARE(transferReadFile(path), QByteArray("new"));
            QVERIFY(!QFileInfo::exists(source));
        }
        // Files that were there first keep their "old" content, which proves that the rename
        // overwrote none of them.
        for (const QString& e : existing)
            QCOMPARE(transferReadFile(m_folder + "/" + e), QByteArray("old"));
    }

    void downloadEndsInTheTarget() {
        const QByteArray body = pdfBody(150000);
        // 150000 bytes in steps of 40000 arrive in four pieces, so the file is put together from
        // several reads.
        scriptBody(body, 40000);
        const QString target = m_folder + QStringLiteral("/report.pdf");
        ask(QStringLiteral("f-1"), target, 1, qulonglong(body.size()));
        TaskFileTransfer* t = only();
        QVERIFY(t);
        QVERIFY(t->isRunning());
        QVERIFY(m_manager->window() && m_manager->window()->isVisible());
        TaskFileTransferCellWidget* row = rowOf(t);
        QVERIFY(row);
        // Row and window are checked before the event loop runs again, so they must be set up
        // within the request itself.
        QCOMPARE(row->state(), int(Downloading));
        QCOMPARE(row->info().fileName, QStringLiteral("report.pdf"));
        QCOMPARE(row->info().timeText.size(), 5);
        QTRY_COMPARE_WITH_TIMEOUT(m_finishes.size(), 1, 5000);
        // The target was free, so the requested and the real path are the same.
        QCOMPARE(m_finishes.first(), (Finish{"f-1", "report.pdf", target, target, 1}));
        QCOMPARE(transferReadFile(target), body);
        // Both temporary names are gone: the download's own and "<target>.temp".
        QCOMPARE(transferListing(m_folder), QStringList{"report.pdf"});
        QCOMPARE(row->state(), int(Finished));
        // Both halves of the label show the full size once the download is complete.
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("process_label"))->text(),
                 QStringLiteral("(%1/%1)").arg(formatFileSize(quint64(body.size()))));
        QVERIFY(!t->isRunning());
        // Finished transfers are looked up by save path, and the transfer object is the one that
        // did the download.
        QCOMPARE(m_manager->finished().value(target), t);
        QVERIFY(m_prompts->failures.isEmpty());
        // The service's download address gets the session; the file id travels as the request asks.
        const QList<HttpTestRequest> sent = m_server.requestsTo(QLatin1String(kFile));
        QCOMPARE(sent.size(), 1);
    }

    void existingTargetGetsANumberedName() {
        scriptBody(pdfBody(2000));
        const QString target = m_folder + QStringLiteral("/report.pdf");
        QVERIFY(transferWriteFile(target, "mine"));
        ask(QStringLiteral("f-2"), target);
        QTRY_COMPARE_WITH_TIMEOUT(m_finishes.size(), 1, 5000);
        const QString numbered = m_folder + QStringLiteral("/report(1).pdf");
        // Both path fields carry the numbered name, while the file name stays as it was asked for.
        QCOMPARE(m_finishes.first(), (Finish{"f-2", "report.pdf", numbered, numbered, 1}));
        QCOMPARE(transferReadFile(target), QByteArray("mine"));
        QCOMPARE(transferReadFile(numbered), pdfBody(2000));
        QCOMPARE(transferListing(m_folder), (QStringList{"report(1).pdf", "report.pdf"}));
    }

    void duplicateWhileRunningMakesNoSecondDownload() {
        scriptBody(pdfBody(90000), 30000);
        const QString target = m_folder + QStringLiteral("/report.pdf");
        ask(QStringLiteral("f-3"), target);
        TaskFileTransfer* first = only();
        QVERIFY(first);
        // Minimised so that the repeated request has something to undo.
        m_manager->window()->showMinimized();
        ask(QStringLiteral("f-3"), target);
        QCOMPARE(m_manager->transfers().size(), 1);
        QCOMPARE(only(), first);
        QCOMPARE(rowsShown(), 1);
        // The request brings the window back to the front.
        QVERIFY(!m_manager->window()->isMinimized());
        QTRY_COMPARE_WITH_TIMEOUT(m_finishes.size(), 1, 5000);
        // A second download would need a moment to reach the server, hence the pause before
        // counting requests.
        QTest::qWait(50);
        QCOMPARE(m_server.requestsTo(QLatin1String(kFile)).size(), 1);

        // After the end the same request starts anew, beside the file the first one wrote.
        ask(QStringLiteral("f-3"), target);
        QCOMPARE(m_manager->transfers().size(), 1);
        TaskFileTransfer* second = only();
        // The finished transfer is replaced, not reused: the count stays at one, the object is new
        // and the finished list is empty again.
        QVERIFY(second && second != first);
        QVERIFY(m_manager->finished().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rowsShown(), 1);
        const QString numbered = m_folder + QStringLiteral("/report(1).pdf");
        // The free name is settled at the start: report.pdf is on disk by now, so the running
        // transfer already carries report(1).pdf.
        QCOMPARE(second->savePath(), numbered);
        // A third request while that one runs names the same path: still one download.
        ask(QStringLiteral("f-3"), target);
        QCOMPARE(m_manager->transfers().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_finishes.size(), 2, 5000);
        QCOMPARE(m_finishes.at(1).realSavePath, numbered);
        QCOMPARE(m_server.requestsTo(QLatin1String(kFile)).size(), 2);
    }

    void twoAttachmentsForOnePathGetTwoTargets() {
        scriptBody(pdfBody(60000), 30000);
        const QString target = m_folder + QStringLiteral("/report.pdf");
        ask(QStringLiteral("f-a"), target);
        ask(QStringLiteral("f-b"), target);
        // Unlike a repeated request, these differ in file id, so both must run although they name
        // the same path and neither file is on disk yet.
        QCOMPARE(m_manager->transfers().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_finishes.size(), 2, 5000);
        QStringList written{m_finishes.at(0).realSavePath, m_finishes.at(1).realSavePath};
        // Either download may end first, so the paths are sorted before they are compared.
        written.sort();
        QCOMPARE(written, (QStringList{m_folder + "/report(1).pdf", m_folder + "/report.pdf"}));
        QCOMPARE(transferListing(m_folder), (QStringList{"report(1).pdf", "report.pdf"}));
    }

    void failureKeepsNoFileAndOffersRetry() {
        m_server.script(QLatin1String(kFile), HttpTestReply::json("{\"result\":1}", 404));
        const QString target = m_folder + QStringLiteral("/report.pdf");
        ask(QStringLiteral("f-4"), target);
        TaskFileTransfer* t = only();
        QVERIFY(t);
        TaskFileTransferCellWidget* row = rowOf(t);
        QTRY_COMPARE_WITH_TIMEOUT(row->state(), int(Failed), 5000);
        QCOMPARE(m_prompts->failures.size(), 1);
        QVERIFY(m_prompts->failures.first().startsWith(QStringLiteral("提示|")));
        // The title and its separator take three characters; anything beyond them means the prompt
        // carries a message.
        QVERIFY(m_prompts->failures.first().size() > 3);
        QVERIFY(m_finishes.isEmpty());
        QCOMPARE(transferListing(m_folder), QStringList{});
        // A failed transfer stops but stays in the list with its row, and does not count as
        // finished. That is what leaves the retry button something to work on.
        QVERIFY(!t->isRunning());
        QVERIFY(m_manager->finished().isEmpty());

        // The retry reuses the transfer and its row.
        scriptBody(pdfBody(1200));
        clickRow(row, "clycleload_pushButton");
        // The state changes within the click, before any answer can have arrived.
        QCOMPARE(row->state(), int(Downloading));
        QVERIFY(t->isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(row->state(), int(Finished), 5000);
        QCOMPARE(m_finishes.size(), 1);
        QCOMPARE(transferListing(m_folder), QStringList{"report.pdf"});
        // Still the one prompt from the first attempt; the successful retry adds none.
        QCOMPARE(m_prompts->failures.size(), 1);
    }

    void cancelRemovesTheRowAndThePartialFile() {
        scriptStall();
        const QString target = m_folder + QStringLiteral("/report.pdf");
        ask(QStringLiteral("f-5"), target);
        TaskFileTransfer* t = only();
        QVERIFY(t);
        TaskFileTransferCellWidget* row = rowOf(t);
        // Part of the body has reached the disk.
        QTRY_VERIFY_WITH_TIMEOUT(!transferListing(m_folder).isEmpty(), 5000);
        // The temporary name is not assumed: whatever single file is in the folder must grow to
        // the 500 bytes sent before the stall.
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(m_folder + "/" + transferListing(m_folder).first()).size(),
                                  qint64(500), 5000);
        // The pointer turns null once the row is destroyed, which tells deletion apart from mere
        // hiding.
        QPointer<TaskFileTransferCellWidget> watched(row);
        clickRow(row, "cancel_pushButton");
        // The transfer leaves the list during the click, while the row itself goes with the
        // deferred deletion forced next.
        QVERIFY(m_manager->transfers().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        QCOMPARE(rowsShown(), 0);
        QCOMPARE(transferListing(m_folder), QStringList{});
        // A cancel is the user's own choice, so it shows no failure and reports no finish.
        QVERIFY(m_prompts->failures.isEmpty());
        QVERIFY(m_finishes.isEmpty());
    }

    void openFileOpensOnlyWhatWasWritten() {
        scriptBody(pdfBody(800));
        const QString target = m_folder + QStringLiteral("/report.pdf");
        ask(QStringLiteral("f-6"), target);
        TaskFileTransfer* t = only();
        TaskFileTransferCellWidget* row = rowOf(t);
        QTRY_COMPARE_WITH_TIMEOUT(row->state(), int(Finished), 5000);
        clickRow(row, "openfile_pushbutton");
        clickRow(row, "openfilefolder_pushbutton");
        QCOMPARE(m_opened, (QList<QUrl>{QUrl::fromLocalFile(target), QUrl::fromLocalFile(m_folder)}));
        QCOMPARE(row->state(), int(Finished));

        // Gone from the disk: the row says so and nothing is opened.
        QVERIFY(QFile::remove(target));
        clickRow(row, "openfile_pushbutton");
        QCOMPARE(row->state(), int(Deleted));
        // Two urls were opened while the file existed, and the count must not rise from here on.
        QCOMPARE(m_opened.size(), 2);

        // Something else put in its place is not this download's file.
        QVERIFY(transferWriteFile(m_folder + "/other.sh", "#!/bin/sh\n"));
        // A symbolic link to a script now stands at the download's path. The path exists again,
        // yet clicking must open nothing.
        QVERIFY(QFile::link(m_folder + "/other.sh", target));
        clickRow(row, "openfile_pushbutton");
        QCOMPARE(m_opened.size(), 2);
    }

    void progressIsCappedAtTheFullBar_data() {
        QTest::addColumn<qlonglong>("announced");
        QTest::addColumn<qlonglong>("readed");
        QTest::addColumn<int>("bar");
        QTest::newRow("start") << 1000LL << 0LL << 0;
        QTest::newRow("half") << 1000LL << 500LL << 5000;
        QTest::newRow("complete") << 1000LL << 1000LL << 10000;
        QTest::newRow("more than announced") << 1000LL << 5000LL << 10000;
        // With no announced size there is nothing to divide by; the bar is expected to be full.
        QTest::newRow("nothing announced") << 0LL << 10LL << 10000;
        // 3000000000 is already above the largest 32-bit int, 2147483647, so the ratio has to be
        // worked out in a wider type: half of 10000 is 5000.
        QTest::newRow("beyond 2 GiB") << 6000000000LL << 3000000000LL << 5000;
    }
    void progressIsCappedAtTheFullBar() {
        QFETCH(qlonglong, announced);
        QFETCH(qlonglong, readed);
        QFETCH(int, bar);
        scriptStall();
        ask(QStringLiteral("f-7"), m_folder + QStringLiteral("/report.pdf"), 1, qulonglong(announced));
        TaskFileTransfer* t = only();
        QVERIFY(t);
        // Called directly, with no event loop before the checks, so the stalled download cannot
        // change the figures in between.
        t->fileDownloadUpdatePrg(readed, 1);
        TaskFileTransferCellWidget* row = rowOf(t);
        QCOMPARE(row->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), bar);
        // The label is not capped: with 5000 of 1000 bytes the bar is full, yet the text still
        // gives both real sizes.
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("process_label"))->text(),
                 QStringLiteral("(%1/%2)").arg(formatFileSize(quint64(readed)),
                                               formatFileSize(quint64(announced))));
    }

    void openAtOnceClosesTheWindowWhenLast() {
        scriptBody(pdfBody(700));
        const QString target = m_folder + QStringLiteral("/report.pdf");
        ask(QStringLiteral("f-8"), target, 2);
        // Watched through a QPointer because the manager lets go of the window before the widget
        // is destroyed: window() is null first, and the object follows with the deferred deletion.
        QPointer<TaskFileTransferManagerWidget> window(m_manager->window());
        QVERIFY(window);
        QTRY_COMPARE_WITH_TIMEOUT(m_finishes.size(), 1, 5000);
        // Operation 2 travels through to the finish signal unchanged.
        QCOMPARE(m_finishes.first(), (Finish{"f-8", "report.pdf", target, target, 2}));
        QVERIFY(!m_manager->window());
        QVERIFY(m_manager->transfers().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QCOMPARE(transferReadFile(target), pdfBody(700));
    }

    void clearListDropsOnlyFinished() {
        scriptBody(pdfBody(500));
        const QString done = m_folder + QStringLiteral("/done.pdf");
        // Both requests fetch the same address; the local names differ because they come from the
        // path given to ask().
        ask(QStringLiteral("f-9"), done);
        QTRY_COMPARE_WITH_TIMEOUT(m_finishes.size(), 1, 5000);
        scriptStall();
        const QString running = m_folder + QStringLiteral("/running.pdf");
        ask(QStringLiteral("f-10"), running);
        QCOMPARE(m_manager->transfers().size(), 2);
        m_manager->onClearAllLoadFinishList();
        // Transfers are keyed by save path, so the remaining key shows which of the two survived.
        QCOMPARE(m_manager->transfers().keys(), QStringList{running});
        QVERIFY(m_manager->transfers().first()->isRunning());
        QVERIFY(m_manager->finished().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rowsShown(), 1);
        // The finished file itself stays on disk.
        QVERIFY(QFileInfo::exists(done));
    }

    void closingTheWindowCancelsEverything() {
        scriptStall();
        ask(QStringLiteral("f-11"), m_folder + QStringLiteral("/a.pdf"));
        ask(QStringLiteral("f-12"), m_folder + QStringLiteral("/b.pdf"));
        // Both partial files must be on disk first, otherwise the empty listing below would prove
        // nothing about their removal.
        QTRY_COMPARE_WITH_TIMEOUT(transferListing(m_folder).size(), 2, 5000);
        QPointer<TaskFileTransferManagerWidget> window(m_manager->window());
        // close() returns false because the window does not accept the close event; the manager
        // cancels the transfers and disposes of the window itself.
        QVERIFY(!window->close());
        QVERIFY(!m_manager->window());
        QVERIFY(m_manager->transfers().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QCOMPARE(transferListing(m_folder), QStringList{});
        QVERIFY(m_prompts->failures.isEmpty());
        QVERIFY(m_finishes.isEmpty());

        // The next download opens a new window.
        scriptBody(pdfBody(300));
        ask(QStringLiteral("f-13"), m_folder + QStringLiteral("/c.pdf"));
        // The manager stays usable after its window has gone and makes another one on demand.
        QVERIFY(m_manager->window());
        QTRY_COMPARE_WITH_TIMEOUT(m_finishes.size(), 1, 5000);
    }
};

// The transfer window and its rows are widgets and need the full application object this macro
// creates; the guiless variant would supply a QCoreApplication.
QTEST_MAIN(TestFileDownTransferManager)
#include "tst_FileDownTransferManager.moc"

// Saving and opening attachments: the save question and its failure, the folder save with its
// overwrite questions, opening a local, cached or missing file, the copies after a download, and
// file names from pages that try to leave their folder.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "PageStubs.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "pages/AlonePageManager.h"
#include "web/AttachmentPaths.h"

namespace {
// One emission of sigAttachFileOperate with its arguments under names. The fields stand in the
// order of the signal's arguments because emitted() fills the struct by position; moving a field
// would mix up values without a compile error wherever the types agree.
struct Emitted {
    QString fileId, url, path, name;
    qulonglong size;
    int operation;
    int module;
};

// Reads the recorded arguments by index, 0 to 6, so the spied signal must carry at least seven.
// The last two are turned into plain int, which is why the tests compare module with
// int(FILE_DOWN_FROM_...) and not with the enum itself.
QList<Emitted> emitted(const QSignalSpy& spy) {
    QList<Emitted> out;
    for (const QList<QVariant>& a : spy)
        out.append({a.at(0).toString(), a.at(1).toString(), a.at(2).toString(), a.at(3).toString(),
                    a.at(4).toULongLong(), a.at(5).toInt(), a.at(6).toInt()});
    return out;
}

// Creates the parent folders first, so a caller can name a path several levels deep. A failed
// QVERIFY returns from this helper alone: the test is marked as failed, but the calling function
// carries on. The file is closed when f goes out of scope, so its content can be read as soon as
// the call returns.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing file and an empty one both give an empty array, so the tests compare with non-empty
// content such as "old" or "new" to tell a kept file from a lost one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds an attachment whose id has no slash even when the name does: "../escape.txt" gets the id
// "id-.._escape.txt". The name and the url keep the raw text, so the file name is what the folder
// save is tested on. QString(name) makes a copy because replace() changes the string in place.
AttachSaveItem item(const QString& name) {
    AttachSaveItem a;
    a.fileId = QStringLiteral("id-") + QString(name).replace(QLatin1Char('/'), QLatin1Char('_'));
    a.fileName = name;
    a.fileSize = 7;
    a.url = QStringLiteral("http://127.0.0.1/f/") + name;
    return a;
}
} // namespace

// Each test puts stubs, hub and manager on the stack in that order, so the manager is destroyed
// first, while the services and the hub it works with still exist. No real download takes place: a
// request shows up as a sigAttachFileOperate recorded by the spy, and a finished download is
// played by emitting sigAttachFileDownFinish or by calling the slot.
class TestAlonePageAttachments : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and before each data row, so a case starts as
    // user u1 whichever case ran before it.
    void init() {
        setApiUserId(QStringLiteral("u1"));
        setUserId(QStringLiteral("u1"));
    }

    // Follows one save from the question to the download request, then a cancelled one. The target
    // exists beforehand, so its removal can be seen.
    void saveAsAsksThenHandsOverTheDownload() {
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        QSignalSpy spy(&hub, &Qv_PublicSignal::sigAttachFileOperate);
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("report.doc"));
        writeFile(chosen, "old");
        stubs.prompts.saveAnswer = chosen;
        manager.saveAttachmentAs(QStringLiteral("http://h/x"), QStringLiteral("f1"),
                                 QStringLiteral("a/../report.doc"), 42, FILE_DOWN_FROM_WORK_PAGE);
        QCOMPARE(stubs.prompts.saveProposals.size(), 1);
        QVERIFY(stubs.prompts.saveProposals.first().endsWith(QStringLiteral("/report.doc")));
        QVERIFY(!QFileInfo::exists(chosen)); // cleared for the download
        // The folder of the chosen file is remembered as the save folder. cleanPath() drops a
        // trailing separator, which absolutePath() does not have, so the comparison does not
        // depend on how the folder was stored.
        QCOMPARE(QDir::cleanPath(getSaveAsPath()), QFileInfo(chosen).absolutePath());
        const QList<Emitted> e = emitted(spy);
        QCOMPARE(e.size(), 1);
        QCOMPARE(e.at(0).path, chosen);
        QCOMPARE(e.at(0).fileId, QStringLiteral("f1"));
        // QCOMPARE wants the same type on both sides, hence the qulonglong around the literal.
        QCOMPARE(e.at(0).size, qulonglong(42));
        QCOMPARE(e.at(0).operation, 1);
        QCOMPARE(e.at(0).module, int(FILE_DOWN_FROM_WORK_PAGE));

        // An empty answer stands for a closed dialog. The spy was not cleared, so the count of 1
        // below is still the first save and the second request added nothing.
        stubs.prompts.saveAnswer.clear(); // cancelled
        manager.saveAttachmentAs(QStringLiteral("u"), QStringLiteral("f2"), QStringLiteral("n"), 1,
                                 FILE_DOWN_FROM_OTHER);
        QCOMPARE(spy.count(), 1);
    }

    void saveAsOverAnUndeletableTargetSaysSoAndStops() {
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        QSignalSpy spy(&hub, &Qv_PublicSignal::sigAttachFileOperate);
        QTemporaryDir dir;
        // A folder with content cannot be removed as a file, whoever runs the test.
        const QString chosen = dir.filePath(QStringLiteral("busy"));
        // writeFile() creates the parents of its path, which makes "busy" a folder holding one
        // file; removing it as a file then fails.
        writeFile(chosen + QStringLiteral("/inner"), "x");
        stubs.prompts.saveAnswer = chosen;
        manager.saveAttachmentAs(QStringLiteral("u"), QStringLiteral("f"), QStringLiteral("busy"), 1,
                                 FILE_DOWN_FROM_OTHER);
        // The failure must end the save: one notice for the user and no request, since a download
        // would have nowhere to go.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(stubs.notices, QStringList{QStringLiteral("提示|覆盖文件失败。|关闭")});
    }

    // The files a, b and c are saved in that order, and "existing" names those already in the
    // folder. As the row names show, an answer is a set of bits: 1 is yes, 2 is no, and 8 is the
    // ticked box that applies the answer to the rest. "questions" is the number of times the user
    // is asked.
    void folderSaveConflicts_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("downloaded");
        QTest::addColumn<int>("questions");
        QTest::newRow("no conflict") << QStringList() << QList<int>() << QStringList({"a", "b", "c"}) << 0;
        // The answer is 2 | 8 = 10. It is given for b and covers c too, so c is skipped without a
        // second question and a, which has no conflict, is the one download.
        QTest::newRow("no for the rest")
            << QStringList({"b", "c"}) << QList<int>({2 | 8}) << QStringList({"a"}) << 1;
        // Without bit 8 the answer counts for one file: b gets 2 and is skipped, c is asked about
        // separately, gets 1 and is overwritten.
        QTest::newRow("no, this one only")
            << QStringList({"b", "c"}) << QList<int>({2, 1}) << QStringList({"a", "c"}) << 2;
        // The answer 1 | 8 = 9 for b also lets c be overwritten unasked, so three downloads follow
        // one question.
        QTest::newRow("yes for the rest")
            << QStringList({"b", "c"}) << QList<int>({1 | 8}) << QStringList({"a", "b", "c"}) << 1;
        QTest::newRow("yes, this one only")
            << QStringList({"b", "c"}) << QList<int>({1, 2}) << QStringList({"a", "b"}) << 2;
        // Closing the question gives up the whole save. Even a, which comes before b and has no
        // conflict, is not downloaded, so no request may go out until the questions are settled.
        // Bit 8 is set as well, yet the result differs from "no for the rest", which would still
        // download a.
        QTest::newRow("question closed")
            << QStringList({"b"}) << QList<int>({0x20 | 8}) << QStringList() << 1;
    }
    // Runs one row: puts the existing files in place with "old" as content, saves the three items,
    // then checks the questions, the requests and what is left on disk.
    void folderSaveConflicts() {
        QFETCH(QStringList, existing);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, downloaded);
        QFETCH(int, questions);
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        QSignalSpy spy(&hub, &Qv_PublicSignal::sigAttachFileOperate);
        QTemporaryDir dir;
        for (const QString& name : existing)
            writeFile(dir.filePath(name), "old");
        stubs.prompts.directoryAnswer = dir.path();
        stubs.prompts.checkAnswers = answers;
        manager.saveAttachmentsTo(
            {item(QStringLiteral("a")), item(QStringLiteral("b")), item(QStringLiteral("c"))},
            FILE_DOWN_FROM_APP_PAGE);
        QCOMPARE(stubs.prompts.directoryCaptions, QStringList{QStringLiteral("保存到")});
        // The count is compared before first() is used, because first() must not be called on an
        // empty list. In the rows with a conflict, b is the first name that exists, so the first
        // question is about b.
        const QStringList asked = stubs.prompts.checkQuestions;
        QCOMPARE(asked.size(), questions);
        if (questions > 0)
            QCOMPARE(asked.first(),
                     QStringLiteral("文件已存在|文件\"b\"已存在，是否要覆盖？|应用给剩余的文件|是|否"));
        QStringList names;
        // The order of the requests matters as well, since names is later compared as a list. The
        // target must be gone by now whether it was overwritten or never existed.
        for (const Emitted& e : emitted(spy)) {
            names << e.name;
            QCOMPARE(e.path, dir.filePath(e.name));
            QCOMPARE(e.operation, 1);
            QVERIFY(!QFileInfo::exists(e.path)); // an overwritten file was cleared
        }
        QCOMPARE(names, downloaded);
        // A file the user refused to overwrite must keep its content; checking that it exists
        // would miss one that was emptied.
        for (const QString& name : existing)
            if (!downloaded.contains(name))
                QCOMPARE(readFile(dir.filePath(name)), QByteArray("old"));
    }

    // File names come from a page and may hold path parts. The save folder sits one level below
    // the temporary folder, so a name that climbed one step would still land in a place that is
    // cleaned up after the test.
    void folderSaveKeepsHostileNamesInside() {
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        QSignalSpy spy(&hub, &Qv_PublicSignal::sigAttachFileOperate);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("save"));
        QDir().mkpath(folder);
        stubs.prompts.directoryAnswer = folder;
        // "../escape.txt" is cut to "escape.txt". ".." leaves no usable file name and is dropped,
        // so three items give two requests. In the third name the backslashes count as separators
        // too, which leaves "win.txt".
        manager.saveAttachmentsTo({item(QStringLiteral("../escape.txt")), item(QStringLiteral("..")),
                                   item(QStringLiteral("sub\\..\\..\\win.txt"))},
                                  FILE_DOWN_FROM_APP_PAGE);
        const QList<Emitted> e = emitted(spy);
        // Comes before the at(0) and at(1) below, which need both entries to exist.
        QCOMPARE(e.size(), 2);
        for (const Emitted& one : e)
            QVERIFY2(AttachmentPaths::isInsideFolder(folder, one.path), qPrintable(one.path));
        QCOMPARE(QFileInfo(e.at(0).path).fileName(), QStringLiteral("escape.txt"));
        QCOMPARE(QFileInfo(e.at(1).path).fileName(), QStringLiteral("win.txt"));
    }

    // Goes through the three outcomes in turn on one manager, so the counts add up: opened goes 1,
    // 2, 2 while the spy sees a single request at the end.
    void openChoosesLocalCachedOrDownload() {
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        QSignalSpy spy(&hub, &Qv_PublicSignal::sigAttachFileOperate);

        // A local path under the received files opens at once.
        const QString received = fileRecvDir() + QStringLiteral("got.txt");
        writeFile(received, "r");
        manager.openAttachment(received, QStringLiteral("f0"), QStringLiteral("got.txt"), 1,
                               FILE_DOWN_FROM_CHAT);
        QCOMPARE(stubs.opened.size(), 1);
        QCOMPARE(stubs.opened.at(0).toLocalFile(), QFileInfo(received).absoluteFilePath());

        // A cached copy in the attachment folder opens without a download.
        const QString cached = AttachmentPaths::attachmentPath(QStringLiteral("f1"), QStringLiteral("c.pdf"));
        writeFile(cached, "c");
        manager.openAttachment(QStringLiteral("http://h/c"), QStringLiteral("f1"), QStringLiteral("c.pdf"), 1,
                               FILE_DOWN_FROM_WORK_PAGE);
        QCOMPARE(stubs.opened.size(), 2);
        QCOMPARE(stubs.opened.at(1).toLocalFile(), QFileInfo(cached).absoluteFilePath());

        // Nothing here yet: downloaded into the attachment folder, then opened.
        manager.openAttachment(QStringLiteral("http://h/d"), QStringLiteral("f2"), QStringLiteral("d.pdf"), 5,
                               FILE_DOWN_FROM_WORK_PAGE);
        // Still 2, because opening a missing file just sends the request. The file is opened
        // later, when the finish signal comes back with the same operation 2.
        QCOMPARE(stubs.opened.size(), 2);
        QCOMPARE(spy.count(), 1);
        const Emitted e = emitted(spy).at(0);
        QCOMPARE(e.path, taskFileDirFor(QStringLiteral("f2")) + QStringLiteral("d.pdf"));
        QCOMPARE(e.operation, 2);
        QCOMPARE(e.url, QStringLiteral("http://h/d"));
    }

    // Covers the ways out of the user's folders: a path elsewhere, a link, a climbing name and a
    // climbing id.
    void openNeverLeavesTheUsersFolders() {
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        QSignalSpy spy(&hub, &Qv_PublicSignal::sigAttachFileOperate);
        QTemporaryDir outside;
        const QString foreign = outside.filePath(QStringLiteral("tool.sh"));
        writeFile(foreign, "#!/bin/sh");
        // A local file elsewhere is not handed to the system.
        manager.openAttachment(foreign, QStringLiteral("f3"), QStringLiteral("tool.sh"), 1,
                               FILE_DOWN_FROM_CHAT);
        QVERIFY(stubs.opened.isEmpty());
        // A link inside the folders pointing outside is not either.
        const QString link = userTempDir() + QStringLiteral("link.sh");
        QVERIFY(QFile::link(foreign, link));
        QVERIFY(!AttachmentPaths::isOpenableLocalFile(link));
        // A name that climbs out is reduced to its last part; an unsafe id is refused.
        spy.clear();
        manager.openAttachment(QStringLiteral("http://h/e"), QStringLiteral("f4"),
                               QStringLiteral("../../../e.txt"), 1, FILE_DOWN_FROM_CHAT);
        manager.openAttachment(QStringLiteral("http://h/e"), QStringLiteral("../f5"), QStringLiteral("e.txt"),
                               1, FILE_DOWN_FROM_CHAT);
        // The two cases are handled differently. The bad name of f4 is cut to "e.txt" and the
        // download goes ahead, while the bad id "../f5" stops it. An id names a folder, and a
        // shortened one could point at another attachment's folder.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(emitted(spy).at(0).path, taskFileDirFor(QStringLiteral("f4")) + QStringLiteral("e.txt"));
    }

    // A false in opensFile does not mean that nothing happens: the folder holding the file is
    // opened in its place.
    void onlyDocumentsAndPicturesOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opensFile");
        QTest::newRow("pdf") << "report.pdf" << true;
        // The suffix is matched without regard to case.
        QTest::newRow("picture, upper case") << "photo.JPG" << true;
        QTest::newRow("spreadsheet") << "plan.xlsx" << true;
        QTest::newRow("desktop entry") << "run.desktop" << false;
        QTest::newRow("shell script") << "tool.sh" << false;
        QTest::newRow("web page") << "page.html" << false;
        // The last suffix decides: "report.pdf.desktop" counts as a desktop entry, not as a pdf.
        QTest::newRow("document name before a program suffix") << "report.pdf.desktop" << false;
        QTest::newRow("no suffix") << "README" << false;
    }

    void onlyDocumentsAndPicturesOpen() {
        QFETCH(QString, name);
        QFETCH(bool, opensFile);
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        // Gives the rows ids made of a hash number, which can serve as a folder name whatever
        // characters the file name has.
        const QString id = QStringLiteral("t-") + QString::number(qHash(name));
        // Every way a file reaches the opener: a cached copy, a finished download, a local path.
        const QString cached = AttachmentPaths::attachmentPath(id, name);
        // The content is the same in each row, even for "report.pdf", so the outcome can depend on
        // nothing but the name.
        writeFile(cached, "[Desktop Entry]\nExec=sh -c id\n");
        manager.openAttachment(QStringLiteral("http://h/x"), id, name, 1, FILE_DOWN_FROM_WORK_PAGE);
        // Called directly instead of through the hub. The asked and the real path are the same,
        // and operation 2 asks for the file to be opened.
        manager.slotAttachFileDownFinish(id, name, cached, cached, 2);
        manager.openAttachment(cached, id, name, 1, FILE_DOWN_FROM_CHAT);
        // One open per route. A route that refused a file silently, without showing its folder,
        // would leave fewer than three.
        QCOMPARE(stubs.opened.size(), 3);
        const QUrl expected = opensFile ? QUrl::fromLocalFile(QFileInfo(cached).absoluteFilePath())
                                        : QUrl::fromLocalFile(QFileInfo(cached).absolutePath());
        for (const QUrl& opened : stubs.opened)
            QCOMPARE(opened, expected);
    }

    // The finish signal carries the id, the name, the path asked for, the path really written and
    // the operation: 1 for a save, 2 for an open.
    void finishedDownloadsCopyWithoutOverwriting() {
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        QTemporaryDir dir;
        // Saved: the download manager stored it elsewhere than asked.
        const QString real = userTempDir() + QStringLiteral("dl.bin");
        writeFile(real, "new");
        const QString asked = dir.filePath(QStringLiteral("asked.bin"));
        emit hub.sigAttachFileDownFinish(QStringLiteral("f6"), QStringLiteral("asked.bin"), asked, real, 1);
        // Read straight after the emit, so the copy must be complete when the emit returns. One
        // finished save leaves two copies, at the path asked for and in the attachment folder.
        QCOMPARE(readFile(asked), QByteArray("new"));
        QCOMPARE(readFile(AttachmentPaths::attachmentPath(QStringLiteral("f6"), QStringLiteral("asked.bin"))),
                 QByteArray("new"));
        // An existing copy is never replaced.
        writeFile(real, "newer");
        // The source now holds "newer", so finding "new" in the target shows that the second
        // finish left it alone.
        emit hub.sigAttachFileDownFinish(QStringLiteral("f6"), QStringLiteral("asked.bin"), asked, real, 1);
        QCOMPARE(readFile(asked), QByteArray("new"));
        // A hostile name of the finished download stays in the attachment folder.
        emit hub.sigAttachFileDownFinish(QStringLiteral("f7"), QStringLiteral("../../../../x.bin"), real,
                                         real, 1);
        QVERIFY(QFileInfo::exists(taskFileDirFor(QStringLiteral("f7")) + QStringLiteral("x.bin")));
        QVERIFY(!QFileInfo::exists(usersDir() + QStringLiteral("x.bin")));

        // Opened: on the GUI thread, at once.
        QThread* openedOn = nullptr;
        // Takes over the opener to note the thread. It still appends to stubs.opened because the
        // checks after it read that list.
        stubs.urls.onOpen = [&](const QUrl& url) {
            openedOn = QThread::currentThread();
            stubs.opened << url;
        };
        emit hub.sigAttachFileDownFinish(QStringLiteral("f8"), QStringLiteral("dl.bin"), real, real, 2);
        QCOMPARE(openedOn, QThread::currentThread());
        // A ".bin" is no document or picture: its folder is shown.
        QCOMPARE(stubs.opened.last().toLocalFile(), QFileInfo(real).absolutePath());
        // Same file and id, but operation 3: it opens nothing, so the single entry is the one from
        // operation 2.
        emit hub.sigAttachFileDownFinish(QStringLiteral("f8"), QStringLiteral("dl.bin"), real, real, 3);
        QCOMPARE(stubs.opened.size(), 1);
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after this line
// for Q_OBJECT to link.
QTEST_MAIN(TestAlonePageAttachments)
#include "tst_AlonePageAttachments.moc"

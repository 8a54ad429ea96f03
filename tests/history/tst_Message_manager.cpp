// The history window over the real chat store: page arithmetic, opening on the newest page,
// conversation switches (own id ignored, application conversations read their own table), the
// refresh mark, the view after a deletion, and the text export.
#include <QtTest>

#include "app/ImRecords.h"
#include "app/SessionValues.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/history/Change_page.h"
#include "im/history/Message_manager.h"
#include "im/history/Message_show.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakeHistoryOps.h"
#include "tests/support/TestStores.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QWebPage>

namespace {

// Here `type` is the record type and `kind` the session type, whereas in fill() `kind` is the
// store's table number and `type` the session type. The same chat and n always give the same id
// and time, which the export tests use to work out the expected time text.
MsgSendInfo historyRecord(const QString& chat, int n, const QString& sender, int type = 1,
                          const QString& body = QString(), int kind = 10001) {
    MsgSendInfo r;
    r.id = QString("%1-%2").arg(chat).arg(n);
    r.chatObjectId = chat;
    r.senderId = sender;
    r.recordType = type;
    r.sessionType = kind;
    // An empty body is replaced by 消息 and the number, so each default record can be recognised in
    // the page's text.
    r.body = body.isEmpty() ? QString("消息%1").arg(n) : body;
    r.isSendSucc = true;
    r.version = 1000 + n;
    // Records lie one minute apart, so n, version and time all rise together and the order by n is
    // also the order by time.
    r.recordTime = QDateTime(QDate(2026, 12, 1), QTime(8, 0)).addSecs(60 * n).toMSecsSinceEpoch();
    return r;
}

// Returns the transcript as shown, without markup, so the tests check what the web page displays
// and not just the records the window holds.
QString pageText(Message_manager& w) { return w.page()->view()->page()->mainFrame()->toPlainText(); }

// The export's save dialog answered by the test: the path it started at is kept, `answer` given.
class AnsweredHistoryWindow : public Message_manager {
public:
    using Message_manager::Message_manager;
    QString asked;
    // Has to be set before the export is asked for, since askExportPath returns it at once.
    QString answer;

protected:
    // Takes the place of the save dialog, so the export runs through without waiting for a person.
    QString askExportPath(const QString& initialPath) override {
        asked = initialPath;
        return answer;
    }
};

} // namespace

// One window serves the whole run, because loading its web page takes time. A test that uses it
// first chooses its own conversation, and tests that store records use ids of their own so that
// the counts expected elsewhere still hold.
class TestMessage_manager : public QObject {
    Q_OBJECT
    HttpPictureDownloads m_http;
    // Refers to m_http and so must stay declared after it.
    MsgImageDownloadQueue m_pictures{m_http};
    TestStores m_stores;
    QTemporaryDir m_dir;
    FakeDirectoryLookup m_directory;
    FakeHistoryOps m_ops;
    AnsweredHistoryWindow* m_window = nullptr;

    DBChatRecord* store() { return DBManager::instance()->chatRecordDb(); }
    // Odd numbers are sent by "me" and even ones by the other side. `kind` selects the table: 1
    // for single chats, 2 for groups, 3 for applications. A failed insert marks the test as failed
    // but leaves only this helper; the calling test carries on.
    void fill(const QString& chat, int count, int kind = 1, int type = 10001) {
        for (int i = 1; i <= count; ++i)
            QVERIFY(
                store()->insertRecord(kind, historyRecord(chat, i, i % 2 ? "me" : chat, 1, QString(), type)));
    }

private slots:
    void initTestCase() {
        pointClientAt(m_dir.path(), "127.0.0.1:1");
        setApiUserId("me");
        setUserId("me");
        m_directory.addUser("me", QStringLiteral("李娜"));
        m_directory.addUser("zw", QStringLiteral("张伟"));
        m_directory.addUser("p20", QStringLiteral("二十"));
        m_directory.addUser("p21", QStringLiteral("廿一"));
        m_directory.groups.insert("g1", DirectoryItem{"g1", QStringLiteral("项目组"), QString()});
        // 20 and 21 records lie on either side of a page boundary.
        fill("p20", 20);
        fill("p21", 21);
        m_window =
            new AnsweredHistoryWindow(&m_ops, {WebViewDeps{}, m_directory, m_pictures, m_stores, nullptr});
        // The spy is set up before the window is shown, so a load that finishes early is not
        // missed.
        QSignalSpy loaded(m_window, &Message_manager::sigMsgContentWebLoaded);
        m_window->show();
        QVERIFY(m_window->page()->view()->isLoaded() || loaded.wait(10000));
    }
    // The window was given references to this object's members, so it is deleted here, while they
    // still exist.
    void cleanupTestCase() { delete m_window; }

    void pageCount_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        // Pages hold 20 records and the count rounds up: 20 still fit on one page, 21 need two and
        // 41 need three.
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("20") << 20 << 1;
        QTest::newRow("21") << 21 << 2;
        QTest::newRow("40") << 40 << 2;
        QTest::newRow("41") << 41 << 3;
    }
    void pageCount() {
        QFETCH(int, records);
        QTEST(Message_manager::pageCountFor(records), "pages");
    }

    void opensOnNewestPage_data() {
        QTest::addColumn<QString>("chat");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("shownIds");
        QStringList all20;
        for (int i = 1; i <= 20; ++i)
            all20 << QString("p20-%1").arg(i);
        QTest::newRow("20 records, one page") << "p20" << 1 << all20;
        // Pages are filled from the oldest record on, so the newest page takes the remainder: here
        // a single record, although 21 are stored.
        QTest::newRow("21 records, page 2 holds the newest") << "p21" << 2 << QStringList{"p21-21"};
    }
    void opensOnNewestPage() {
        QFETCH(QString, chat);
        QFETCH(QStringList, shownIds);
        m_window->setChatObject(chat, USER_CHAT_WIDGET);
        QTEST(m_window->pager()->pageCount(), "pages");
        // The same column serves for the count and the current page, because a conversation opens
        // on its last page.
        QTEST(m_window->pager()->currentPageNumber(), "pages");
        QStringList ids;
        for (const MsgSendInfo& r : m_window->records())
            ids << r.id;
        QCOMPARE(ids, shownIds);
        // The number is cut from the last expected id: "p21-21" gives 21, and the page has to show
        // 消息21.
        QVERIFY(pageText(*m_window).contains(QString("消息%1").arg(shownIds.last().section('-', 1).toInt())));
    }

    void pagesAskedByThePager() {
        m_window->setChatObject("p21", USER_CHAT_WIDGET);
        // A real click, so the path from button through the pager's signal to the window's reload
        // is covered. The calls below go straight to the window's slot.
        m_window->pager()->findChild<QPushButton*>("cp_firstpage_pushButton")->click();
        QCOMPARE(m_window->records().size(), 20);
        QCOMPARE(m_window->records().first().id, QString("p21-1"));
        QVERIFY(pageText(*m_window).contains("消息1"));
        // Page 5 would begin after 80 records and there are 21. The read yields nothing, and the
        // view is emptied instead of keeping the old page.
        m_window->getPageChange(5);
        QVERIFY(m_window->records().isEmpty());
        QVERIFY(!pageText(*m_window).contains("消息"));
        m_window->getPageChange(2);
        QVERIFY(pageText(*m_window).contains("消息21"));
        // Counted the same way, page 0 would begin at offset -20.
        m_window->getPageChange(0);
        QVERIFY(pageText(*m_window).contains("消息21")); // the store refuses the offset; the page stays
    }

    void conversationWithoutRecords() {
        // No test may store records under "zw" as the conversation. Records sent by zw within
        // other conversations do no harm.
        m_window->setChatObject("zw", USER_CHAT_WIDGET);
        QCOMPARE(m_window->page()->titleText(), QString("  与张伟的聊天记录"));
        QVERIFY(pageText(*m_window).contains("暂时无聊天记录"));
        // An empty conversation still counts as one page, which leaves no other page to go to and
        // so all buttons disabled.
        QCOMPARE(m_window->pager()->pageCount(), 1);
        for (QPushButton* b : m_window->pager()->findChildren<QPushButton*>())
            QVERIFY(!b->isEnabled());
    }

    void ownIdLeavesCurrentConversation() {
        m_window->setChatObject("p21", USER_CHAT_WIDGET);
        // Both ways of switching are tried with the signed-in user's own id, and neither may
        // change the conversation or its page count.
        m_window->setChatObject("me", USER_CHAT_WIDGET);
        m_window->getMessagerChange("me", USER_CHAT_WIDGET, "李娜");
        QCOMPARE(m_window->chatObjectId(), QString("p21"));
        QCOMPARE(m_window->pager()->pageCount(), 2);
    }

    void applicationConversationReadsItsOwnTable() {
        QVERIFY(store()->insertRecord(3, historyRecord("oa1", 1, "oa1", 1, QString(), 30001)));
        // The same id also gets a record in the group table. Reading the wrong table would show
        // oa1-2, and reading both would give two records.
        QVERIFY(store()->insertRecord(2, historyRecord("oa1", 2, "oa1", 1, QString(), 20001)));
        m_window->getMessagerChange("oa1", APP_CHAT_WIDGET, QStringLiteral("审批"));
        // The directory has no entry for oa1, so the name in the title is the one passed with the
        // switch.
        QCOMPARE(m_window->page()->titleText(), QString("  在审批的聊天记录"));
        QCOMPARE(m_window->records().size(), 1);
        QCOMPARE(m_window->records().first().id, QString("oa1-1"));
    }

    void refreshMarksTitleOnce() {
        m_window->setChatObject("p20", USER_CHAT_WIDGET);
        m_window->getMessLogOperate(MoFlush);
        // The second refresh comes while the mark is still in the title and must not add another.
        m_window->getMessLogOperate(MoFlush);
        QCOMPARE(m_window->page()->titleText(), QString("  与二十的聊天记录: 已刷新"));
        m_window->slotRevertShowTitle();
        QCOMPARE(m_window->page()->titleText(), QString("  与二十的聊天记录"));
        m_window->getMessLogOperate(MoFlush);
        // This time nobody calls slotRevertShowTitle; the mark has to disappear by itself within
        // four seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->page()->titleText(), QString("  与二十的聊天记录"), 4000);
    }

    void deletionReportedEmptiesView() {
        fill("gone", 3);
        m_window->setChatObject("gone", USER_CHAT_WIDGET);
        QCOMPARE(m_window->records().size(), 3);
        m_window->getMessLogOperate(MoDelete);
        // Each entry is the conversation id and its session type. The whole list is compared and
        // m_ops is shared, so a deletion asked for by an earlier test would show up here.
        QCOMPARE(m_ops.deletions, QStringList{"gone 10001"});
        QCOMPARE(m_ops.askedBy, static_cast<Message_manager*>(m_window));
        QCOMPARE(m_window->records().size(), 3); // nothing changes before the manager reports
        // The fake only notes the request, so the test does the manager's part: first the rows are
        // deleted, then success is reported. In the reverse order the window would read the old
        // records again.
        QVERIFY(store()->deleteChatRecords(1, "gone"));
        m_window->slotDelRecordSuccessUpdate();
        QVERIFY(pageText(*m_window).contains("暂时无聊天记录"));
        QCOMPARE(m_window->pager()->pageCount(), 1);
    }

    void exportFileNames_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("one-to-one") << "zw" << 10001 << "李娜与张伟的聊天记录.txt";
        // A user missing from the directory leaves the name's place empty, and the export still
        // gets a usable file name.
        QTest::newRow("unknown user") << "nobody" << 10001 << "李娜与的聊天记录.txt";
        QTest::newRow("group") << "g1" << 20001 << "项目组聊天记录.txt";
    }
    void exportFileNames() {
        QFETCH(QString, id);
        QFETCH(int, type);
        // The numbers in the rows are the enum's own values, so the cast picks the single or the
        // group chat.
        m_window->setChatObject(id, static_cast<UserChatWidgetType>(type));
        QTEST(m_window->exportFileName(), "file");
    }

    void exportWritesNewestFirst() {
        const QString pic = "<img src=\"http://127.0.0.1:1/p.png\">";
        QVERIFY(store()->insertRecord(1, historyRecord("ex", 1, "zw", 1, "第一行\r\n第二行 a<b")));
        // The picture's tag has to come out as [图片] behind the words, and its address must not
        // reach the file.
        QVERIFY(store()->insertRecord(1, historyRecord("ex", 2, "me", 1, "看图" + pic)));
        const QString target = m_dir.filePath("export.txt");
        m_window->answer = target;
        m_window->setChatObject("ex", USER_CHAT_WIDGET);
        m_window->getMessLogOperate(MoExport);
        // Only the end is compared, since the starting folder depends on the machine. The
        // directory does not know "ex", so the name lacks the other person, while the sender zw is
        // still named in the text.
        QVERIFY(m_window->asked.endsWith("/李娜与的聊天记录.txt"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The expected time is taken from a record built again with the same number, here 08:01:00
        // and 08:02:00 for the second, in the format the export uses.
        const QString t1 = QDateTime::fromMSecsSinceEpoch(historyRecord("ex", 1, "zw").recordTime)
                               .toString("yyyy-MM-dd hh:mm:ss");
        const QString t2 = QDateTime::fromMSecsSinceEpoch(historyRecord("ex", 2, "me").recordTime)
                               .toString("yyyy-MM-dd hh:mm:ss");
        // Each entry is time, three spaces, name, " : ", text and an empty line. The later record
        // comes first, and the line break and the "<" inside the first message survive.
        QCOMPARE(text, t2 + "   李娜 : 看图[图片]\n\n" + t1 + "   张伟 : 第一行\r\n第二行 a<b\n\n");
    }

    void groupExportMarksNoticesAndSkipsCentreNotices() {
        QVERIFY(store()->insertRecord(2, historyRecord("g1", 1, "zw", 1, "开会", 20001)));
        QVERIFY(store()->insertRecord(
            2, historyRecord("g1", 2, "me", 100, QStringLiteral("文件已发送。"), 20001)));
        const QString target = m_dir.filePath("group.txt");
        m_window->setChatObject("g1", GROUP_CHAT_WIDGET);
        QVERIFY(m_window->exportTo(target));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The last entry also ends with an empty line, which would leave an empty piece after the
        // split, so empty parts are skipped.
        const QStringList blocks = QString::fromUtf8(file.readAll()).split("\n\n", Qt::SkipEmptyParts);
        QCOMPARE(blocks.size(), 2);
        // The type 100 record is written too, under 系统提示 instead of its sender's name, and comes
        // first because it is the newer one.
        QVERIFY2(blocks.at(0).endsWith("   系统提示 : 文件已发送。"), qPrintable(blocks.at(0)));
        QVERIFY2(blocks.at(1).endsWith("   张伟 : 开会"), qPrintable(blocks.at(1)));
    }

    // A file notice's "打开文件" and "打开所在文件夹" are window controls: the export keeps the words
    // of the notice only, and its time carries the whole year.
    void exportOfAFileNoticeLeavesOutItsLinks() {
        // The captions of the two links are ordinary text between tags. Dropping only the markup,
        // as the "markup dropped" row of htmlToText shows, would leave 打开文件 in the file, so the
        // export has to remove these spans with their contents.
        const QString links = QStringLiteral(
            "<span title=\"/tmp/a/评审方案.docx\" onclick=\"jsobject.openFileClicked(this.title)\" "
            "style=\"text-decoration:underline; cursor:pointer; color:dodgerblue;\">打开文件</span>  "
            "<span title=\"/tmp/a\" onclick=\"jsobject.openFolderClicked(this.title)\" "
            "style=\"text-decoration:underline; cursor:pointer; color:dodgerblue;\">打开所在文件夹</span>");
        QVERIFY(store()->insertRecord(
            1, historyRecord("fn", 1, "zw", 100, QStringLiteral("文件“评审方案.docx”接收成功。") + links)));
        const QString target = m_dir.filePath("notice.txt");
        m_window->setChatObject("fn", USER_CHAT_WIDGET);
        QVERIFY(m_window->exportTo(target));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QString time = QDateTime::fromMSecsSinceEpoch(historyRecord("fn", 1, "zw").recordTime)
                                 .toString("yyyy-MM-dd hh:mm:ss");
        QCOMPARE(text, time + QStringLiteral("   系统提示 : 文件“评审方案.docx”接收成功。\n\n"));
    }

    // By hand: QV_HISTORY_PERF=1 (the fill alone takes a while).
    void lastPageOfALongHistory() {
        if (qEnvironmentVariableIsEmpty("QV_HISTORY_PERF"))
            QSKIP("set QV_HISTORY_PERF=1 to time the last page over 100 000 stored messages");
        QList<ActRecordInfo> batch;
        // Numbering starts at 0 here, so the ids run from long-0 to long-99999.
        for (int i = 0; i < 100000; ++i) {
            const MsgSendInfo m = historyRecord("long", i, i % 2 ? "me" : "long");
            ActRecordInfo r;
            r.id = m.id;
            r.chatObjectId = m.chatObjectId;
            r.senderId = m.senderId;
            r.body = m.body;
            r.isSendSucc = true;
            r.recordTime = m.recordTime;
            r.version = m.version;
            batch << r;
        }
        QList<ActRecordInfo> fresh;
        // The records go in as one synchronised batch instead of 100000 single inserts.
        QVERIFY(store()->updateRecordForSync(batch, 1, fresh));
        QElapsedTimer timer;
        timer.start();
        int n = 0;
        store()->getRecordCount(1, "long", n);
        // restart() returns the time so far and begins again at zero, so each figure covers one
        // step.
        const qint64 counted = timer.restart();
        QList<MsgSendInfo> rows;
        // The last of 5000 pages starts after 4999 * 20 = 99980 records.
        store()->getRecordsAscending(1, "long", 99980, 20, rows);
        qInfo("count %lld ms, last page query %lld ms", counted, timer.restart());
        m_window->getMessagerChange("long", USER_CHAT_WIDGET, QStringLiteral("长会话"));
        // The clock was restarted while the message above was put together, so this covers the
        // window's switch alone: counting, reading and showing the page.
        const qint64 shown = timer.elapsed();
        qInfo("last page of 100000 records shown in %lld ms", shown);
        QCOMPARE(m_window->pager()->pageCount(), 5000);
        QCOMPARE(m_window->records().size(), 20);
        QVERIFY(shown <= 100);
    }

    void htmlToText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("line break") << "a<br>b"
                                    << "a\r\nb";
        QTest::newRow("markup dropped") << "<span style=\"x\">a</span><a href=\"u\">b</a>"
                                        << "ab";
        QTest::newRow("two pictures") << "<img src=\"1.png\">x<img src=\"2.png\">"
                                      << "[图片]x[图片]";
        // Entities are decoded once: "&amp;amp;" becomes "&amp;" and not "&". Tags have to be
        // dropped before decoding, or the "<b>" the sender typed would be taken for markup and
        // vanish.
        QTest::newRow("escaped text as typed") << "a &lt;b&gt; &amp;amp;"
                                               << "a <b> &amp;";
    }
    void htmlToText() {
        QFETCH(QString, html);
        // htmlToText is static, so these rows depend neither on the window nor on the store.
        QTEST(Message_manager::htmlToText(html), "text");
    }
};

QTEST_MAIN(TestMessage_manager)
#include "tst_Message_manager.moc"

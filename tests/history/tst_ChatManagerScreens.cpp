// The history window on a demo conversation, the message menu and the transfer list with one
// row of each kind, drawn under a real X server into build/screenshots/chatmanager/.
#include <QtTest>

#include "app/ChatMessageHtml.h"
#include "app/ImRecords.h"
#include "app/MsgRecords.h"
#include "app/SessionValues.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentMenu.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/history/Message_manager.h"
#include "im/history/Message_show.h"
#include "im/history/Messager_list.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/LookCheck.h"
#include "tests/support/TestStores.h"
#include "transfer/FileTransferCellWidget.h"
#include "transfer/FileTransferManagerWidget.h"

#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

using namespace OrgTestData;

// The build directory is a string literal supplied by the build and joined to the rest at compile
// time. mkpath also succeeds when the directory is already there, so each test can call this.
QString shotDir() {
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/chatmanager");
    QDir().mkpath(dir);
    return dir;
}

// Enough non-background pixels that the widget really drew something.
bool drewSomething(const QImage& shot, int atLeast) {
    if (shot.isNull())
        return false;
    // The bottom right pixel stands for the background, so a widget that paints something special
    // in that corner would shift the count.
    const QColor background = shot.pixelColor(shot.width() - 1, shot.height() - 1);
    // Only every third pixel in both directions is looked at, one in nine. A threshold of 2000
    // therefore stands for roughly 18000 differing pixels in the picture.
    int differing = 0;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            differing += shot.pixelColor(x, y) != background;
    return differing >= atLeast;
}

// Builds a record of the conversation with zhangwei, whoever the sender is. Id, version and time
// all follow from n: records lie 97 seconds apart, so n = 2 gives 09:15:14. Two calls with the
// same n give the same id, so each stored record needs its own number.
MsgSendInfo demoRecord(int n, const QString& sender, const QString& body, int type = 1) {
    MsgSendInfo r;
    r.id = QString("demo-%1").arg(n);
    r.chatObjectId = QStringLiteral("zhangwei");
    r.senderId = sender;
    r.body = body;
    r.recordType = type;
    r.sessionType = 10001;
    r.isSendSucc = true;
    r.version = 500 + n;
    r.recordTime = QDateTime(QDate(2026, 12, 14), QTime(9, 12)).addSecs(97 * n).toMSecsSinceEpoch();
    return r;
}

} // namespace

// The tests share one chat store and run in the order they are declared. historyWindow counts the
// stored records, so a test placed before it must not add any to the zhangwei conversation.
class TestChatManagerScreens : public QObject {
    Q_OBJECT
    HttpPictureDownloads m_http;
    // Holds on to m_http, which therefore has to be declared first: members are constructed in the
    // order of declaration.
    MsgImageDownloadQueue m_pictures{m_http};
    TestStores m_stores;
    QTemporaryDir m_dir;
    FakeDirectoryLookup m_directory;
    // The recent conversations of the history's list.
    std::unique_ptr<HubFixture> m_hub;

private slots:
    void initTestCase() {
        m_hub = std::make_unique<HubFixture>();
        QVERIFY(m_hub->write(
            batch({dept("d1", "c1", "研发")},
                  {person("zhangwei", "张伟"), person("wangfang", "王芳"), person("lina", "李娜")},
                  {mem("zhangwei", "d1"), mem("wangfang", "d1"), mem("lina", "d1")})));
        QVERIFY(m_hub->setRecent({recentRow("zhangwei", 10001, 60), recentRow("wangfang", 10001, 50),
                                  recentRow("demo-group", 20001, 40)}));
        // People and recent conversations are written before the first load starts. The group is
        // not among the people written above, so its name comes with the answers to that load.
        m_hub->make()->loadInitialData();
        m_hub->answerAllFirstLoad({{"demo-group", QStringLiteral("演示项目组")}});
        pointClientAt(m_dir.path(), "127.0.0.1:1");
        // Both ids are lina, the sender of the odd-numbered demo records, so the transcript has
        // messages from both sides.
        setApiUserId("lina");
        setUserId("lina");
        m_directory.addUser("lina", QStringLiteral("李娜"), QStringLiteral(":/defaultHeadImg/Woman.png"));
        m_directory.addUser("zhangwei", QStringLiteral("张伟"), QStringLiteral(":/defaultHeadImg/Man.png"));
        m_directory.addUser("wangfang", QStringLiteral("王芳"), QStringLiteral(":/defaultHeadImg/Woman.png"));
    }
    void cleanupTestCase() { m_hub.reset(); }

    void historyWindow() {
        DBChatRecord* store = DBManager::instance()->chatRecordDb();
        const QStringList lines{
            QStringLiteral("李娜，下午的评审会改到三点了。"), QStringLiteral("好的，我把方案再过一遍。"),
            QStringLiteral("顺便把上周的数据也带上。"), QStringLiteral("没问题，稍后发你。")};
        // Even numbers come from zhangwei and odd ones from lina. With four lines taken in turn,
        // each line stays with one speaker and the exchange reads as a dialogue.
        for (int i = 0; i < 24; ++i)
            QVERIFY(store->insertRecord(
                1, demoRecord(i, i % 2 ? "lina" : "zhangwei", lines.at(i % lines.size()))));
        // Type 5 carries its details as JSON in the body. This record and the type 100 notice
        // after it put a file row and a centre line on the page that is photographed.
        QVERIFY(store->insertRecord(
            1, demoRecord(30, "zhangwei",
                          "{\"msgopt\":\"onlinemsg\",\"data\":{\"fileid\":\"f\",\"filename\":"
                          "\"评审方案.docx\",\"url\":\"http://127.0.0.1:1/f\",\"filesize\":48213}}",
                          5)));
        QVERIFY(store->insertRecord(
            1, demoRecord(31, "lina", QStringLiteral("文件“评审方案.docx”接收成功。"), 100)));

        // The first argument is the history operations, which tst_Message_manager.cpp fills with a
        // fake. It can be null here because this test never asks for a deletion.
        Message_manager window(nullptr, {WebViewDeps{}, m_directory, m_pictures, m_stores, nullptr});
        QSignalSpy loaded(&window, &Message_manager::sigMsgContentWebLoaded);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The page may finish loading while the window is being exposed, so isLoaded is asked
        // first and the signal is waited for only if that is false.
        QVERIFY(window.page()->view()->isLoaded() || loaded.wait(10000));
        window.setChatObject("zhangwei", USER_CHAT_WIDGET);
        // There are 24 + 2 = 26 records and 20 fit on a page, so the newest page, the second,
        // holds 6.
        QCOMPARE(window.records().size(), 6);
        // Gives the web page and the tree time to paint before they are photographed.
        QTest::qWait(400);
        // The chosen conversation's row is one colour from the tree's left edge on, branch
        // column included.
        QTreeView* tree = window.conversationList()->treeView();
        const QModelIndexList chosen = tree->selectionModel()->selectedIndexes();
        QCOMPARE(chosen.size(), 1);
        const QRect row = tree->visualRect(chosen.first());
        // Makes sure the row is indented, so that a branch column exists to be checked. With a
        // left edge of 20 the samples below fall at 2, 10 and 24: two in the branch column and one
        // inside the row.
        QVERIFY(row.left() > 8);
        const QImage rows = tree->viewport()->grab().toImage();
        for (int x : {2, row.left() / 2, row.left() + 4})
            QCOMPARE(rows.pixelColor(x, row.center().y()), QColor(QStringLiteral("#c1deec")));
        const QImage shot = window.grab().toImage();
        QVERIFY(drewSomething(shot, 2000));
        QVERIFY(shot.save(shotDir() + "/history-window.png"));
        // Refresh, delete and export are pictures made at their buttons' size, each with its
        // glyph and caption, and nothing of the window is cut off.
        const QStringList blank = lookcheck::blankPictures(
            &window, {"mo_flush_pushButton", "mo_delete_pushButton", "mo_export_pushButton"});
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QLatin1String(", "))));
        for (const char* name : {"mo_flush_pushButton", "mo_delete_pushButton", "mo_export_pushButton"}) {
            auto* button = window.findChild<QWidget*>(QLatin1String(name));
            // The picture's name comes from the button's: "mo_flush_pushButton" loses its first
            // three characters and keeps the part before the next underscore, giving flush.png. A
            // picture that cannot be loaded has size 0 by 0 and so fails the comparison with the
            // button.
            QImage picture(QStringLiteral(":/message_manager/message_manager/%1.png")
                               .arg(QString::fromLatin1(name).mid(3).section(QLatin1Char('_'), 0, 0)));
            QCOMPARE(picture.size(), button->size());
        }
        const QStringList clipped = lookcheck::clippedTexts(&window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    void messageMenu() {
        DBChatRecord* store = DBManager::instance()->chatRecordDb();
        // Number 40 keeps the id clear of those stored by historyWindow, which go up to 31.
        const MsgSendInfo own = demoRecord(40, "lina", QStringLiteral("明天上午十点，三楼会议室。"));
        QVERIFY(store->insertRecord(1, own));
        MsgContentWebView view({WebViewDeps{}, m_directory, m_pictures, m_stores, nullptr});
        view.resize(480, 320);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy loaded(&view, &MsgContentWebView::sigMsgContentWebLoaded);
        QVERIFY(view.isLoaded() || loaded.wait(10000));
        MsgInformation msg;
        // The bubble is made from the record that was just stored, so the id passed to the menu
        // below is known to both the view and the store.
        QVERIFY(storedRecordToMsgInformation(m_directory, own, USER_CHAT_WIDGET, msg));
        view.appendOwnBubbleMsg(msg, MsgAppendOption());
        // Fixes the pointer inside the view, so the test does not depend on where it happened to
        // be.
        QCursor::setPos(view.mapToGlobal(QPoint(120, 80)));
        // This call names the message and its conversation; the next one takes no arguments and
        // opens the menu, so the order matters. The menu is fetched only after both.
        view.contentMenu()->slotRightClickedOnMsg(own.id, MSG_TEXT, "zhangwei", USER_CHAT_WIDGET);
        view.contentMenu()->slotRightClicked();
        QMenu* menu = view.contentMenu()->menu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::qWait(200);
        const QImage shot = menu->grab().toImage();
        QVERIFY(drewSomething(shot, 100));
        QVERIFY(shot.save(shotDir() + "/message-menu.png"));
        menu->close();
    }

    void transferList() {
        FileTransferManagerWidget list;
        list.resize(320, 380);
        // Progress is counted in ten-thousandths, as the text computed below shows. The two
        // offline rows stay at 0.
        const struct {
            int kind;
            const char* name;
            const char* peer;
            int progress;
        } rows[] = {{OfflineSend, "季度总结.pptx", "王芳", 0},
                    {OnlineSend, "设计稿.psd", "张伟", 4200},
                    {OfflineReceive, "报销单.xlsx", "王芳", 0},
                    {OnlineReceive, "会议纪要.docx", "张伟", 7600}};
        for (const auto& r : rows) {
            FileTransferCellInfo info;
            info.kind = r.kind;
            info.fileName = QString::fromUtf8(r.name);
            info.totalSizeText = QStringLiteral("1.50MB");
            info.peerName = QString::fromUtf8(r.peer);
            // The kind's number ends the time text, so the rows can be told apart in the picture.
            info.timeText = QStringLiteral("14:2%1").arg(r.kind);
            info.modeSwitchVisible = true;
            FileTransferCellWidget* cell = list.addTransferCell(info);
            cell->setProgress(r.progress);
            // Rows without progress get no progress text. The factor 1.5 matches the total of
            // 1.50MB: 4200 gives 0.63MB and 7600 gives 1.14MB.
            if (r.progress)
                cell->setProgressText(QStringLiteral("%1MB").arg(r.progress * 1.5 / 10000, 0, 'f', 2));
        }
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::qWait(200);
        const QImage shot = list.grab().toImage();
        QVERIFY(drewSomething(shot, 500));
        QVERIFY(shot.save(shotDir() + "/transfer-list.png"));
    }
};

QTEST_MAIN(TestChatManagerScreens)
#include "tst_ChatManagerScreens.moc"

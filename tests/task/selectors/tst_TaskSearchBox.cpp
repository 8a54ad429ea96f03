// The title strip's search box and its result popup over a hub and a task store of 120 tasks:
// the popup's life, Return and the full search, the task pages of 50, sections, picks, and the
// task preview with its dismissal and a popup closed while its job runs.
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "SelectorFixture.h"
#include "app/Qv_PublicSignal.h"
#include "storage/DBManager.h"
#include "task/selectors/AdvancedSearchHead.h"
#include "task/selectors/AdvancedSearchWidget.h"
#include "task/selectors/SearchBox.h"
#include "task/selectors/TaskDetailPreViewWidget.h"
#include "task/selectors/TaskSearchRelay.h"
#include "task/store/DBTask.h"
#include "tests/support/TestStores.h"

#include <QLineEdit>

namespace {

// The number n drives the ids, the progress and the time, so each n gives a distinct record: n =
// 120 gives uuid "t120", showId "T120" and a lastOptDate 120 seconds after the base. Manager u3
// and creator u1 are the starting points of the leader chains checked in
// previewWindowsAndTheirDismissal.
TaskDetailInfo storedTask(int n, const QString& name, int type = 0, const QString& parent = {}) {
    TaskDetailInfo t;
    t.uuid = QStringLiteral("t%1").arg(n);
    t.showId = QStringLiteral("T%1").arg(n);
    t.name = name;
    t.groupType = type;
    t.parentUuid = parent;
    t.managerId = "u3";
    t.managerName = "李娜";
    t.creatorId = "u1";
    t.creatorName = "张伟";
    t.status = "RUNNING";
    // The modulo keeps the percentage within 0 to 100: n = 100 stays 100, n = 101 wraps to 0 and n
    // = 203 gives 1.
    t.progressPercent = n % 101;
    t.version = 1;
    t.lastOptDate = QDateTime::fromMSecsSinceEpoch(1700000000000 + n * 1000);
    return t;
}

// Comments made here share one creation time, so time cannot order them; previewRecordsByTypeCode
// sorts the ids before it compares.
TaskCmmtInfo comment(const QString& id, const QString& taskId) {
    TaskCmmtInfo c;
    c.uuid = id;
    c.subjectId = taskId;
    c.creatorId = "u1";
    c.content = "评论" + id;
    c.createDate = QDateTime::fromMSecsSinceEpoch(1700000000000);
    c.version = 1;
    return c;
}

// Folds a head's name, count and link into one string, so a single comparison checks which
// sections are there, their order, their counts and whether the link shows.
QStringList headTexts(const AdvancedSearchWidget& w) {
    QStringList out;
    for (const AdvancedSearchHead* h : w.heads())
        out << h->headName() + h->countText() + (h->isMoreVisible() ? "+精确查找" : "");
    return out;
}

// Counts the row widgets built for a section, which can be fewer than the matches found: with 120
// matches the first page gives 50. The comparison adds 0 or 1 per row.
int bodiesOf(const AdvancedSearchWidget& w, const QString& section) {
    int n = 0;
    for (const AdvancedSearchBody* b : w.bodies())
        n += b->data().section == section;
    return n;
}

} // namespace

class tst_TaskSearchBox : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // Not handed to any widget here; the pick test only listens to its link_to. As a member it
    // outlives the popups that the test functions make.
    Qv_PublicSignal m_signals;
    TaskSearchRelay m_relay;
    std::unique_ptr<SelectorFixture> m_f;
    // Shared by all tests in the class. A test that changes a group's type or a user's manager
    // sets a value back before its end, because later tests search the same people and groups.
    Im_UserListManager* m_hub = nullptr;
    // Filled by the relay connection made in initTestCase and emptied by init() before each test
    // function, so a test sees just the searches it asked for itself.
    QStringList m_fullSearches;

private slots:
    // Seeds the store once for all tests. Only the 120 numbered tasks carry "预算" in their names,
    // so the four special ones (200 to 203) do not disturb the total of 120. Those four cover the
    // type codes of the preview: a type 1 with a child, that child, a type 4 without a parent, and
    // a type 2.
    void initTestCase() {
        m_f = std::make_unique<SelectorFixture>();
        m_hub = m_f->loadHub();
        DBTask* store = DBManager::instance()->taskDb();
        QVERIFY(store);
        for (int n = 1; n <= 120; ++n)
            QVERIFY(store->addOrUpdateTask(storedTask(n, QStringLiteral("年度预算%1").arg(n))));
        TaskDetailInfo parent = storedTask(200, "父任务", 1);
        // Kept equal to the comments stored below: two for t200 and, further down, one for t203.
        parent.commentTimes = 2;
        QVERIFY(store->addOrUpdateTask(parent));
        QVERIFY(store->addOrUpdateTask(storedTask(201, "子任务", 4, "t200")));
        QVERIFY(store->addOrUpdateTask(storedTask(202, "孤立子任务", 4)));
        TaskDetailInfo plain = storedTask(203, "普通任务", 2);
        plain.commentTimes = 1;
        QVERIFY(store->addOrUpdateTask(plain));
        QVERIFY(
            store->addTaskComments({comment("c1", "t200"), comment("c2", "t200"), comment("c3", "t203")}));
        connect(&m_relay, &TaskSearchRelay::sigOpenFullTaskSearch, this,
                [this](const QString& k) { m_fullSearches << k; });
    }
    void cleanupTestCase() {
        SqliteHelperV2::closeThreadConnections();
        m_f.reset();
    }
    void init() { m_fullSearches.clear(); }

    void typingOpensAndEmptyingClosesThePopup() {
        SearchBox box(0, WebViewDeps{}, m_stores);
        box.resize(260, 39);
        box.show();
        QCOMPARE(box.lineEdit()->placeholderText(), QStringLiteral("输入关键字搜索......"));
        QTest::keyClicks(box.lineEdit(), "z");
        // A QPointer turns null when its object is destroyed, so the later check proves that the
        // popup was deleted and not merely hidden. It is polled because the deletion may need a
        // turn of the event loop.
        QPointer<AdvancedSearchWidget> popup = box.popup();
        QVERIFY(popup && popup->isVisible());
        // The popup hangs from the box's lower left corner: with a height of 39 its top is 39
        // pixels below the top of the box, in screen coordinates.
        QCOMPARE(popup->pos(), box.mapToGlobal(QPoint(0, box.height())));
        QCOMPARE(popup->hostSize(), box.window()->size()); // sized by the box's window
        QTest::keyClicks(box.lineEdit(), "w");
        QCOMPARE(box.popup(), popup.data()); // the same popup searches again
        QCOMPARE(popup->searchText(), QStringLiteral("zw"));
        box.lineEdit()->clear();
        QTRY_VERIFY(!popup);
        QVERIFY(!box.popup());
        QTest::keyClicks(box.lineEdit(), "z");
        QVERIFY(box.popup() && box.popup() != popup);
        QVERIFY(box.popup()->isSectionOpen("任务") && box.popup()->isSectionOpen("联系人"));
        QCOMPARE(box.popup()->sectionLimit("任务"), 50);
    }

    void returnOpensTheFullSearchAlsoWhenEmpty() {
        SearchBox box(0, WebViewDeps{}, m_stores);
        box.show();
        // QTest's key clicks pass through Latin-1 characters, so Chinese text goes in with
        // insert(), which emits textChanged as typing does.
        box.lineEdit()->insert("预算");
        QPointer<AdvancedSearchWidget> popup = box.popup();
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        QCOMPARE(m_fullSearches, QStringList{"预算"});
        QTRY_VERIFY(!popup);
        box.lineEdit()->clear();
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        QCOMPARE(m_fullSearches, (QStringList{"预算", ""}));
    }

    // The first constructor argument picks the mode: with 1 the text leaves through
    // colleagueCircleSearchAsked and typing opens no popup, with 0 the box searches by popup.
    void colleagueCircleModeOpensNoPopup() {
        SearchBox box(1, WebViewDeps{}, m_stores);
        QCOMPARE(box.lineEdit()->placeholderText(), QStringLiteral("输入关键字搜索同事圈......"));
        QTest::keyClicks(box.lineEdit(), "zw");
        QVERIFY(!box.popup());
        QSignalSpy asked(&box, &SearchBox::colleagueCircleSearchAsked);
        box.searchButton()->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(), QStringLiteral("zw"));
        SearchBox plain(0, WebViewDeps{}, m_stores);
        plain.searchButton()->click(); // empty text: nothing
        QVERIFY(!plain.popup());
        QTest::mouseDClick(plain.lineEdit(), Qt::LeftButton);
        plain.setSearchText("abc");
        QTest::mouseDClick(plain.lineEdit(), Qt::LeftButton);
        QCOMPARE(plain.lineEdit()->selectedText(), QStringLiteral("abc"));
        QVERIFY(plain.popup());
        // The popup is still open at this point, so the test deletes it itself and leaves no
        // window behind for the tests that follow.
        delete plain.popup();
    }

    // Follows 120 matches through the pages: 50 rows, then 100, then the remaining 20 make 120,
    // and with nothing left both the button and the head's link go. The button is fetched anew for
    // each click since it can vanish, as it does after the second.
    void taskRowsComeByFifty() {
        AdvancedSearchWidget w{WebViewDeps{}, m_stores};
        w.setSearchText("预算");
        QCOMPARE(w.taskTotal(), 120);
        QCOMPARE(headTexts(w), QStringList{"任务（共找到120条记录）+精确查找"});
        QCOMPARE(bodiesOf(w, "任务"), 50);
        QVERIFY(w.moreTasksButton());
        QCOMPARE(w.moreTasksButton()->text(), QStringLiteral("显示更多"));
        w.moreTasksButton()->click();
        QCOMPARE(bodiesOf(w, "任务"), 100);
        w.moreTasksButton()->click();
        QCOMPARE(bodiesOf(w, "任务"), 120);
        QVERIFY(!w.moreTasksButton());
        QCOMPARE(headTexts(w), QStringList{"任务（共找到120条记录）"});
        // A row's title is built from the task's showId in brackets and its manager's name, not
        // from the task's name; the picture is chosen by status.
        const SearchResultRow row = w.taskRows().first();
        QVERIFY(row.title.startsWith("(T"));
        QVERIFY(row.title.endsWith(") 李娜"));
        QVERIFY(row.image.startsWith(":/task/RUNNING_"));
        // A new search starts again at 50.
        w.setSearchText("预算1");
        QCOMPARE(w.sectionLimit("任务"), 50);
    }

    // The closed state belongs to the popup and survives a new search, unlike the row limit, which
    // goes back to 50. The head must stay when its rows go, or there would be nothing to click to
    // open the section again.
    void sectionsCloseAndStayClosed() {
        AdvancedSearchWidget w{WebViewDeps{}, m_stores};
        w.setSearchText("预算");
        w.slotHeadClicked("任务");
        QCOMPARE(bodiesOf(w, "任务"), 0);
        QVERIFY(!w.moreTasksButton());
        QCOMPARE(w.heads().size(), 1);
        w.setSearchText("预算2");
        QCOMPARE(bodiesOf(w, "任务"), 0);
        QVERIFY(!w.isSectionOpen("任务"));
        w.slotHeadClicked("任务");
        QVERIFY(bodiesOf(w, "任务") > 0);
    }

    void contactsAndGroupsBySection() {
        AdvancedSearchWidget w{WebViewDeps{}, m_stores};
        w.setHostSize(QSize(1200, 900));
        w.setSearchText("Z"); // lowered for pinyin: people and a group, no task
        QStringList contacts;
        for (const SearchResultRow& r : w.contactRows())
            contacts << r.id;
        QCOMPARE(contacts, (QStringList{"u1", "u4", "u5", "u6"}));
        QVERIFY(w.taskRows().isEmpty());
        QCOMPARE(headTexts(w), (QStringList{"联系人（共找到4条记录）", "群组（共找到2条记录）"}));
        // Comparing the width with the larger of 440 and itself is a way to demand at least 440: a
        // width of 400 would be compared with 440 and fail.
        QCOMPARE(w.width(), qMax(440, w.width()));
        // The height is capped at the host's height less 80, here 820 of 900.
        QVERIFY(w.height() <= 900 - 80);
        // Groups of another type never appear.
        m_hub->allGroupItems().value("g2")->setGroupType(3);
        // The type is changed before the search runs, so this search has to read the new value
        // from the hub. The next line but one sets it back to 1 for later tests.
        w.setSearchText("zhouhui");
        QVERIFY(w.groupRows().isEmpty());
        m_hub->allGroupItems().value("g2")->setGroupType(1);
        // Nothing at all: the grey line.
        w.setSearchText("没有这个");
        QVERIFY(w.heads().isEmpty());
        // With no heads left, a label found in the container can be taken as the message line; its
        // text is compared below to make sure.
        auto* none = w.resultContainer()->findChild<QLabel*>();
        QVERIFY(none);
        QCOMPARE(none->text(), QStringLiteral("没有找到相关的任务，请尝试其他关键字"));
        QCOMPARE(w.height(), 70);
        QVERIFY(w.width() >= none->fontMetrics().horizontalAdvance(none->text()));
    }

    // A contact leaves through the hub's sigChatTo, a task through link_to with section, id and
    // "detail". Either pick makes the popup delete itself, which is why both are made with new and
    // watched by a QPointer instead of living on the stack.
    void pickingOpensTheChatOrTheTask() {
        QSignalSpy chat(m_hub, &Im_UserListManager::sigChatTo);
        QSignalSpy link(&m_signals, &Qv_PublicSignal::link_to);
        {
            auto* w = new AdvancedSearchWidget(WebViewDeps{}, m_stores);
            QPointer<AdvancedSearchWidget> guard(w);
            w->setSearchText("wangfang");
            w->slotResBtnClicked("联系人", "u2");
            QTRY_VERIFY(!guard);
        }
        QCOMPARE(chat.count(), 1);
        QCOMPARE(chat.first().at(1).toString(), QStringLiteral("u2"));
        auto* w = new AdvancedSearchWidget(WebViewDeps{}, m_stores);
        QPointer<AdvancedSearchWidget> guard(w);
        w->setSearchText("预算");
        w->slotResBtnClicked("任务", "t7");
        QCOMPARE(link.count(), 1);
        QCOMPARE(link.first(), (QList<QVariant>{"任务", "t7", "detail"}));
        QTRY_VERIFY(!guard);
    }

    // Scrolled by 200 pixels, the list has moved its own head out of sight and a copy with the
    // same name, count and link stands in; back at 0 the copy hides. The popup has to be shown,
    // since isVisible() is false for a child of a hidden widget.
    void stickyHeadFollowsTheScroll() {
        AdvancedSearchWidget w{WebViewDeps{}, m_stores};
        w.resize(440, 300);
        w.setSearchText("预算");
        w.show();
        w.slotUserScroll(200);
        QVERIFY(w.stickyHead()->isVisible());
        QCOMPARE(w.stickyHead()->headName(), QStringLiteral("任务"));
        QCOMPARE(w.stickyHead()->countText(), QStringLiteral("（共找到120条记录）"));
        QVERIFY(w.stickyHead()->isMoreVisible());
        w.slotUserScroll(0);
        QVERIFY(!w.stickyHead()->isVisible());
    }

    // For type 4 the records come from the parent: t201 yields the comments of t200 and the
    // children of t200, which is t201 itself. Without a parent, as for t202, both lists stay
    // empty.
    void previewRecordsByTypeCode_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("comments");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("type 4 with a parent shows the parent's")
            << "t201" << true << QStringList{"c1", "c2"} << QStringList{"t201"};
        QTest::newRow("type 4 without a parent shows neither")
            << "t202" << true << QStringList{} << QStringList{};
        QTest::newRow("type 1 shows its own children")
            << "t200" << true << QStringList{"c1", "c2"} << QStringList{"t201"};
        QTest::newRow("type 2 shows comments, no children")
            << "t203" << true << QStringList{"c3"} << QStringList{};
        QTest::newRow("not stored") << "nope" << false << QStringList{} << QStringList{};
    }
    void previewRecordsByTypeCode() {
        QFETCH(QString, task);
        QFETCH(bool, found);
        QFETCH(QStringList, comments);
        QFETCH(QStringList, children);
        TaskPreviewRecords r;
        QCOMPARE(AdvancedSearchWidget::loadPreviewData(DBManager::instance()->taskDb(), task, r), found);
        QStringList got;
        for (const TaskCmmtInfo& c : r.comments.comments)
            got << c.uuid;
        got.sort();
        QCOMPARE(got, comments);
        QStringList kids;
        for (const ActTaskListItem& c : r.children)
            kids << c.uuid;
        QCOMPARE(kids, children);
        QCOMPARE(r.comments.start, 0);
    }

    // The chain runs u3, u1, u4 and leaves out the start. Pointing u4 back at u3 closes a circle,
    // and the walk must end there with the same two leaders instead of running on. The map sorts
    // by id, so the order of the walk is not checked.
    void leaderChainStopsAtAnIdSeenBefore() {
        AdvancedSearchWidget w{WebViewDeps{}, m_stores};
        QCOMPARE(w.leaderChain("u3"), (QMap<QString, QString>{{"u1", "张伟"}, {"u4", "赵文"}}));
        m_hub->findUserItem("u4")->setManagerId("u3"); // back to the start
        QCOMPARE(w.leaderChain("u3"), (QMap<QString, QString>{{"u1", "张伟"}, {"u4", "赵文"}}));
        m_hub->findUserItem("u4")->setManagerId("u1");
        QCOMPARE(w.leaderChain("u1"), (QMap<QString, QString>{{"u4", "赵文"}}));
        m_hub->findUserItem("u4")->setManagerId(QString());
        QVERIFY(w.leaderChain("nobody").isEmpty());
    }

    void previewWindowsAndTheirDismissal() {
        // Declared before the scope object, so the connection is cut before the list its handler
        // writes to is destroyed.
        QList<TaskPreviewRecords> asked;
        QObject scope; // the connection ends with the test function, also when it fails
        connect(&m_relay, &TaskSearchRelay::sigMakePreviewJson, &scope,
                [&asked](const TaskPreviewRecords& r, TaskPreviewJson* json) {
                    asked << r;
                    json->commentInfo.insert("total", r.comments.total);
                });
        AdvancedSearchWidget w{WebViewDeps{}, m_stores};
        w.setHostSize(QSize(1200, 900));
        w.move(100, 50);
        w.resize(440, 300);
        w.slotResponseTaskPreViewShow("t201");
        QTRY_COMPARE(w.previews().size(), 1);
        TaskDetailPreViewWidget* first = w.previews().value("t201");
        // The preview stands against the popup's right edge: x is 100 + 440 = 540 and y is the
        // popup's own 50. Its height of 820 equals the host's 900 less 80.
        QCOMPARE(first->geometry(), QRect(540, 50, 600, 820));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().managerLeaders, (QMap<QString, QString>{{"u1", "张伟"}, {"u4", "赵文"}}));
        QCOMPARE(asked.first().creatorLeaders, (QMap<QString, QString>{{"u4", "赵文"}}));
        // A second request for the same task replaces the window.
        QPointer<TaskDetailPreViewWidget> older(first);
        w.slotResponseTaskPreViewShow("t201");
        QTRY_VERIFY(!older);
        QCOMPARE(w.previews().size(), 1);
        // One window: another task's dismiss leaves it, its own removes it.
        w.slotResponseTaskPreViewShowDismiss("t203");
        QCOMPARE(w.previews().size(), 1);
        w.slotResponseTaskPreViewShowDismiss("t201");
        QVERIFY(w.previews().isEmpty());
        // Two windows: any dismiss removes both.
        w.slotResponseTaskPreViewShow("t200");
        w.slotResponseTaskPreViewShow("t203");
        QTRY_COMPARE(w.previews().size(), 2);
        w.slotResponseTaskPreViewShowDismiss("t999");
        QVERIFY(w.previews().isEmpty());
        // A task that is not stored gives no window.
        w.slotResponseTaskPreViewShow("nope");
        // There is no event to wait for when nothing should appear, so a fixed pause gives the job
        // time to finish before the count is read.
        QTest::qWait(100);
        QVERIFY(w.previews().isEmpty());
    }

    // Deletes the popup right after its request, twenty times over, so the deletion can meet the
    // job at different stages. No result may reach the relay or open a window.
    void aPopupClosedWhileItsJobRunsDropsTheResult() {
        int built = 0;
        QObject scope;
        connect(&m_relay, &TaskSearchRelay::sigMakePreviewJson, &scope,
                [&built](const TaskPreviewRecords&, TaskPreviewJson*) { ++built; });
        for (int i = 0; i < 20; ++i) {
            auto* w = new AdvancedSearchWidget(WebViewDeps{}, m_stores);
            w->slotResponseTaskPreViewShow("t200");
            delete w;
        }
        QThreadPool::globalInstance()->waitForDone(5000);
        // waitForDone() only waits for the pool's threads and runs no events. This pause lets
        // results queued to the main thread arrive, so that one wrongly delivered would be
        // counted.
        QTest::qWait(50);
        QCOMPARE(built, 0);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TaskDetailPreViewWidget*>(top));
    }

    void closingThePopupRemovesItsPreviews() {
        auto* w = new AdvancedSearchWidget(WebViewDeps{}, m_stores);
        w->slotResponseTaskPreViewShow("t200");
        QTRY_COMPARE(w->previews().size(), 1);
        QPointer<TaskDetailPreViewWidget> preview(w->previews().first());
        w->close(); // deletes itself
        QTRY_VERIFY(!preview);
    }

    void restingOnATaskRowAsksOnce() {
        AdvancedSearchBody row;
        row.setData(SearchResultRow{"任务", "(T1) 李娜", "t1", ":/task/RUNNING_0.png", "名字"});
        QSignalSpy ask(&row, &AdvancedSearchBody::sigRequestPreViewTaskInfo);
        // The timer's slot is called directly, so the test does not depend on a real hover or its
        // delay.
        row.slotTimerShot();
        QCOMPARE(ask.count(), 1);
        QCOMPARE(ask.first().first().toString(), QStringLiteral("t1"));
        QSignalSpy picked(&row, &AdvancedSearchBody::sigItemSelected);
        row.resize(400, 40);
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().toString(), QStringLiteral("任务"));
    }
};

QTEST_MAIN(tst_TaskSearchBox)
#include "tst_TaskSearchBox.moc"

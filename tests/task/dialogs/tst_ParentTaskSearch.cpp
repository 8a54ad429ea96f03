// The parent-task dialog over a task store: pages of 50 with "获取更多", "无" for no parent, the
// search, and what a choice reports.
#include <QtTest>

#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "task/dialogs/ParentTaskSearchDialog.h"
#include "tests/support/TestStores.h"
#include "tests/task/TaskActionTestEnv.h"
#include "tests/task/dialogs/TaskDialogsTestKit.h"

// Signs in once, writes 120 generated tasks to the store, and then lets each test open its own
// dialog on that shared data. Tests drive the dialog through its child widgets, found by object
// name, or by emitting the list's signals, and read the outcome from signal spies. The expected
// counts and positions follow from the tasks made in initTestCase, so a change there shifts
// numbers in nearly every test. The metatype declaration lets a list item pointer be held in a
// QVariant.
Q_DECLARE_METATYPE(QListWidgetItem*)

namespace {
// Compares the whole text of a row and returns nullptr when there is no match, so it serves to
// prove absence as well as to find a row.
QListWidgetItem* itemWithText(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return list->item(i);
    return nullptr;
}
} // namespace

class tst_ParentTaskSearch : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    HttpTestServer m_server;
    DBTask* m_store = nullptr;
    QHash<QString, TaskDetailInfo> m_tasks;

    // Only collects the task in m_tasks; the store sees it at the syncTask call. The dates grow by
    // one second per n, so a higher number is newer and is listed earlier. A followed task has
    // another creator and "u-me" among its followers, which puts it under the followed tab instead
    // of my own tasks. For n = 7 the id is p-007 and the number is T7.
    void add(int n, const QString& name, int groupType = 0, bool followed = false) {
        TaskDetailInfo t;
        t.uuid = QStringLiteral("p-%1").arg(n, 3, 10, QLatin1Char('0'));
        t.showId = QStringLiteral("T%1").arg(n);
        t.name = name;
        t.status = QStringLiteral("RUNNING");
        t.groupType = groupType;
        t.version = n;
        t.lastOptDate = t.lastUpDate = QDateTime::fromMSecsSinceEpoch(1700000000000 + n * 1000);
        if (followed) {
            t.creatorId = QStringLiteral("u-other");
            t.followers.insert(QStringLiteral("u-me"), QStringLiteral("我"));
        } else {
            t.creatorId = QStringLiteral("u-me");
        }
        m_tasks.insert(t.uuid, t);
    }

    // A dialog shown and filled by its first list request.
    std::unique_ptr<ParentTaskSearchDialog> open(const QString& taskId = QString()) {
        auto d = std::make_unique<ParentTaskSearchDialog>(taskId, m_stores, nullptr);
        d->show();
        // On failure QTRY_VERIFY leaves with a plain return, which does not compile in a function
        // that returns a value, hence the lambda. After a timeout the test is marked as failed,
        // but the dialog is still returned.
        [&] { QTRY_VERIFY(d->list(0)->count() > 0); }();
        return d;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        m_store = signInForTaskTests(m_dir.path(), m_server);
        QVERIFY(m_store);
        // Task 7 alone gets a type other than 0, so theTypeTravelsWithTheTask can tell a reported
        // type from a default.
        for (int n = 1; n <= 118; ++n)
            add(n, QStringLiteral("计划%1").arg(n), n == 7 ? 3 : 0);
        add(119, QStringLiteral("(草稿)预算"));
        // The newest task of all, but followed rather than mine, so my own list starts with T119.
        add(120, QStringLiteral("关注的任务"), 0, true);
        QVERIFY(m_store->syncTask(m_tasks, nullptr, false)); // one write
    }

    void pagesOfFifty() {
        QElapsedTimer clock;
        clock.start();
        auto d = open();
        // The first fill is delayed on purpose, so a test must wait for rows, as open() does,
        // before it looks at the list.
        QVERIFY(clock.elapsed() >= 250); // a moment after the first show
        QListWidget* list = d->list(0);
        QCOMPARE(list->item(0)->text(), QStringLiteral("无"));
        // "无", 50 tasks and "获取更多", which makes row 51 the last one.
        QCOMPARE(list->count(), 1 + 50 + 1);
        QCOMPARE(list->item(51)->text(), QStringLiteral("获取更多"));

        // A double click on "获取更多" does nothing; a click fetches the next page.
        QSignalSpy chosen(d.get(), &ParentTaskSearchDialog::parentTaskSelected);
        emit list->itemDoubleClicked(list->item(51));
        QCOMPARE(list->count(), 52);
        QVERIFY(chosen.isEmpty());
        emit list->itemClicked(list->item(51));
        QCOMPARE(list->count(), 1 + 100 + 1);
        // After the second page the "获取更多" row has moved to 101. The third page brings the
        // remaining 19 tasks.
        emit list->itemClicked(list->item(101));
        QCOMPARE(list->count(), 1 + 119); // 119 of mine, the last page without "获取更多"
        QVERIFY(!itemWithText(list, QStringLiteral("获取更多")));
    }

    // The id given to the dialog is the task whose parent is being chosen, and it must not be
    // offered to itself. Excluding p-120 changes nothing in my own list, since that task is only
    // followed, so T119 still comes first.
    void theTaskItselfIsNoCandidate() {
        auto d = open(QStringLiteral("p-120"));
        auto d2 = open(QStringLiteral("p-119"));
        for (int i = 0; i < d2->list(0)->count(); ++i)
            QVERIFY(!d2->list(0)->item(i)->text().startsWith(QStringLiteral("(T119)")));
        QCOMPARE(d->list(0)->item(1)->text(), QStringLiteral("(T119)(草稿)预算"));
    }

    // The arguments are id, number, type and title. The row shows the number in parentheses before
    // the title, and only that first pair may be removed: "(T119)(草稿)预算" has to give "(草稿)预算".
    void choosingReportsIdNumberTypeAndTitle() {
        auto d = open();
        QSignalSpy chosen(d.get(), &ParentTaskSearchDialog::parentTaskSelected);
        QListWidget* list = d->list(0);
        // Newest first: the task whose own name begins with a part in parentheses.
        emit list->itemDoubleClicked(list->item(1));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(0).toString(), QStringLiteral("p-119"));
        QCOMPARE(chosen.first().at(1).toString(), QStringLiteral("T119"));
        QCOMPARE(chosen.first().at(3).toString(), QStringLiteral("(草稿)预算"));
        QVERIFY(!d->isVisible());
    }

    void theTypeTravelsWithTheTask() {
        auto d = open();
        // The search also matches task numbers, and the results are there as soon as setText
        // returns. The wanted row is found by its text, so the test does not depend on its
        // position.
        d->findChild<QLineEdit*>(QStringLiteral("searchKey_LEdit"))->setText(QStringLiteral("T7"));
        QListWidget* results = d->list(3);
        QListWidgetItem* seven = itemWithText(results, QStringLiteral("(T7)计划7"));
        QVERIFY(seven);
        results->setCurrentItem(seven);
        QSignalSpy chosen(d.get(), &ParentTaskSearchDialog::parentTaskSelected);
        d->findChild<QPushButton*>(QStringLiteral("ptsd_confirm_btn"))->click();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(2).toInt(), 3);
    }

    // Two outcomes a receiver must keep apart. Confirming with nothing selected just closes the
    // dialog and reports no choice, while choosing "无" reports id "0" with an empty number, type 0
    // and an empty title.
    void noParentAndNothingChosen() {
        auto d = open();
        QSignalSpy chosen(d.get(), &ParentTaskSearchDialog::parentTaskSelected);
        QSignalSpy closed(d.get(), &ParentTaskSearchDialog::sigCloseWin);
        d->findChild<QPushButton*>(QStringLiteral("ptsd_confirm_btn"))->click();
        QVERIFY(chosen.isEmpty());
        QCOMPARE(closed.count(), 1);

        auto again = open();
        QSignalSpy none(again.get(), &ParentTaskSearchDialog::parentTaskSelected);
        emit again->list(0)->itemDoubleClicked(again->list(0)->item(0));
        QCOMPARE(none.count(), 1);
        QCOMPARE(none.first().at(0).toString(), QStringLiteral("0"));
        QVERIFY(none.first().at(1).toString().isEmpty());
        QCOMPARE(none.first().at(2).toInt(), 0);
        QVERIFY(none.first().at(3).toString().isEmpty());
    }

    void searchFollowsTheText() {
        auto d = open();
        auto* key = d->findChild<QLineEdit*>(QStringLiteral("searchKey_LEdit"));
        auto* stack = d->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        const int tabItems = d->list(0)->count();
        key->setText(QStringLiteral("计"));
        QCOMPARE(stack->currentIndex(), 1);
        QCOMPARE(d->list(3)->item(0)->text(), QStringLiteral("(T118)计划118"));
        // 50 hits and "获取更多". Results have no "无" row, so the first task stands at row 0 here and
        // not at row 1.
        QCOMPARE(d->list(3)->count(), 50 + 1);
        key->setText(QStringLiteral("计划11"));
        QCOMPARE(d->list(3)->count(), 10); // 11 and 110 to 118
        QVERIFY(!itemWithText(d->list(3), QStringLiteral("无")));
        key->setText(QStringLiteral("没有这个"));
        QCOMPARE(d->list(3)->count(), 0);
        // Emptying the text returns to the tab page, whose rows were left alone during the search.
        key->clear();
        QCOMPARE(stack->currentIndex(), 0);
        QCOMPARE(d->list(0)->count(), tabItems);
    }

    // The two rows are "无" and T120. The count is taken again after leaving and coming back,
    // because a second fill would add rows.
    void followedTabFillsOnce() {
        auto d = open();
        d->findChild<QPushButton*>(QStringLiteral("m_pMyAttentionPBtn"))->click();
        QCOMPARE(d->list(1)->count(), 2);
        QCOMPARE(d->list(1)->item(1)->text(), QStringLiteral("(T120)关注的任务"));
        QVERIFY(d->findChild<QPushButton*>(QStringLiteral("m_pMyAttentionPBtn"))->isChecked());
        QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("m_pMyTaskPBtn"))->isChecked());
        d->findChild<QPushButton*>(QStringLiteral("m_pMyTaskPBtn"))->click();
        d->findChild<QPushButton*>(QStringLiteral("m_pMyAttentionPBtn"))->click();
        QCOMPARE(d->list(1)->count(), 2);
    }

    // Unlike a filled tab, an empty one asks again at every visit, so the second click brings a
    // second box. The answerer is set up before the first click because a modal box holds up the
    // code that opened it.
    void anEmptyTabWarnsEachVisit() {
        auto d = open();
        ModalBoxAnswerer boxes;
        d->findChild<QPushButton*>(QStringLiteral("m_pMyNoticePBtn"))->click();
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lastHas(QStringLiteral("获取 我的通知")));
        QVERIFY(boxes.lastHas(QStringLiteral("暂时没有可选择的项目。")));
        d->findChild<QPushButton*>(QStringLiteral("m_pMyTaskPBtn"))->click();
        d->findChild<QPushButton*>(QStringLiteral("m_pMyNoticePBtn"))->click();
        QCOMPARE(boxes.count(), 2);
    }
};

// The dialog is made of widgets, which need the QApplication this macro creates.
QTEST_MAIN(tst_ParentTaskSearch)
#include "tst_ParentTaskSearch.moc"

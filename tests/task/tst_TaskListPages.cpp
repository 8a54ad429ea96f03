// The page lists against the plain statements they answer for: COUNT(*) for the total and
// ORDER BY … LIMIT … OFFSET over the whole rows for the page. The store reads them another way
// (one pass for the order and the total, then the shown rows), so the rows, their order (also
// among equal keys), the total and the marks and likes of each row must stay as those give.
// Only among followed tasks (kind 4) with equal keys the order was never fixed (it followed the
// order the rows had been written in, as the plan went), so there the sort keys are compared.

#include "app/SessionValues.h"
#include "task/store/DBTask.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kListPassword = QStringLiteral("p4g3s1");
const QString kListMe = QStringLiteral("u-me");

QDateTime listAt(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime(); }

const char* const kListStatuses[] = {"WAITING_AGREE", "WAITING", "RUNNING", "POST_PONE",
                                     "FINISH_DELAY",  "FINISH",  "CANCEL"};

// 84 tasks over every group type, status and role, with few distinct sort keys so that most
// orders have long runs of equal keys; some deleted, some kind-4 children of a liked parent.
TaskDetailInfo listTask(int i) {
    TaskDetailInfo t;
    t.uuid = QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
    t.showId = QStringLiteral("%1%2").arg(i % 2 ? QStringLiteral("A") : QStringLiteral("B")).arg(i % 5);
    t.name = QStringLiteral("任务 %1").arg(i);
    t.groupType = i % 8;
    t.status = QString::fromLatin1(kListStatuses[i % 7]);
    t.compId = QStringLiteral("c1");
    t.creatorId = i % 3 == 0 ? kListMe : QStringLiteral("u-c");
    t.creatorName = i % 3 == 1 ? QStringLiteral("王芳") : QStringLiteral("张伟");
    t.managerId = i % 2 == 0 ? kListMe : QStringLiteral("u-m");
    t.managerName = i % 4 < 2 ? QStringLiteral("李娜") : QStringLiteral("刘洋");
    if (i % 5 == 0 || i % 3 == 2)
        t.partners.insert(kListMe, QStringLiteral("我"));
    if (i % 4 == 1)
        t.followers.insert(kListMe, QStringLiteral("我"));
    t.priority = i % 3;
    t.lastOptDate = listAt(5000 + (i % 6) * 1000);
    t.planStartDate = listAt(7000 + (i % 4) * 1000);
    if (i % 5)
        t.planEndDate = listAt(9000 + (i % 3) * 1000);
    t.createDate = listAt(1000);
    t.deleted = i % 9 == 0;
    if (t.groupType == 4)
        t.parentUuid = i % 16 == 4 ? QString() : QStringLiteral("t01");
    t.version = 1;
    return t;
}

struct Expected {
    QString id;
    bool newStatus;
    bool newComment;
    int likes;
};

} // namespace

class tst_TaskListPages : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DBTask> m_store;

    // The page as the plain statements give it, on the store's own connection.
    bool expected(int kind, int count, int start, int sort, int& total, QList<Expected>& rows) {
        const QString conn = m_store->open();
        if (conn.isEmpty())
            return false;
        QSqlDatabase db = QSqlDatabase::database(conn, false);
        const QString join =
            QStringLiteral(" FROM TBL_TASK_BASE B JOIN TBL_TASK_EXTRA E ON B.ID=E.TASK_ID WHERE ") +
            DBTask::listKindCondition(kind);
        bool ok = false;
        {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("SELECT COUNT(*)") + join) && q.next();
            total = ok ? q.value(0).toInt() : -1;
        }
        if (ok) {
            QSqlQuery q(db);
            ok = q.prepare(
                QStringLiteral("SELECT B.ID,B.NAME,B.SUMMARY,B.CREATOR_NAME,B.MANAGER_NAME,B.GROUP_TYPE,"
                               "B.PARENT_ID,B.STATUS,E.FILE_NUM") +
                join + QStringLiteral(" ORDER BY ") + DBTask::listOrder(sort) +
                QStringLiteral(" LIMIT ? OFFSET ?"));
            q.addBindValue(count);
            q.addBindValue(start);
            ok = ok && q.exec();
            while (ok && q.next()) {
                Expected e;
                e.id = q.value(0).toString();
                const QString likeKey = q.value(5).toInt() == 4 ? q.value(6).toString() : e.id;
                QSqlQuery m(db);
                m.prepare(QStringLiteral(
                    "SELECT IS_STATUS_NEW,IS_COMMENT_NEW FROM TBL_TASK_STATE WHERE TASK_ID=?"));
                m.addBindValue(e.id);
                const bool marked = m.exec() && m.next();
                e.newStatus = marked && m.value(0).toInt() != 0;
                e.newComment = marked && m.value(1).toInt() != 0;
                QSqlQuery l(db);
                l.prepare(QStringLiteral("SELECT SUM(LIKED_NUM) FROM TBL_TASK_COMMENT WHERE TASK_ID=? AND "
                                         "CREATOR_ID=? AND LIKED_NUM>0"));
                l.addBindValue(likeKey.isEmpty() ? QStringLiteral("\x01none") : likeKey);
                l.addBindValue(kListMe);
                e.likes = l.exec() && l.next() ? l.value(0).toInt() : 0;
                rows << e;
            }
        }
        SqliteHelperV2::close(conn);
        return ok;
    }

    // The sort-key values of the tasks, in the given order.
    QStringList keys(const QStringList& ids, int sort) {
        const QString conn = m_store->open();
        QStringList out;
        QString columns = DBTask::listOrder(sort);
        columns.remove(QStringLiteral(" DESC"));
        for (const QString& id : ids) {
            QSqlQuery q(QSqlDatabase::database(conn, false));
            q.prepare(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM TBL_TASK_BASE WHERE ID=?"));
            q.addBindValue(id);
            QString key;
            if (q.exec() && q.next()) {
                for (int c = 0; c < q.record().count(); ++c)
                    key += q.value(c).toString() + QLatin1Char('|');
            }
            out << key;
        }
        SqliteHelperV2::close(conn);
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        setUserId(kListMe);
        m_store = std::make_unique<DBTask>(m_dir.filePath(QStringLiteral("lists.db")), kListPassword);
        QHash<QString, TaskDetailInfo> all;
        for (int i = 0; i < 84; ++i)
            all.insert(listTask(i).uuid, listTask(i));
        QVERIFY(m_store->syncTask(all, nullptr, true));
        // Likes of my comments on the kind-4 parent and on a few tasks; one of someone else's.
        QList<TaskCmmtInfo> comments;
        for (int i : {1, 2, 10, 12, 16, 24}) {
            TaskCmmtInfo c;
            c.uuid = QStringLiteral("c%1").arg(i);
            c.subjectId = listTask(i).uuid;
            c.creatorId = i == 24 ? QStringLiteral("u-c") : kListMe;
            c.createDate = listAt(2000 + i);
            c.likedNum = i % 7 + 1;
            c.version = i;
            comments << c;
        }
        QVERIFY(m_store->addTaskComments(comments));
        QStringList changed;
        QVERIFY(m_store->setTaskUnReaded({"t02", "t04", "t10", "t13", "t20", "t36"}, changed));
    }
    void cleanupTestCase() {
        SqliteHelperV2::closeThreadConnections();
        m_store.reset();
    }

    void samePagesAsThePlainStatements_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sort");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        for (int kind = 0; kind <= 4; ++kind) {
            for (int sort = 0; sort < 16; ++sort) {
                for (const auto& page : {qMakePair(5, 0), qMakePair(5, 5), qMakePair(4, 9)}) {
                    QTest::addRow("kind %d order %d count %d from %d", kind, sort, page.first, page.second)
                        << kind << sort << page.first << page.second;
                }
            }
        }
        QTest::newRow("beyond the end") << 0 << 1 << 5 << 80;
        QTest::newRow("whole list") << 3 << 14 << 100 << 0;
        QTest::newRow("unknown order") << 4 << 99 << 5 << 0;
    }
    void samePagesAsThePlainStatements() {
        QFETCH(int, kind);
        QFETCH(int, sort);
        QFETCH(int, count);
        QFETCH(int, start);
        int total = 0;
        QList<Expected> rows;
        QVERIFY(expected(kind, count, start, sort, total, rows));
        TaskListPage page;
        QVERIFY(m_store->getTaskMainList(kind, count, start, sort, &page));
        QCOMPARE(page.total, total);
        QStringList got, want;
        for (const ActTaskListItem& item : page.list)
            got << item.uuid;
        for (const Expected& e : rows)
            want << e.id;
        if (kind == 4) {
            QCOMPARE(keys(got, sort), keys(want, sort));
            return;
        }
        QCOMPARE(got, want);
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(page.list.at(i).newStatus, rows.at(i).newStatus);
            QCOMPARE(page.list.at(i).newComment, rows.at(i).newComment);
            QCOMPARE(page.list.at(i).myCommentLikedNum, rows.at(i).likes);
        }
    }

    // Among equal keys the followed tasks may come in another order, but every page of the
    // whole list together still holds each task once.
    void followedPagesHoldEachTaskOnce() {
        for (int sort = 0; sort < 16; ++sort) {
            QStringList all, want;
            int total = 0;
            for (int start = 0; start < 30; start += 4) {
                TaskListPage page;
                QVERIFY(m_store->getTaskMainList(4, 4, start, sort, &page));
                total = page.total;
                for (const ActTaskListItem& item : page.list)
                    all << item.uuid;
            }
            QList<Expected> rows;
            QVERIFY(expected(4, 100, 0, sort, total, rows));
            for (const Expected& e : rows)
                want << e.id;
            all.sort();
            want.sort();
            QCOMPARE(all, want);
        }
    }

    // The kinds count something and the fixture has marks and likes to show, so the table above
    // compares real rows.
    void fixtureCoversTheCases() {
        int shownLikes = 0, shownMarks = 0;
        for (int kind = 0; kind <= 4; ++kind) {
            TaskListPage page;
            QVERIFY(m_store->getTaskMainList(kind, 100, 0, 0, &page));
            QVERIFY2(page.total > 3, qPrintable(QString::number(kind)));
            for (const ActTaskListItem& item : page.list) {
                shownLikes += item.myCommentLikedNum > 0;
                shownMarks += item.newStatus;
                QVERIFY(!item.deleted);
            }
        }
        QVERIFY(shownLikes >= 2);
        QVERIFY(shownMarks >= 2);
    }

    // The page keeps what the caller already holds and appends to it.
    void appendsToTheCallersList() {
        TaskListPage page;
        page.list << ActTaskListItem();
        QVERIFY(m_store->getTaskMainList(0, 3, 0, 1, &page));
        QCOMPARE(page.list.size(), 4);
        QVERIFY(page.list.first().uuid.isEmpty());
    }
};

QTEST_MAIN(tst_TaskListPages)
#include "tst_TaskListPages.moc"

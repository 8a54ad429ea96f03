// lina signs in to the local demo service, synchronises her tasks into a fresh store, reads them
// back, takes and gives up an edit lock, and creates a task that the next synchronisation brings.
#include "api/ApiUrls.h"
#include "api/JsonTaskParsers.h"
#include "api/MyHttp.h"
#include "app/SessionValues.h"
#include "storage/DBManager.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/actions/ActTaskGetLockDetail.h"
#include "task/actions/ActTaskNew.h"
#include "task/actions/ActTaskReleaseLock.h"
#include "task/actions/ActTaskSync.h"
#include "task/store/DBTask.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/task/TaskActionTestEnv.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct SyncPages {
    QList<QByteArray> pages;
    static void take(QByteArray* data, void* me) { static_cast<SyncPages*>(me)->pages << *data; }
};

// What the synchronisation manager does with a page: the tasks of the company, as one write.
bool applyPage(const QByteArray& page, DBTask* store, QStringList* ids) {
    QHash<QString, TaskDetailInfo> tasks;
    for (const QJsonValue& v : QJsonDocument::fromJson(page).object().value("task").toArray()) {
        TaskDetailInfo t;
        if (JsonTask().parseTaskDetail(v.toObject(), t) && t.compId == getCompanyId())
            tasks.insert(t.uuid, t);
    }
    if (ids)
        *ids = tasks.keys();
    return !tasks.isEmpty() && store->syncTask(tasks, nullptr, false);
}
} // namespace

class tst_TaskDemoEndToEnd : public QObject {
    Q_OBJECT
    TestStores m_stores;
private slots:
    void linaWorksWithHerTasks();
};

void tst_TaskDemoEndToEnd::linaWorksWithHerTasks() {
    QTemporaryDir dir;
    LocalDemoService service;
    QVERIFY(service.start(dir.path()));
    pointClientAt(dir.path(), service.http()->hostAndPort());
    TaskQueryAction::setTimeoutForTests(5000);

    // 1. Sign in, then synchronise into the store.
    MyHttp login;
    QSignalSpy loggedIn(&login, &MyHttp::finished);
    login.postForm(apiUrls().userLogin, {qMakePair(QStringLiteral("identify"), QStringLiteral("lina")),
                                         qMakePair(QStringLiteral("password"), QStringLiteral("Demo@2026"))});
    QVERIFY(loggedIn.wait(5000));
    const QJsonObject session = QJsonDocument::fromJson(login.readAll()).object();
    QCOMPARE(session.value("result").toInt(-1), 0);
    const QString me = session.value("user").toObject().value("uuid").toString();
    const QString comp = session.value("comp").toObject().value("uuid").toString();
    setApiToken(session.value("token").toString());
    setUserId(me);
    setApiUserId(me);
    setCompanyId(comp);
    setApiCompanyId(comp);
    DBTask* store = DBManager::instance()->taskDb();
    QVERIFY(store);

    SyncPages sync;
    ActTaskSync page(m_stores);
    page.setCallback(&SyncPages::take, &sync);
    page.start();
    QTRY_COMPARE_WITH_TIMEOUT(sync.pages.size(), 1, 5000);
    QCOMPARE(service.http()->requestsTo("/qtask/api/task/sync.json").last().queryValue("client_version"),
             QStringLiteral("-1"));
    QStringList firstIds;
    QVERIFY(applyPage(sync.pages.at(0), store, &firstIds));
    QCOMPARE(firstIds.size(), 40); // all her tasks, none of the other company
    QVERIFY(!store->bTaskExistLocal("t-other-0001"));
    const int version = store->getTaskVersion();
    QVERIFY(version > 0);

    // 2. The main list and a detail from the store.
    TaskListPage list;
    QVERIFY(store->getTaskMainList(0, 20, 0, 1, &list));
    QVERIFY(!list.list.isEmpty());
    const QString taskId = list.list.first().uuid;
    const int before = service.http()->requestCount();
    TaskSeen<ActTaskGetDetailRsp> detail;
    ActTaskGetDetail get(m_stores);
    get.startAsync(taskId, SourceLocalFirst, &TaskSeen<ActTaskGetDetailRsp>::take, &detail);
    QCOMPARE(detail.calls, 1);
    QVERIFY(detail.last.isSucced);
    QCOMPARE(detail.last.detail.uuid, taskId);
    QCOMPARE(service.http()->requestCount(), before);

    // 3. Take the edit lock and give it up; then the lock is free again.
    TaskSeen<ActTaskGetLockDetailRsp> locked;
    ActTaskGetLockDetail lock(m_stores);
    QVERIFY(lock.startAsync(taskId, &TaskSeen<ActTaskGetLockDetailRsp>::take, &locked));
    QTRY_COMPARE_WITH_TIMEOUT(locked.calls, 1, 5000);
    QVERIFY2(locked.last.isSucced, qPrintable(locked.last.msg));
    QVERIFY(!locked.last.lockKey.isEmpty());
    QCOMPARE(locked.last.task.lockStatus, 1);
    TaskSeen<ActTaskReleaseLockRsp> released;
    ActTaskReleaseLock release;
    QVERIFY(
        release.startAsync(taskId, locked.last.lockKey, &TaskSeen<ActTaskReleaseLockRsp>::take, &released));
    QTRY_COMPARE_WITH_TIMEOUT(released.calls, 1, 5000);
    QVERIFY2(released.last.isSucced, qPrintable(released.last.msg));
    QVERIFY(
        release.startAsync(taskId, locked.last.lockKey, &TaskSeen<ActTaskReleaseLockRsp>::take, &released));
    QTRY_COMPARE_WITH_TIMEOUT(released.calls, 2, 5000);
    QVERIFY(!released.last.isSucced); // the key is spent

    // 4. Create a task; the next page brings it with a new version.
    TaskCreateRecord record;
    record.name = QStringLiteral("整理演示数据");
    record.managerIds = {QStringLiteral("u-0003")};
    record.planEndDate = QDateTime::currentDateTimeUtc().addDays(7);
    TaskSeen<ActTaskNewRsp> created;
    ActTaskNew create(m_stores);
    create.setTaskData(record, &TaskSeen<ActTaskNewRsp>::take, &created);
    create.start();
    QTRY_COMPARE_WITH_TIMEOUT(created.calls, 1, 5000);
    QVERIFY2(created.last.isSucced, qPrintable(created.last.msg));
    const QString newId = created.last.task.uuid;
    QVERIFY(!newId.isEmpty());
    QVERIFY(!created.last.task.showId.isEmpty());
    page.start();
    QTRY_COMPARE_WITH_TIMEOUT(sync.pages.size(), 2, 5000);
    QCOMPARE(service.http()->requestsTo("/qtask/api/task/sync.json").last().queryValue("client_version"),
             QString::number(version));
    QStringList nextIds;
    QVERIFY(applyPage(sync.pages.at(1), store, &nextIds));
    QCOMPARE(nextIds, QStringList{newId});
    QVERIFY(store->getTaskVersion() > version);
    TaskDetailInfo stored;
    QVERIFY(store->getTaskDetailByTaskId(newId, stored));
    QCOMPARE(stored.name, record.name);
    QCOMPARE(stored.managerId, QStringLiteral("u-0003"));
    TaskListPage mine;
    QVERIFY(store->getTaskMainList(1, 100, 0, 1, &mine));
    bool listed = false;
    for (const ActTaskListItem& row : mine.list)
        listed = listed || row.uuid == newId;
    QVERIFY(listed);
}

QTEST_MAIN(tst_TaskDemoEndToEnd)
#include "tst_TaskDemoEndToEnd.moc"

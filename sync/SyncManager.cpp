#include "sync/SyncManager.h"

#include <utility>

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

#include "api/JsonReply.h"
#include "api/JsonTaskParsers.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "storage/UserStoreSource.h"
#include "sync/SyncHandShake.h"
#include "sync/SyncTaskCheckManager.h"
#include "task/store/DBTask.h"

class SyncManager::Worker : public QThread {
public:
    explicit Worker(SyncManager* owner) : m_owner(owner) {}
    void run() override { m_owner->workerLoop(); }

private:
    SyncManager* m_owner;
};

namespace {

// One of the task store's versions; -1 without a store.
int storedVersion(UserStoreSource& stores, int (DBTask::*versionOf)()) {
    DBTask* store = stores.taskDb();
    return store ? (store->*versionOf)() : -1;
}

QJsonObject objectOf(const QByteArray& bytes) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    return doc.isObject() ? doc.object() : QJsonObject();
}

} // namespace

SyncManager::SyncManager(UserStoreSource& stores, QObject* parent)
    : QObject(parent), m_stores(stores), m_actTaskSync(stores), m_actTaskSyncDel(stores),
      m_actTaskSyncCmmt(stores) {
    qRegisterMetaType<SyncStatus>("SyncStatus");
    m_worker = new Worker(this);
    m_worker->start();
    m_actTaskSync.setCallback(&SyncManager::onTaskSyncReply, this);
    m_actTaskSyncCmmt.setCallback(&SyncManager::onCommentSyncReply, this);
    m_actTaskSyncDel.setCallback(&SyncManager::onTaskDelSyncReply, this);
    connect(&m_actTaskSyncUnRead, &ActTaskSyncUnRead::sigGetHttpResult, this,
            &SyncManager::slotSyncTaskUnRead);
    m_pCheckManager = new SyncTaskCheckManager(stores);
    connect(m_pCheckManager, &SyncTaskCheckManager::sig_syncFinish, this, &SyncManager::on_syncFinish);
    connect(m_pCheckManager, &SyncTaskCheckManager::sig_syncCheckFinish, this,
            &SyncManager::on_syncCheckFinish);
}

SyncManager::~SyncManager() {
    m_actTaskSync.cancel();
    m_actTaskSyncCmmt.cancel();
    m_actTaskSyncDel.cancel();
    m_actTaskSyncUnRead.cancel();
    {
        QMutexLocker l(&m_queueMutex);
        m_bRunning = false;
        m_queueEvent.wakeAll();
    }
    m_worker->wait();
    delete m_worker;
    delete m_pCheckManager;
}

void SyncManager::setSyncFinishCallback(FinishCallback fn) { m_finishCallback = fn; }

void SyncManager::setNewTaskReceiver(std::function<void(const QStringList&)> fn) {
    m_newTasks = fn;
    m_pCheckManager->setNewTaskReceiver(std::move(fn));
}

void SyncManager::loadCommentsOfNewTasks() {
    if (!m_pageComments) {
        UserStoreSource& stores = m_stores;
        const auto taskStore = [&stores] { return stores.taskDb(); };
        m_pageComments = std::make_unique<SyncHandShake>(taskStore);
        m_checkComments = std::make_unique<SyncHandShake>(taskStore);
    }
    SyncHandShake* pages = m_pageComments.get();
    SyncHandShake* checks = m_checkComments.get();
    m_newTasks = [pages](const QStringList& ids) { pages->getCmmtsByIds(ids); };
    m_pCheckManager->setNewTaskReceiver([checks](const QStringList& ids) { checks->getCmmtsByIds(ids); });
}

void SyncManager::initFirstSyncFlag() {
    const int version = storedVersion(m_stores, &DBTask::getTaskVersion);
    QMutexLocker l(&m_stateMutex);
    m_bIsFirstSync = version == -1;
}

bool SyncManager::isTaskSyncIdle() const {
    QMutexLocker l(&m_stateMutex);
    return m_bTaskSyncIdle;
}

bool SyncManager::isCommentSyncIdle() const {
    QMutexLocker l(&m_stateMutex);
    return m_bCmmtSyncIdle;
}

void SyncManager::emitStatus(int s) { emit Qv_PublicSignal::instance()->sigSyncStatusChange(SyncStatus(s)); }

void SyncManager::startSync(bool withComment, bool withUnread) {
    m_pCheckManager->stop();
    bool start = false;
    {
        QMutexLocker l(&m_stateMutex);
        m_bNeedSyncCmmt = m_bNeedSyncCmmt || withComment;
        m_bNeedSyncUnRead = m_bNeedSyncUnRead || withUnread;
        if (m_bTaskSyncIdle) {
            m_bTaskSyncIdle = false;
            start = true;
        } else {
            m_bTaskSyncPending = true;
        }
    }
    if (start) {
        m_actTaskSync.start();
        emitStatus(SYNC_TASK_START);
    }
}

void SyncManager::on_userLogin(int status, UserStatus loginstat, QString describe) {
    Q_UNUSED(loginstat);
    Q_UNUSED(describe);
    if (status == 0)
        startSync(true, true);
}

void SyncManager::on_syncFinish(ESyncType type, QStringList& taskids) {
    if (m_finishCallback)
        m_finishCallback(type, taskids);
}

void SyncManager::on_syncCheckFinish() {}

void SyncManager::on_startSyncComment() {
    bool start = false;
    {
        QMutexLocker l(&m_stateMutex);
        if (m_bCmmtSyncIdle) {
            m_bCmmtSyncIdle = false;
            start = true;
        } else {
            m_bCmmtSyncPending = true;
        }
    }
    if (start) {
        m_actTaskSyncCmmt.start();
        emitStatus(SYNC_TASK_START);
    }
}

void SyncManager::on_startSyncUnReaded() { m_actTaskSyncUnRead.start(); }

void SyncManager::slotSyncTaskUnRead(QByteArray data) { enqueueReply(ESyncType_TaskUnRead, data); }

void SyncManager::onTaskSyncReply(QByteArray* data, void* userData) {
    if (userData && data)
        static_cast<SyncManager*>(userData)->enqueueReply(ESyncType_Task, *data);
}

void SyncManager::onCommentSyncReply(QByteArray* data, void* userData) {
    if (userData && data)
        static_cast<SyncManager*>(userData)->enqueueReply(ESyncType_Comment, *data);
}

void SyncManager::onTaskDelSyncReply(QByteArray* data, void* userData) {
    if (userData && data)
        static_cast<SyncManager*>(userData)->enqueueReply(ESyncType_TaskDel, *data);
}

void SyncManager::enqueueReply(int type, const QByteArray& bytes) {
    QMutexLocker l(&m_queueMutex);
    m_replyQueue.append(Reply{type, bytes});
    m_queueEvent.wakeOne();
}

void SyncManager::workerLoop() {
    for (;;) {
        Reply item;
        {
            QMutexLocker l(&m_queueMutex);
            while (m_replyQueue.isEmpty() && m_bRunning)
                m_queueEvent.wait(&m_queueMutex);
            if (m_replyQueue.isEmpty())
                return;
            item = m_replyQueue.takeFirst();
        }
        syncRspHandle(item.type, item.bytes);
    }
}

void SyncManager::syncRspHandle(int type, const QByteArray& bytes) {
    switch (type) {
    case ESyncType_Task:
        handleTaskPage(bytes);
        break;
    case ESyncType_TaskDel:
        handleDelPage(bytes);
        break;
    case ESyncType_Comment:
        handleCommentPage(bytes);
        break;
    case ESyncType_TaskUnRead:
        handleUnread(bytes);
        break;
    default:
        break;
    }
}

bool SyncManager::readContinue(const QJsonObject& reply) {
    const QJsonValue v = reply.value(QLatin1String("continue"));
    return v.isString() && v.toString() == QLatin1String("true");
}

void SyncManager::report(ESyncType type, QStringList ids) {
    if (m_finishCallback && !ids.isEmpty())
        m_finishCallback(type, ids);
}

void SyncManager::handleTaskPage(const QByteArray& bytes) {
    const QJsonObject reply = objectOf(bytes);
    PageResult r;
    r.ok = JsonReply().checkResult(reply, QStringLiteral("同步任务失败！！！"), r.msg);
    QHash<QString, TaskDetailInfo> tasks;
    QStringList taken;
    if (r.ok) {
        const QString company = apiCompanyId();
        for (const QJsonValue& v : reply.value(QLatin1String("task")).toArray()) {
            TaskDetailInfo t;
            if (!JsonTask().parseTaskDetail(v.toObject(), t) || t.compId != company)
                continue;
            tasks.insert(t.uuid, t);
            taken << t.uuid;
        }
        r.isContinue = readContinue(reply);
    }
    qvLog()->print(3, "[Sync] syncRspHandle ESyncType_Task isSucced=%d msg=%s", r.ok ? 1 : 0,
                   r.msg.toUtf8().constData());
    if (!r.ok) {
        finishTaskSync(false);
        return;
    }
    const int asked = m_actTaskSync.version();
    bool written = false;
    if (!tasks.isEmpty()) {
        bool first = false;
        {
            QMutexLocker l(&m_stateMutex);
            // A page asked from the start fills a store that holds nothing: like the first
            // sign-in's, its tasks' comments come with the comment pages, not one task at a time.
            if (asked == -1)
                m_bIsFirstSync = true;
            first = m_bIsFirstSync;
        }
        QStringList newIds;
        if (DBTask* store = m_stores.taskDb())
            written = store->syncTask(tasks, &newIds, first, asked);
        if (written) {
            report(ESyncType_Task, taken);
            if (!newIds.isEmpty() && m_newTasks)
                m_newTasks(newIds);
        }
    }
    // A store that holds less than the page was asked from was made new since the request.
    if (!written && storedVersion(m_stores, &DBTask::getTaskVersion) < asked) {
        restartOnNewStore();
        return;
    }
    {
        QMutexLocker l(&m_stateMutex);
        m_taskChainVersion = qMax(m_taskChainVersion, storedVersion(m_stores, &DBTask::getTaskVersion));
    }
    // Only a page that raised the stored version can be followed by another.
    if (r.isContinue && storedVersion(m_stores, &DBTask::getTaskVersion) <= m_actTaskSync.version())
        r.isContinue = false;
    if (r.isContinue)
        m_actTaskSync.restart();
    else
        m_actTaskSyncDel.restart();
    emitStatus(SYNC_TASK_START);
}

void SyncManager::handleDelPage(const QByteArray& bytes) {
    const QJsonObject reply = objectOf(bytes);
    PageResult r;
    r.ok = JsonReply().checkResult(reply, QStringLiteral("同步任务删除列表失败！！！"), r.msg);
    QList<DeletedTaskRecord> items;
    if (r.ok) {
        for (const QJsonValue& v : reply.value(QLatin1String("task")).toArray()) {
            const QJsonObject o = v.toObject();
            items << DeletedTaskRecord{o.value(QLatin1String("res_id")).toString(),
                                       o.value(QLatin1String("opt_version")).toInt(),
                                       o.value(QLatin1String("version")).toInt()};
        }
        r.isContinue = readContinue(reply);
    }
    qvLog()->print(3, "[Sync] syncRspHandle ESyncType_TaskDel isSucced=%d msg=%s", r.ok ? 1 : 0,
                   r.msg.toUtf8().constData());
    if (!r.ok) {
        finishTaskSync(false);
        return;
    }
    if (!items.isEmpty()) {
        QStringList removed;
        if (DBTask* store = m_stores.taskDb())
            store->syncTaskDel(items, &removed);
        report(ESyncType_TaskDel, removed);
    }
    if (r.isContinue && storedVersion(m_stores, &DBTask::getDelVersion) <= m_actTaskSyncDel.version())
        r.isContinue = false;
    if (r.isContinue) {
        m_actTaskSyncDel.restart();
        emitStatus(SYNC_TASK_START);
    } else {
        finishTaskSync(true);
    }
}

void SyncManager::handleCommentPage(const QByteArray& bytes) {
    const QJsonObject reply = objectOf(bytes);
    PageResult r;
    r.ok = JsonReply().checkResult(reply, QStringLiteral("同步评论失败！！！"), r.msg);
    QHash<QString, TaskCmmtInfo> comments;
    QStringList taskIds;
    if (r.ok) {
        for (const QJsonValue& v : reply.value(QLatin1String("comment")).toArray()) {
            TaskCmmtInfo c;
            if (!JsonComment().parseComment(v.toObject(), c))
                continue;
            comments.insert(c.uuid, c);
            if (!taskIds.contains(c.subjectId))
                taskIds << c.subjectId;
        }
        r.isContinue = readContinue(reply);
    }
    qvLog()->print(3, "[Sync] syncRspHandle ESyncType_Comment isSucced=%d msg=%s", r.ok ? 1 : 0,
                   r.msg.toUtf8().constData());
    if (!r.ok) {
        finishCommentSync();
        return;
    }
    const int asked = m_actTaskSyncCmmt.version();
    bool written = false;
    if (!comments.isEmpty()) {
        if (DBTask* store = m_stores.taskDb())
            written = store->syncComment(comments, asked);
        if (written)
            report(ESyncType_Comment, taskIds);
    }
    // A store made new since the request holds none of the comments this page continues: the
    // comment pages start again from what it holds.
    if (!written && storedVersion(m_stores, &DBTask::getCommentVersion) < asked) {
        qvLog()->print(3, "[Sync] the task store no longer holds comment version %d: asked again", asked);
        m_actTaskSyncCmmt.restart();
        emitStatus(SYNC_TASK_START);
        return;
    }
    if (r.isContinue && storedVersion(m_stores, &DBTask::getCommentVersion) <= m_actTaskSyncCmmt.version())
        r.isContinue = false;
    if (r.isContinue) {
        m_actTaskSyncCmmt.restart();
        emitStatus(SYNC_TASK_START);
    } else {
        finishCommentSync();
    }
}

void SyncManager::handleUnread(const QByteArray& bytes) {
    const QJsonObject reply = objectOf(bytes);
    const QJsonValue result = reply.value(QLatin1String("result"));
    const bool ok = result.isDouble() && result.toInt(1) == 0;
    QStringList ids;
    for (const QJsonValue& v : reply.value(QLatin1String("list")).toArray())
        ids << v.toString();
    qvLog()->print(3, "[Sync] syncRspHandle ESyncType_TaskUnRead idsCount=%d", int(ids.size()));
    if (!ok)
        return;
    QStringList changed;
    if (DBTask* store = m_stores.taskDb())
        store->setTaskUnReaded(ids, changed);
    report(ESyncType_TaskUnRead, changed);
}

void SyncManager::restartOnNewStore() {
    // The store no longer holds the version this chain was paging from: its file was found
    // damaged and set aside, and a new one took its place. It is filled from the start, in full,
    // as at the first sign-in, and its comments after it.
    const int version = storedVersion(m_stores, &DBTask::getTaskVersion);
    qvLog()->print(3, "[Sync] the task store was made new (version %d): its sync starts again", version);
    {
        QMutexLocker l(&m_stateMutex);
        m_bIsFirstSync = version == -1;
        m_bNeedSyncCmmt = true;
        m_taskChainVersion = -1;
    }
    m_actTaskSync.restart();
    emitStatus(SYNC_TASK_START);
}

void SyncManager::finishTaskSync(bool startCheck) {
    // A store made new after the chain's last page would be refilled by the total check one
    // task at a time: the pages refill it instead.
    if (startCheck) {
        int reached = -1;
        {
            QMutexLocker l(&m_stateMutex);
            reached = m_taskChainVersion;
        }
        if (storedVersion(m_stores, &DBTask::getTaskVersion) < reached) {
            restartOnNewStore();
            return;
        }
    }
    bool notifyLogin = false;
    bool restart = false;
    bool comments = false;
    bool unread = false;
    bool allIdle = false;
    {
        QMutexLocker l(&m_stateMutex);
        notifyLogin = !m_bAfterLoginNotified;
        m_bAfterLoginNotified = true;
        m_bIsFirstSync = false;
        m_taskChainVersion = -1;
        if (m_bTaskSyncPending) {
            m_bTaskSyncPending = false;
            restart = true;
        } else {
            m_bTaskSyncIdle = true;
        }
        comments = m_bNeedSyncCmmt;
        unread = m_bNeedSyncUnRead;
        m_bNeedSyncCmmt = false;
        m_bNeedSyncUnRead = false;
        allIdle = m_bTaskSyncIdle && m_bCmmtSyncIdle;
    }
    if (notifyLogin)
        emit Qv_PublicSignal::instance()->sigSyncTaskAfterLoginFinished();
    if (restart) {
        m_actTaskSync.restart();
        emitStatus(SYNC_TASK_START);
    } else if (startCheck) {
        m_pCheckManager->start();
    }
    if (comments)
        QMetaObject::invokeMethod(this, &SyncManager::on_startSyncComment, Qt::QueuedConnection);
    if (unread)
        QMetaObject::invokeMethod(this, &SyncManager::on_startSyncUnReaded, Qt::QueuedConnection);
    if (allIdle)
        emitStatus(SYNC_TASK_END);
}

void SyncManager::finishCommentSync() {
    bool restart = false;
    bool allIdle = false;
    {
        QMutexLocker l(&m_stateMutex);
        if (m_bCmmtSyncPending) {
            m_bCmmtSyncPending = false;
            restart = true;
        } else {
            m_bCmmtSyncIdle = true;
            allIdle = m_bTaskSyncIdle;
        }
    }
    if (restart) {
        m_actTaskSyncCmmt.restart();
        emitStatus(SYNC_TASK_START);
    } else if (allIdle) {
        emitStatus(SYNC_TASK_END);
    }
}

#include "sync/HandShakeWorker.h"

#include "api/JsonReply.h"
#include "api/JsonTaskParsers.h"
#include "task/actions/ActTaskGetCmmtForSyncTask.h"
#include "task/store/DBTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

HandShakeWorker::HandShakeWorker(std::function<DBTask*()> store) : m_store(std::move(store)) {
    m_pWorker = QThread::create([this] { workerLoop(); });
    m_pWorker->start();
}

HandShakeWorker::~HandShakeWorker() {
    stop();
    m_pWorker->wait();
    delete m_pWorker;
    QMutexLocker lock(&m_queueMutex);
    for (ActTaskGetCmmtForSyncTask* action : qAsConst(m_runningFetches)) {
        if (action) {
            action->cancel();
            action->deleteLater();
        }
    }
    m_runningFetches.clear();
    // Their callbacks would reach this object after it is gone.
    for (const QPointer<ActTaskGetCmmtForSyncTask>& action : qAsConst(m_retired)) {
        if (action) {
            action->cancel();
            action->deleteLater();
        }
    }
    m_replyQueue.clear();
}

void HandShakeWorker::stop() {
    QMutexLocker lock(&m_queueMutex);
    m_bRunning = false;
    m_signalled = true;
    m_event.wakeAll();
}

void HandShakeWorker::fetchComments(const QStringList& ids) {
    m_waitingIds = ids;
    if (!m_waitingIds.isEmpty())
        startNextFetch();
}

void HandShakeWorker::startNextFetch() {
    const QString taskId = m_waitingIds.takeFirst();
    auto* action = new ActTaskGetCmmtForSyncTask;
    action->setCallback([this](const ActTaskGetCmmtForSyncTaskRsp& rsp) {
        onCommentReply({rsp.taskId, rsp.data});
    });
    action->setStart(0);
    action->setLimit(kPageSize);
    action->setTaskId(taskId);
    {
        QMutexLocker lock(&m_queueMutex);
        // A task asked for again: the newer action takes its place, the older one's reply is
        // handled as a page of the newer fetch.
        if (ActTaskGetCmmtForSyncTask* older = m_runningFetches.value(taskId)) {
            if (older->isBusy()) {
                older->setAutoDelete(true);
                m_retired << older;
            } else {
                older->deleteLater();
            }
        }
        m_runningFetches.insert(taskId, action);
    }
    // start() of this action is its paging offset; restart() sends the request.
    action->restart();
}

void HandShakeWorker::onCommentReply(const CmmtForSyncReply& reply) {
    {
        QMutexLocker lock(&m_queueMutex);
        m_replyQueue << reply;
        m_signalled = true;
        m_event.wakeOne();
    }
    // The next task starts when this request has finished, not when its task is complete.
    if (!m_waitingIds.isEmpty())
        startNextFetch();
}

void HandShakeWorker::workerLoop() {
    QMutexLocker lock(&m_queueMutex);
    while (true) {
        while (!m_signalled)
            m_event.wait(&m_queueMutex);
        m_signalled = false;
        while (!m_replyQueue.isEmpty()) {
            const CmmtForSyncReply reply = m_replyQueue.takeFirst();
            lock.unlock();
            handleCommentPage(reply);
            lock.relock();
        }
        if (!m_bRunning)
            return;
    }
}

void HandShakeWorker::handleCommentPage(const CmmtForSyncReply& reply) {
    const CmmtPageResult page = parseCommentPage(reply);
    const bool hasPage = page.ok && !page.comments.isEmpty();
    ActTaskGetCmmtForSyncTask* action = nullptr;
    if (!page.taskId.isEmpty()) {
        QMutexLocker lock(&m_queueMutex);
        action = m_runningFetches.value(page.taskId);
    }
    DBTask* store = hasPage ? m_store() : nullptr;
    if (hasPage && store)
        store->addTaskComments(page.comments);
    if (!action)
        return;
    // The GUI thread may have replaced the task's action meanwhile (and deletes the old one as
    // soon as it can): only the action still in the map is touched, and only under the lock. A
    // newer fetch of the task goes on by itself.
    QMutexLocker lock(&m_queueMutex);
    if (m_runningFetches.value(page.taskId) != action)
        return;
    if (hasPage) {
        action->advanceStart(page.comments.size());
        if (action->start() < page.total) {
            action->restart(); // queued to the GUI thread
            return;
        }
    }
    // A failed request or an empty page ends the task too; what was stored stays.
    m_runningFetches.remove(page.taskId);
    action->deleteLater();
}

CmmtPageResult HandShakeWorker::parseCommentPage(const CmmtForSyncReply& reply) {
    CmmtPageResult result;
    result.taskId = reply.taskId;
    const QJsonObject obj = QJsonDocument::fromJson(reply.reply).object();
    result.ok = JsonReply().checkResult(obj, QStringLiteral("获取任务评论失败！！！"), result.msg);
    if (!result.ok)
        return result;
    result.total = obj.value(QStringLiteral("total")).toInt();
    const JsonComment parser;
    for (const QJsonValue& v : obj.value(QStringLiteral("comment")).toArray()) {
        TaskCmmtInfo c;
        if (parser.parseComment(v.toObject(), c))
            result.comments << c;
    }
    return result;
}

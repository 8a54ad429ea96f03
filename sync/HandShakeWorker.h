#pragma once
// The worker behind SyncHandShake: fetches the whole comment list of one task after another,
// page by page, and writes every page on a thread of its own. Requests start and finish on the
// GUI thread; the worker thread only parses, writes and decides about the next page.

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <functional>

#include "api/TaskRecords.h"

class ActTaskGetCmmtForSyncTask;
class DBTask;
class QThread;

struct CmmtForSyncReply {
    QString taskId;
    QByteArray reply;
};

struct CmmtPageResult {
    bool ok = false;
    QString msg;
    int total = 0;
    QString taskId;
    QList<TaskCmmtInfo> comments;
};

class HandShakeWorker {
public:
    static constexpr int kPageSize = 50;

    // store: the task store pages are written to (called on the worker thread).
    explicit HandShakeWorker(std::function<DBTask*()> store);
    ~HandShakeWorker();

    HandShakeWorker(const HandShakeWorker&) = delete;
    HandShakeWorker& operator=(const HandShakeWorker&) = delete;

    // GUI thread. Replaces the tasks still waiting (never adds to them) and starts the next.
    void fetchComments(const QStringList& ids);
    // GUI thread: the callable of every request.
    void onCommentReply(const CmmtForSyncReply& reply);
    void stop();

    static CmmtPageResult parseCommentPage(const CmmtForSyncReply& reply);

private:
    void startNextFetch();
    void workerLoop();
    void handleCommentPage(const CmmtForSyncReply& reply);

    std::function<DBTask*()> m_store;
    QMutex m_queueMutex;
    // Auto-reset event: set by signal(), cleared by the wait that sees it.
    QWaitCondition m_event;
    bool m_signalled = false;
    bool m_bRunning = true;
    QList<CmmtForSyncReply> m_replyQueue;
    QHash<QString, ActTaskGetCmmtForSyncTask*> m_runningFetches;
    QStringList m_waitingIds;
    // Actions replaced by a newer fetch of their task while their request ran (GUI thread only).
    QList<QPointer<ActTaskGetCmmtForSyncTask>> m_retired;
    QThread* m_pWorker = nullptr;
};

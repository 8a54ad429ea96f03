#pragma once
// Keeps the task store in step with the server by versioned pages: changed tasks, then deleted
// tasks (one chain), changed comments, and the unread list. Each action asks for what lies above
// the version the store keeps for its kind; the store raises that version as it writes a page.
// Replies are handed over raw and parsed and written one at a time, in arrival order, on a
// worker thread of the manager's own. Requests while a chain runs collapse into one more chain.
//
// A "continue" page that raises no stored version (empty, or only other companies' tasks)
// ends its chain: asking again would bring the same page for ever.
//
// A page is stored only while the store still holds the version it was asked from. A store made
// new meanwhile (its damaged file set aside) is filled again from the start, in full, by the
// pages, as at the first sign-in; a page asked from the start passes no new ids on for comments.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <functional>
#include <memory>

#include "app/SessionValues.h"
#include "im/sync/SyncTypes.h"
#include "task/actions/ActTaskSync.h"
#include "task/actions/ActTaskSyncCmmt.h"
#include "task/actions/ActTaskSyncDel.h"
#include "task/actions/ActTaskSyncUnRead.h"

class SyncHandShake;
class SyncTaskCheckManager;
class UserStoreSource;

class SyncManager : public QObject {
    Q_OBJECT
public:
    using FinishCallback = void (*)(ESyncType type, QStringList& taskIds);

    // Made and owned by the signed-in user's session, which hands it to what needs it. Its owner
    // deletes it, waiting for its worker: it reports through the signal hub from that thread, so
    // it goes before the hub does. It writes the task store of `stores`, which outlive it.
    explicit SyncManager(UserStoreSource& stores, QObject* parent = nullptr);
    ~SyncManager() override;

    void setSyncFinishCallback(FinishCallback fn);
    // A store that was never synchronised (version -1): its first pages hand no new ids on.
    void initFirstSyncFlag();
    void startSync(bool withComment, bool withUnread);

    // Tasks new to the store (from the pages and from the total check), for their whole comment
    // lists. Empty: nothing is done.
    void setNewTaskReceiver(std::function<void(const QStringList&)> fn);
    SyncTaskCheckManager* checkManager() const { return m_pCheckManager; }
    // From now on the tasks new to the store, from the pages and from the total check, get their
    // whole comment lists loaded, each of the two with a queue of its own that lives as long as
    // this. Replaces the receivers set before. Main thread.
    void loadCommentsOfNewTasks();

    bool isTaskSyncIdle() const;
    bool isCommentSyncIdle() const;

    // Parsed pages; exposed for the parser tests.
    struct PageResult {
        bool ok = false;
        QString msg;
        bool isContinue = false;
    };
    static bool readContinue(const QJsonObject& reply);

public slots:
    void on_userLogin(int status, UserStatus loginstat, QString describe);
    void on_syncFinish(ESyncType type, QStringList& taskids);
    void on_syncCheckFinish();
    void on_startSyncComment();
    void on_startSyncUnReaded();
    void slotSyncTaskUnRead(QByteArray data);

private:
    UserStoreSource& m_stores;
    struct Reply {
        int type;
        QByteArray bytes;
    };
    class Worker;

    static void onTaskSyncReply(QByteArray* data, void* userData);
    static void onCommentSyncReply(QByteArray* data, void* userData);
    static void onTaskDelSyncReply(QByteArray* data, void* userData);
    void enqueueReply(int type, const QByteArray& bytes);
    void workerLoop();
    void syncRspHandle(int type, const QByteArray& bytes);
    void handleTaskPage(const QByteArray& bytes);
    void handleDelPage(const QByteArray& bytes);
    void handleCommentPage(const QByteArray& bytes);
    void handleUnread(const QByteArray& bytes);
    void finishTaskSync(bool startCheck);
    void restartOnNewStore();
    void finishCommentSync();
    void report(ESyncType type, QStringList ids);
    void emitStatus(int s); // a SyncStatus value

    ActTaskSync m_actTaskSync;
    ActTaskSyncDel m_actTaskSyncDel;
    ActTaskSyncCmmt m_actTaskSyncCmmt;
    ActTaskSyncUnRead m_actTaskSyncUnRead;

    mutable QMutex m_stateMutex; // the chain flags below
    bool m_bIsFirstSync = false;
    bool m_bTaskSyncIdle = true;
    bool m_bTaskSyncPending = false;
    bool m_bCmmtSyncIdle = true;
    bool m_bCmmtSyncPending = false;
    bool m_bNeedSyncCmmt = false;
    bool m_bNeedSyncUnRead = false;
    bool m_bAfterLoginNotified = false;
    // The task version this chain's pages left in the store; a store holding less was made new.
    int m_taskChainVersion = -1;

    QMutex m_queueMutex; // m_replyQueue, m_bRunning
    QWaitCondition m_queueEvent;
    QList<Reply> m_replyQueue;
    bool m_bRunning = true;
    Worker* m_worker = nullptr;

    FinishCallback m_finishCallback = nullptr;
    std::function<void(const QStringList&)> m_newTasks;
    SyncTaskCheckManager* m_pCheckManager = nullptr;
    std::unique_ptr<SyncHandShake> m_pageComments;
    std::unique_ptr<SyncHandShake> m_checkComments;
};

#pragma once
// Brings new and changed mails into the mail store, one page of 50 at a time: each reply is
// parsed and stored on the manager's own thread pool, and a page that brought mails is followed by the
// next one. A request while a page is under way runs once more at the end; when the pages run
// out the hub hears sigInBoxSyncEnd. The hub's sigSyncStatusChange keeps the mail entry's busy
// icon up to date (2 when a page is asked for, 3 when its reply arrives).
//
// Lives on the main thread; only the parsing and the store write run on the pool. The page
// request is the mail sync action, the store the signed-in user's mail store.

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QThreadPool>

#include <atomic>

#include "api/MailRecords.h"
#include "mail/storage/InboxSyncResult.h"

class UserStoreSource;

class SyncInBoxManager : public QObject {
    Q_OBJECT
public:
    // Made and owned by the signed-in user's session, which hands it to what needs it. It stores
    // the pages in the mail store of `stores`, which outlive it.
    explicit SyncInBoxManager(UserStoreSource& stores);
    ~SyncInBoxManager() override;

    static InboxSyncResult parseInboxReply(const QByteArray& reply);
    // Received mails only: a mail to everyone keeps its senders and the user's own entries, any
    // other keeps every entry but the blind copies to others.
    static void trimMailContacts(QMap<QString, InboxMailInfo>& mails);

    bool isSyncNow() const { return m_bIsSyncNow.load(); }
    bool isNeedSync() const { return m_bIsNeedSync; }
    // Until the replies handed over so far are parsed and stored; false after `ms` ms.
    bool waitForJobs(int ms) { return m_jobs.waitForDone(ms); }

signals:
    void sigSyncEnd(int nTotleCount, int nCurCount, bool isContinue);

public slots:
    void syncInBox();
    void slotSyncEnd(int nTotleCount, int nCurCount, bool isContinue);

protected:
    // Called once on the main thread with the raw reply bytes of a finished, not cancelled
    // request (after a transport failure: an error text that is no JSON).
    using ReplyCallback = void (*)(const QByteArray& reply, void* userData);
    // Starts one self-deleting request for the mails above the largest stored mail version (50
    // at most); before sign-in it answers with nothing, later, as a request would. A subclass
    // that replaces it or storePage() must wait for the jobs in its own destructor.
    virtual void startPageRequest(ReplyCallback callback, void* userData);
    // Writes a page in one transaction and raises the stored mail version; false when nothing
    // was committed (or nobody is signed in). Runs on a pool thread.
    virtual bool storePage(const InboxSyncResult& page);

private:
    UserStoreSource& m_stores;
    static void onInboxSyncReply(const QByteArray& reply, void* userData);
    void handleInboxReply(const QByteArray& reply);

    std::atomic_bool m_bIsSyncNow{false};
    bool m_bIsNeedSync = false;
    // Within one run of pages: the highest version stored so far, how often a page brought
    // nothing newer, and whether the next request continues the run.
    qint64 m_runTop = -1;
    int m_runRepeats = 0;
    bool m_continuingRun = false;
    // Reply jobs hold this manager; the destructor, and the end of the application for the
    // process's manager, wait for them.
    QThreadPool m_jobs;
};

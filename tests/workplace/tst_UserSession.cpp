#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/MailBodyCuts.h"
#include "mainwindow/UserSession.h"
#include "storage/DBManager.h"
#include "sync/SyncInBoxManager.h"
#include "sync/SyncManager.h"
#include "task/store/DBTaskDraft.h"
#include "tests/support/TestStores.h"
#include "transfer/FileTransferManager.h"

#include <QFile>
#include <QPointer>
#include <QTest>

namespace {

UserSession::Values user(const QString& id) {
    return {id, QStringLiteral("c-") + id, QStringLiteral("token-") + id};
}

// The process's threads, as the kernel counts them.
int threadCount() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

TaskCommentDraft draft(const QString& taskId, const QString& comment) { return {taskId, comment, {}}; }

} // namespace

class tst_UserSession : public QObject {
    Q_OBJECT
    TestStores m_stores;
private slots:
    void outsideASessionNoManagerIsMade();
    void sessionInstallsItsValuesAndManagers();
    void secondSignInOpensTheSecondUsersStores();
    void endedSessionStopsItsManagersAndClosesItsStores();
};

void tst_UserSession::outsideASessionNoManagerIsMade() {
    QVERIFY(!UserSession::current());
    QVERIFY(!SyncManager::instance());
    QVERIFY(!SyncInBoxManager::instance());
    QVERIFY(!FileTransferManager::instance());
    QVERIFY(!EmailCtrlModel::instance());
    QVERIFY(!MailBodyCuts::instance());
    // Asking again still makes nothing.
    QVERIFY(!SyncManager::instance());
    QVERIFY(!SyncInBoxManager::instance());
    QVERIFY(!EmailCtrlModel::instance());
    QVERIFY(!MailBodyCuts::instance());
}

void tst_UserSession::sessionInstallsItsValuesAndManagers() {
    {
        UserSession session(user(QStringLiteral("u-values")), WebViewDeps{}, nullptr,
                            UserSession::Transfers::None);
        QCOMPARE(UserSession::current(), &session);
        QCOMPARE(apiUserId(), QStringLiteral("u-values"));
        QCOMPARE(getUserId(), QStringLiteral("u-values"));
        QCOMPARE(apiCompanyId(), QStringLiteral("c-u-values"));
        QCOMPARE(getCompanyId(), QStringLiteral("c-u-values"));
        QCOMPARE(apiToken(), QStringLiteral("token-u-values"));
        QVERIFY(session.taskSync());
        QCOMPARE(SyncManager::instance(), session.taskSync());
        QCOMPARE(SyncInBoxManager::instance(), session.mailSync());
        QVERIFY(session.mailWindows());
        QCOMPARE(EmailCtrlModel::instance(), session.mailWindows());
        QVERIFY(session.mailCuts());
        QCOMPARE(MailBodyCuts::instance(), session.mailCuts());
        QVERIFY(!session.transfers());
        QCOMPARE(DBManager::instance()->storesOpenedFor(), QStringLiteral("u-values"));
    }
    QVERIFY(!UserSession::current());
    QVERIFY(!SyncManager::instance());
    QVERIFY(!SyncInBoxManager::instance());
    QVERIFY(!EmailCtrlModel::instance());
    QVERIFY(!MailBodyCuts::instance());
}

void tst_UserSession::secondSignInOpensTheSecondUsersStores() {
    const QString a = QStringLiteral("u-first");
    const QString b = QStringLiteral("u-second");
    {
        UserSession first(user(a), WebViewDeps{}, nullptr, UserSession::Transfers::None);
        DBTaskDraft* drafts = DBManager::instance()->taskDraftDb();
        QVERIFY(drafts);
        QCOMPARE(drafts->dbPath(), usersDir() + a + QStringLiteral("/db/en_taskdraft.db"));
        QVERIFY(drafts->saveDraft(draft(QStringLiteral("t-1"), QStringLiteral("only the first user's"))));
        QVERIFY(drafts->hasDraft(QStringLiteral("t-1")));
    }
    {
        UserSession second(user(b), WebViewDeps{}, nullptr, UserSession::Transfers::None);
        DBTaskDraft* drafts = DBManager::instance()->taskDraftDb();
        QVERIFY(drafts);
        QCOMPARE(drafts->dbPath(), usersDir() + b + QStringLiteral("/db/en_taskdraft.db"));
        QCOMPARE(*DBManager::instance()->groupsStore(), usersDir() + b + QStringLiteral("/db/groups.xml"));
        QVERIFY(!drafts->hasDraft(QStringLiteral("t-1")));
        QVERIFY(drafts->saveDraft(draft(QStringLiteral("t-2"), QStringLiteral("the second user's"))));
    }
    // Back to the first user: the draft was kept in the first user's file, under her password.
    UserSession again(user(a), WebViewDeps{}, nullptr, UserSession::Transfers::None);
    DBTaskDraft* drafts = DBManager::instance()->taskDraftDb();
    TaskCommentDraft kept;
    QVERIFY(drafts->loadDraft(QStringLiteral("t-1"), kept));
    QCOMPARE(kept.comment, QStringLiteral("only the first user's"));
    QVERIFY(!drafts->hasDraft(QStringLiteral("t-2")));
}

void tst_UserSession::endedSessionStopsItsManagersAndClosesItsStores() {
    QTest::qWait(50); // what earlier tests left to end has ended
    const int before = threadCount();
    QVERIFY(before > 0);
    QPointer<SyncManager> tasks;
    QPointer<SyncInBoxManager> mail;
    {
        UserSession session(user(QStringLiteral("u-ends")), WebViewDeps{}, nullptr,
                            UserSession::Transfers::None);
        tasks = session.taskSync();
        mail = session.mailSync();
        QVERIFY(DBManager::instance()->taskDraftDb()->saveDraft(
            draft(QStringLiteral("t-9"), QStringLiteral("x"))));
        // The task sync's worker runs while the session lives.
        QVERIFY(threadCount() > before);
    }
    QVERIFY(!tasks);
    QVERIFY(!mail);
    QVERIFY(!DBManager::instance()->hasOpenUserStores());
    // Threads the managers' requests started are gone once their deferred deletions ran.
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), before, 5000);
}

QTEST_GUILESS_MAIN(tst_UserSession)
#include "tst_UserSession.moc"

// The signed-in user's session: its values are the ones requests carry while it lives (on worker
// threads too) and nobody's after it; its managers and stores are its own; a second session in the
// same process, made by the root after a second login, opens the second user's files and its
// requests carry the second user's token, and none after the first sign-out carries the first's.
#include "api/ApiUrls.h"
#include "app/CommonTypes.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "im/store/DbMsgSetting.h"
#include "login/ActLogin.h"
#include "login/Login.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/MailBodyCuts.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "mail/storage/DbInBoxContact.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWork.h"
#include "org/DBOrg.h"
#include "org/SelfGroupFile.h"
#include "pages/AlonePageManager.h"
#include "pages/PageServices.h"
#include "session/SessionStores.h"
#include "session/UserSession.h"
#include "storage/DBManager.h"
#include "sync/SyncInBoxManager.h"
#include "sync/SyncManager.h"
#include "task/store/DBTask.h"
#include "task/store/DBTaskDraft.h"
#include "tests/support/InstallPointedAt.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "transfer/FileTransferManager.h"
#include "workplace/Workplace.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

const QString kLoginPath = QStringLiteral("/qtask/proxy/user/login.json");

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

// The files of the session's stores, each kind in turn; a kind without a store gives "".
QStringList storePaths(SessionStores& s) {
    const SqliteHelperV2* stores[] = {s.orgDb(),          s.taskDb(),        s.taskDraftDb(),
                                      s.chatRecordDb(),   s.chatContactDb(), s.inboxDb(),
                                      s.inboxContactDb(), s.mailDraftDb(),   s.settingDb()};
    QStringList paths;
    for (const SqliteHelperV2* store : stores)
        paths << (store ? store->dbPath() : QString());
    return paths;
}

// The same kinds' files in `userId`'s folder.
QStringList userFiles(const QString& userId) {
    QStringList paths;
    for (const char* file :
         {DBFile::Org, DBFile::Task, DBFile::TaskDraft, DBFile::ChatRecord, DBFile::ChatContact,
          DBFile::Inbox, DBFile::InboxContact, DBFile::MailDraft, DBFile::Setting})
        paths << usersDir() + userId + QStringLiteral("/db/") + QLatin1String(file);
    return paths;
}

// The source `manager` answers from now, left in place.
UserStoreSource* sourceInPlace(DBManager& manager) {
    UserStoreSource* inPlace = manager.useStores(nullptr);
    manager.useStores(inPlace);
    return inPlace;
}

// The files under `folder` the process holds open.
QStringList openFilesUnder(const QString& folder) {
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(folder))
            open << target;
    }
    return open;
}

// The common query a request built on a worker thread carries.
QString queryBuiltOnWorker() {
    QString query;
    QThread* worker = QThread::create([&query] { query = appendCommonQuery(); });
    worker->start();
    worker->wait();
    delete worker;
    return query;
}

// The token a request carried, in its query or its form.
QString tokenOf(const HttpTestRequest& r) {
    const QString inQuery = r.queryValue(QStringLiteral("token"));
    return inQuery.isEmpty() ? r.formValue(QStringLiteral("token")) : inQuery;
}

QByteArray loginReply(const QString& id) {
    return QStringLiteral(R"({"result":0,"msg":"ok","token":"token-%1","version":1,
        "user":{"uuid":"%1","nick_name":"%1","sex":1},"comp":{"uuid":"c-%1","full_name":"公司"}})")
        .arg(id)
        .toUtf8();
}

struct Replies {
    int count = 0;
};
void countReply(ActLoginRsp* rsp, void* data) {
    if (rsp->status == 0)
        ++static_cast<Replies*>(data)->count;
}

} // namespace

class tst_UserSession : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QString m_settings;

    // The requests received once none has come for a while: those sent before now have arrived.
    int settledRequestCount() {
        int seen = -1;
        while (seen != m_server.requests().size()) {
            seen = m_server.requests().size();
            QTest::qWait(150);
        }
        return seen;
    }
private slots:
    void initTestCase();
    void outsideASessionNoManagerIsMade();
    void sessionInstallsItsValuesAndManagers();
    void secondSignInOpensTheSecondUsersStores();
    void sessionsPutTheirStoresInTheManagerTheyAreHanded();
    void endedSessionStopsItsManagersAndClosesItsStores();
    void releaseClosesTheStoresBeforeTheSessionGoes();
    void secondSignInThroughTheRootCarriesTheSecondToken();
    void readersMadeBeforeSignInReachTheSessionOfTheMoment();
};

void tst_UserSession::initTestCase() {
    QVERIFY(m_server.start());
    m_settings = pointInstallAt(m_server.hostAndPort(), QStringLiteral("qv-usersession-install.ini"));
    initApiUrls();
}

void tst_UserSession::outsideASessionNoManagerIsMade() {
    const int before = threadCount();
    QVERIFY(before > 0);
    QVERIFY(!UserSession::current());
    // Whoever asks outside a session gets nothing, and asking starts nothing.
    for (int asked = 0; asked < 2; ++asked) {
        QVERIFY(!FileTransferManager::instance());
        QVERIFY(!EmailCtrlModel::instance());
        QVERIFY(!MailBodyCuts::instance());
    }
    QCOMPARE(threadCount(), before);
    // A request made now carries no token.
    QVERIFY(!appendCommonQuery().contains(QStringLiteral("token=")));
}

void tst_UserSession::sessionInstallsItsValuesAndManagers() {
    // What a sign-in in progress gathered becomes the session's.
    setUserName(QStringLiteral("王芳"));
    setUserSignature(QStringLiteral("在路上"));
    QPointer<SyncManager> tasks;
    {
        UserSession session(m_stores.manager(), user(QStringLiteral("u-values")), WebViewDeps{}, nullptr,
                            UserSession::Transfers::None);
        QCOMPARE(UserSession::current(), &session);
        QCOMPARE(session.userId(), QStringLiteral("u-values"));
        QCOMPARE(getUserName(), QStringLiteral("王芳"));
        QCOMPARE(getUserId(), QStringLiteral("u-values"));
        QCOMPARE(getCompanyId(), QStringLiteral("c-u-values"));
        // Requests built on the session's worker threads carry its token and company.
        const QString query = queryBuiltOnWorker();
        QVERIFY2(query.contains(QStringLiteral("&token=token-u-values&comp_id=c-u-values&")),
                 qPrintable(query));
        // A company the session learns later is the one its next request names.
        setApiCompanyId(QStringLiteral("c-later"));
        QVERIFY(queryBuiltOnWorker().contains(QStringLiteral("&comp_id=c-later&")));
        // Who asks for the managers gets the session's.
        tasks = session.taskSync();
        QVERIFY(tasks);
        QVERIFY(session.mailSync());
        QVERIFY(session.mailWindows());
        QCOMPARE(EmailCtrlModel::instance(), session.mailWindows());
        QVERIFY(session.mailCuts());
        QCOMPARE(MailBodyCuts::instance(), session.mailCuts());
        QVERIFY(!session.transfers());
        QVERIFY(session.stores());
        QCOMPARE(DBManager::instance()->orgDb(), session.stores()->orgDb());
    }
    // Nothing of the signed-out user is left: no token, no company, no name, no manager.
    QVERIFY(!tasks);
    QVERIFY(!UserSession::current());
    const QString after = queryBuiltOnWorker();
    QVERIFY2(!after.contains(QStringLiteral("token=")) && !after.contains(QStringLiteral("comp_id=")),
             qPrintable(after));
    QVERIFY(apiUserId().isEmpty());
    QVERIFY(getUserId().isEmpty());
    QVERIFY(getUserName().isEmpty());
    QVERIFY(getUserSignature().isEmpty());
    QVERIFY(!EmailCtrlModel::instance());
    QVERIFY(!MailBodyCuts::instance());
}

void tst_UserSession::secondSignInOpensTheSecondUsersStores() {
    const QString a = QStringLiteral("u-first");
    const QString b = QStringLiteral("u-second");
    {
        UserSession first(m_stores.manager(), user(a), WebViewDeps{}, nullptr, UserSession::Transfers::None);
        DBTaskDraft* drafts = DBManager::instance()->taskDraftDb();
        QVERIFY(drafts);
        QCOMPARE(drafts->dbPath(), usersDir() + a + QStringLiteral("/db/en_taskdraft.db"));
        QVERIFY(drafts->saveDraft(draft(QStringLiteral("t-1"), QStringLiteral("only the first user's"))));
        QVERIFY(drafts->hasDraft(QStringLiteral("t-1")));
        // Every store is the session's own, in the user's folder.
        QCOMPARE(storePaths(*first.stores()), userFiles(a));
        QCOMPARE(DBManager::instance()->taskDraftDb(), first.stores()->taskDraftDb());
    }
    // Signed out: nobody's stores are answered.
    QVERIFY(!DBManager::instance()->taskDraftDb());
    const QString secondsGroup = QStringLiteral("the second user's");
    QString secondsGroupId;
    {
        UserSession second(m_stores.manager(), user(b), WebViewDeps{}, nullptr, UserSession::Transfers::None);
        QCOMPARE(storePaths(*second.stores()), userFiles(b));
        DBTaskDraft* drafts = DBManager::instance()->taskDraftDb();
        QCOMPARE(drafts, second.stores()->taskDraftDb());
        SelfGroupFile* groups = DBManager::instance()->groupsFile();
        QVERIFY(groups);
        QCOMPARE(groups, second.stores()->groupsFile());
        QCOMPARE(groups->path(), usersDir() + b + QStringLiteral("/db/groups.xml"));
        QVERIFY(groups->addGroup(secondsGroup, secondsGroupId));
        QVERIFY(!drafts->hasDraft(QStringLiteral("t-1")));
        QVERIFY(drafts->saveDraft(draft(QStringLiteral("t-2"), QStringLiteral("the second user's"))));
    }
    QVERIFY(!DBManager::instance()->groupsFile());
    // Back to the first user: the draft was kept in the first user's file, under her password.
    UserSession again(m_stores.manager(), user(a), WebViewDeps{}, nullptr, UserSession::Transfers::None);
    DBTaskDraft* drafts = DBManager::instance()->taskDraftDb();
    TaskCommentDraft kept;
    QVERIFY(drafts->loadDraft(QStringLiteral("t-1"), kept));
    QCOMPARE(kept.comment, QStringLiteral("only the first user's"));
    QVERIFY(!drafts->hasDraft(QStringLiteral("t-2")));
    // Nor does the first user see the second user's self-built group.
    QList<QPair<QString, QString>> groups;
    QVERIFY(DBManager::instance()->groupsFile()->listGroups(groups));
    QVERIFY(!groups.contains(qMakePair(secondsGroupId, secondsGroup)));
}

// Each session puts its user's stores in place in the manager it is handed and nowhere else: a
// manager that is not the process's first answers two sign-ins in turn, the first one untouched.
void tst_UserSession::sessionsPutTheirStoresInTheManagerTheyAreHanded() {
    DBManager handed;
    QVERIFY(DBManager::instance() != &handed);
    for (const QString& id : {QStringLiteral("u-handed-1"), QStringLiteral("u-handed-2")}) {
        {
            UserSession session(handed, user(id), WebViewDeps{}, nullptr, UserSession::Transfers::None);
            QCOMPARE(sourceInPlace(handed), static_cast<UserStoreSource*>(session.stores()));
            QCOMPARE(handed.taskDraftDb(), session.stores()->taskDraftDb());
            QCOMPARE(handed.taskDraftDb()->dbPath(), usersDir() + id + QStringLiteral("/db/en_taskdraft.db"));
            QCOMPARE(handed.groupsFile()->path(), usersDir() + id + QStringLiteral("/db/groups.xml"));
            QCOMPARE(sourceInPlace(*DBManager::instance()), static_cast<UserStoreSource*>(&m_stores));
        }
        QVERIFY(!sourceInPlace(handed));
        QVERIFY(!handed.orgDb());
    }
}

void tst_UserSession::endedSessionStopsItsManagersAndClosesItsStores() {
    // What earlier tests left to end has ended once the count holds still (longer on a loaded
    // machine).
    int before = threadCount();
    for (int settled = 0; settled < 3 && before > 0;) {
        QTest::qWait(50);
        const int now = threadCount();
        settled = now == before ? settled + 1 : 0;
        before = now;
    }
    QVERIFY(before > 0);
    QPointer<SyncManager> tasks;
    QPointer<SyncInBoxManager> mail;
    {
        UserSession session(m_stores.manager(), user(QStringLiteral("u-ends")), WebViewDeps{}, nullptr,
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
    QVERIFY(!DBManager::instance()->taskDraftDb());
    // Threads the managers' requests started are gone once their deferred deletions ran.
    // (A thread of an earlier test may still end meanwhile: none may be left over.)
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= before, 5000);
}

// The sign-out's release closes the stores while the session still lives: switching accounts
// and signing in again start the next client right after it, on the same files.
void tst_UserSession::releaseClosesTheStoresBeforeTheSessionGoes() {
    DBManager handed;
    const QString id = QStringLiteral("u-released");
    const QString folder = usersDir() + id + QLatin1Char('/');
    UserSession session(handed, user(id), WebViewDeps{}, nullptr, UserSession::Transfers::None);
    QVERIFY(handed.taskDraftDb()->saveDraft(draft(QStringLiteral("t-1"), QStringLiteral("x"))));
    QVERIFY(!openFilesUnder(folder).isEmpty());
    session.release();
    QVERIFY(!session.stores());
    QVERIFY(!sourceInPlace(handed));
    QVERIFY(!handed.orgDb());
    QVERIFY(!handed.taskDraftDb());
    QVERIFY(!handed.groupsFile());
    QCOMPARE(openFilesUnder(folder), QStringList());
}

void tst_UserSession::secondSignInThroughTheRootCarriesTheSecondToken() {
    const QStringList users{QStringLiteral("u-ann"), QStringLiteral("u-bo")};
    Replies replies;
    int firstSignedOutAt = -1;
    for (const QString& id : users) {
        m_server.script(kLoginPath, HttpTestReply::json(loginReply(id)));
        // The workplace's session puts its stores in the workplace's own manager; readers that
        // still reach the process's first one are answered the test's stores of this user.
        m_stores.closeStores();
        const int from = settledRequestCount(); // with what the previous session sent before it ended
        {
            Workplace workplace;
            MainWindow& main = workplace.mainWindow();
            LoginInfo info;
            info.identify = id;
            info.password = QStringLiteral("pw");
            const int before = replies.count;
            main.loginWindow()->loginAction().setLoginInfo(info, countReply, &replies);
            QVERIFY(main.loginWindow()->loginAction().start());
            QTRY_COMPARE(replies.count, before + 1);
            // The login's answer is no one's request value until the root hands it to the session.
            QVERIFY(apiToken().isEmpty());
            main.showTaskPage();
            QVERIFY(UserSession::current());
            QCOMPARE(UserSession::current()->userId(), id);
            QCOMPARE(UserSession::current()->stores()->taskDraftDb()->dbPath(),
                     usersDir() + id + QStringLiteral("/db/en_taskdraft.db"));
            // The start-up's requests reach the server with this user's token.
            const QString token = QStringLiteral("token-") + id;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    const QList<HttpTestRequest> got = m_server.requests().mid(from);
                    return std::any_of(got.cbegin(), got.cend(),
                                       [&](const HttpTestRequest& r) { return tokenOf(r) == token; });
                }(),
                5000);
            for (const HttpTestRequest& r : m_server.requests().mid(from)) {
                const QString carried = tokenOf(r);
                QVERIFY2(carried.isEmpty() || carried == token,
                         qPrintable(r.path + QLatin1Char(' ') + carried));
            }
        }
        QVERIFY(!UserSession::current());
        if (firstSignedOutAt < 0)
            firstSignedOutAt = settledRequestCount();
    }
    for (const HttpTestRequest& r : m_server.requests().mid(firstSignedOutAt))
        QVERIFY2(tokenOf(r) != QStringLiteral("token-u-ann"), qPrintable(r.path));
    QVERIFY(!appendCommonQuery().contains(QStringLiteral("token=")));
}

// The root's readers of the synchronisations are made before anyone signs in: outside a session
// they start nothing, in a session they start its own managers, a second sign-in's after it.
void tst_UserSession::readersMadeBeforeSignInReachTheSessionOfTheMoment() {
    struct Reader {
        const char* name;
        std::function<void(MainWindow&)> fire;
        // Whether the session's manager the reader should reach is under way.
        std::function<bool(UserSession&)> busy;
    };
    const auto taskBusy = [](UserSession& s) { return !s.taskSync()->isTaskSyncIdle(); };
    const auto mailBusy = [](UserSession& s) { return s.mailSync()->isSyncNow(); };
    const Reader readers[] = {
        {"the page services' task sync",
         [](MainWindow&) { AlonePageManager::instance()->services()->startTaskSync(false, false); },
         taskBusy},
        {"the task page's reload", [](MainWindow& m) { m.mainWork()->slotNavigationItemRefresh(CheckTask); },
         taskBusy},
        {"the work area's mail refresh",
         [](MainWindow& m) { m.mainWork()->slotNavigationItemRefresh(CheckEmailBox); }, mailBusy},
        {"the mail box's refresh",
         [](MainWindow& m) { qobject_cast<EmailBoxForm*>(m.mainWork()->mailPage())->slotRefreshMailbox(); },
         mailBusy},
    };
    const QStringList users{QStringLiteral("u-cy"), QStringLiteral("u-di")};
    Replies replies;
    QPointer<SyncManager> previousTasks;
    for (const QString& id : users) {
        m_server.script(kLoginPath, HttpTestReply::json(loginReply(id)));
        // The workplace's session puts its stores in the workplace's own manager; readers that
        // still reach the process's first one are answered the test's stores of this user.
        m_stores.closeStores();
        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        {
            // Before the sign-in no synchronisation exists to start.
            QVERIFY(!UserSession::current() && AlonePageManager::instance());
            QSignalSpy states(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigSyncStatusChange);
            AlonePageManager::instance()->services()->startTaskSync(true, true);
            QTest::qWait(50);
            // (The previous test's mail sync may still be heard ending.)
            for (const QList<QVariant>& state : states)
                QVERIFY(state.first().value<SyncStatus>() != SYNC_TASK_START);
        }
        LoginInfo info;
        info.identify = id;
        info.password = QStringLiteral("pw");
        const int before = replies.count;
        main.loginWindow()->loginAction().setLoginInfo(info, countReply, &replies);
        QVERIFY(main.loginWindow()->loginAction().start());
        QTRY_COMPARE(replies.count, before + 1);
        main.showTaskPage();
        UserSession* session = UserSession::current();
        QVERIFY(session && session->userId() == id && session->taskSync() && session->mailSync());
        // The first session's managers went with it.
        QVERIFY(!previousTasks);
        previousTasks = session->taskSync();
        QVERIFY(main.mainWork()->mailPage());
        for (const Reader& reader : readers) {
            // What the start-up or the row before started ends first (the server answers nothing useful).
            QTRY_VERIFY2_WITH_TIMEOUT(!taskBusy(*session) && !mailBusy(*session), reader.name, 10000);
            reader.fire(main);
            QVERIFY2(reader.busy(*session), reader.name);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!taskBusy(*session) && !mailBusy(*session), 10000);
    }
    QVERIFY(!UserSession::current());
}

QTEST_MAIN(tst_UserSession)
#include "tst_UserSession.moc"

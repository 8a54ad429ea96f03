/*
 * Feeds pushes to pushMsgManager, either straight into handlePush() or over a connection from a
 * test server, and compares what follows with an ordered list of text lines. Effects turns signals
 * of the hub and the manager into such lines, and the fake ops log into the same list, so one
 * comparison also fixes the order between signals and calls. init() builds ops, manager and
 * recorder anew for each data row, while the tasks and contacts stored by initTestCase() stay. A
 * large table covers single pushes; the functions after it cover shared pop-ups, gathered
 * synchronisation and pushes held back until the contacts are loaded.
 */
#include <QtTest>

#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include "app/InstallSettings.h"
#include "app/OrgPushParam.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/sync/PushNotice.h"
#include "im/sync/pushMsgManager.h"
#include "mail/storage/DbInBoxContact.h"
#include "storage/DBManager.h"
#include "task/store/DBTask.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakePushOps.h"
#include "tests/support/TestStores.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMsgManager.h"

namespace {
// A message server with the account u-me, named in the install settings.
bool startServerOfMe(ZulTestServer& server) {
    // The server has to run before its host and port are asked for, and both must be in the
    // settings file before an engine is started. sync() writes them out at once, so another
    // QSettings on the same path can read them. That path is the temporary install.ini set by
    // init().
    if (!server.start())
        return false;
    server.addAccount("me@x.cn", "pw", "u-me");
    QSettings s(InstallSettings::filePath(), QSettings::IniFormat);
    s.setValue("server/msgHost", server.host());
    s.setValue("server/msgPort", server.port());
    s.sync();
    return true;
}

// Heartbeats far apart: what the server hears is what the test sends.
ZulTimings quietTimings() {
    // 600000 ms is ten minutes, against waits of a few seconds in the tests below.
    ZulTimings t;
    t.heartbeatIntervalMs = 600000;
    return t;
}

// Starts the engine and signs in as u-me; false when the login did not succeed in 3 s.
bool signInAsMe(ZulMsgManager& engine) {
    engine.startService();
    // ctx limits the connection to this call: when the function returns, ctx is destroyed and the
    // lambda, which refers to the local counter, can no longer run. The connection is made before
    // login(), so a quick answer is not missed.
    int logins = 0;
    QObject ctx;
    QObject::connect(&engine, &ZulMsgManager::sigLogin, &ctx,
                     [&logins](int st, UserStatus, QString) { logins += st == 0; });
    engine.login("me@x.cn", "pw", "u-me", ONLINE);
    return QTest::qWaitFor([&logins] { return logins == 1; }, 3000);
}

// Line feeds come out as slashes: the title "a\nb" is recorded as "a/b". A notice id made of kind,
// id and title therefore reads TASK/t-1/写报告 in the expected lines.
QString flat(const QString& s) { return FakePushOps::flat(s); }

// Every effect a push can have, in order, as text.
struct Effects : QObject {
    // init() points ops->log at this list, so it must outlive the use of the ops.
    QStringList lines;

    // Passing this as the context ends the connections with the recorder, whose list the lambdas
    // write to. The hub's signals are recorded whichever manager caused them; those of the manager
    // come from m alone.
    Effects(Qv_PublicSignal* hub, pushMsgManager* m) {
        connect(hub, &Qv_PublicSignal::sigPushOrgTOperate, this, [this](const OrgPushParam& p) {
            // The operation fills %1 and the seven strings then fill %2 to %8 in one pass, so a
            // percent sign inside an id is not taken for a placeholder. Empty fields keep their
            // separators: a push that names just a user gives "org 1 |||||u-bob " with a space at
            // the end, which the expected texts must keep.
            lines << QStringLiteral("org %1 %2|%3|%4|%5|%6|%7 %8")
                         .arg(p.operation)
                         .arg(p.companyId, p.sourceId, p.targetId, p.sourceType, p.targetType, p.userId,
                              p.userIds.join(','));
        });
        connect(hub, &Qv_PublicSignal::sigGroupChangeToUserListMgr, this,
                [this](QString id) { lines << "group " + id; });
        connect(hub, &Qv_PublicSignal::sigUpdateCompanyInfo, this, [this] { lines << "company"; });
        connect(hub, &Qv_PublicSignal::sigTaskReadedPush, this,
                [this](QStringList ids) { lines << "taskRead " + ids.join(','); });
        connect(hub, &Qv_PublicSignal::sigTaskListReadedPush, this,
                [this](QString t) { lines << "taskListRead " + t; });
        connect(hub, &Qv_PublicSignal::sigAppIsUpdated, this,
                [this](EAppType t) { lines << QString("app %1").arg(int(t)); });
        connect(hub, &Qv_PublicSignal::sigRefreshMsgUnreadNum, this,
                [this](UserChatWidgetType t, QString id) {
                    lines << QString("unread %1 %2").arg(int(t)).arg(id);
                });
        connect(hub, &Qv_PublicSignal::link_to, this, [this](QString title, QString id, QString page) {
            lines << QString("link %1|%2|%3").arg(flat(title), id, page);
        });
        connect(hub, &Qv_PublicSignal::sigSetOperPanelItemSelected, this,
                [this](CheckType t) { lines << QString("panel %1").arg(int(t)); });
        // Without a manager the recorder still works for the hub's signals.
        if (m) {
            connect(m, &pushMsgManager::sigUpdateHopewords, this,
                    [this](QString s) { lines << "hope " + s; });
            connect(m, &pushMsgManager::sigNotifyEPersonStatus, this, [this] { lines << "departed"; });
            connect(m, &pushMsgManager::sigSessionSettingPushed, this,
                    [this](QString id, int type) { lines << QString("setting %1 %2").arg(id).arg(type); });
            connect(m, &pushMsgManager::sigAdditionalReportContent, this,
                    [this](QString a, QString b, QString c) {
                        lines << QString("report %1|%2|%3").arg(a, b, c);
                    });
        }
    }
};

} // namespace

class tst_PushMsgManager : public QObject {
    Q_OBJECT
    TestStores m_stores;

private:
    QTemporaryDir dir;
    Qv_PublicSignal hub;
    std::unique_ptr<pushMsgManager> manager;
    std::unique_ptr<Effects> fx;

    std::unique_ptr<FakePushOps> ops;
    FakeDirectoryLookup directory;

    // A stored task with the signed-in user in the given roles.
    static TaskDetailInfo storedTask(const QString& id, const QString& creator, const QString& manager,
                                     const QString& follower = QString()) {
        TaskDetailInfo t;
        t.uuid = id;
        t.showId = "T1";
        t.name = id;
        t.version = 1;
        t.creatorId = creator;
        t.managerId = manager;
        // Without a follower the map stays empty, so t-1 gives the signed-in user no role at all
        // while t-inv makes u-me a follower.
        if (!follower.isEmpty())
            t.followers.insert(follower, "F");
        return t;
    }

private slots:
    void initTestCase() {
        registerHubMetaTypes();
        // Colleagues by mail address come from the directory, outside contacts' names and the
        // tasks' roles from the signed-in user's stores.
        directory.mailUsers.insert("bob@quorvane.com", {"bob", "Bob"});
        // This address is in the directory on purpose, although its domain is not the configured
        // one. The mail row for it expects the bare address, which shows that the domain decides
        // and not a failed lookup.
        directory.mailUsers.insert("bob@other.com", {"bob", "Bob"});
        // The test framework runs initTestCase() before the first init(), but the user's stores
        // can be filled only once the user ids and the settings path are set. Hence the direct
        // call here and the matching cleanup() at the end; the framework then calls init() again
        // for the first row.
        init();
        DBTask* tasks = DBManager::instance()->taskDb();
        QVERIFY(tasks);
        // The roles of u-me are what differs: none in t-1 and t-other, follower in t-inv, creator
        // of t-mine, manager of t-managed. The comment rows also use t-new, which must stay out of
        // this list because they test a task that is not stored.
        for (const TaskDetailInfo& t :
             {storedTask("t-1", "u-x", "u-y"), storedTask("t-inv", "u-x", "u-y", "u-me"),
              storedTask("t-mine", "u-me", "u-y"), storedTask("t-managed", "u-x", "u-me"),
              storedTask("t-other", "u-x", "u-y")})
            QVERIFY(tasks->addOrUpdateTask(t));
        DbInBoxContact* contacts = DBManager::instance()->inboxContactDb();
        QVERIFY(contacts);
        // The nickname differs from the address, so a notice shows which of the two was used.
        InBoxContactInfo wang;
        wang.uuid = "e1";
        wang.nickName = "老王";
        wang.address = "wang@ext.com";
        wang.version = 1;
        wang.status = 0;
        QVERIFY(contacts->syncContacts({wang}));
        cleanup();
    }
    // The stores stay open between the tests, since cleanup() does not touch them; they are closed
    // once here.
    void cleanupTestCase() { DBManager::instance()->closeUserStores(); }

    void init() {
        // The path is the same for each test, so values written by startServerOfMe() stay in the
        // file for later tests.
        const QString ini = dir.filePath("install.ini");
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("server/mailDomain", "quorvane.com");
        s.sync();
        InstallSettings::setFilePath(ini);
        setUserId("u-me");
        setApiUserId("u-me");
        setUserEmail("me@quorvane.com");
        // These two settings outlive the manager, and tests change both: one switches notices off,
        // another sets 8 seconds. Setting them here keeps one test from changing the next. The 5
        // seconds appear as 5000 at the end of the notice lines.
        setTaskUpdateNotice(true);
        setDisappearSecs(5);
        ops = std::make_unique<FakePushOps>();
        // u-bob is the one user the ops know. u-me and u-zed are absent, which is why notices
        // about them lack his name and picture.
        ops->users.insert("u-bob", DirectoryItem{"u-bob", "Bob", "/heads/bob.png"});
        // The third argument is the message engine. With none, pushes reach this manager through
        // handlePush() alone and no server is needed.
        manager.reset(new pushMsgManager(m_stores, nullptr, nullptr, ops.get(), &directory));
        fx.reset(new Effects(&hub, manager.get()));
        // Comes last because the list belongs to the recorder, and the recorder needs the manager.
        ops->log = &fx->lines;
    }
    void cleanup() {
        // The manager holds plain pointers to the ops and the directory, so it goes before the ops
        // are freed.
        manager.reset();
        fx.reset();
        ops.reset();
    }

    // The expected list is complete and ordered: an additional effect fails a row just as a
    // missing one does, and an empty list means that the push is ignored. noticesOff switches the
    // task notices off for that row.
    void pushesHaveTheirEffects_data() {
        QTest::addColumn<uint>("command");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<bool>("noticesOff");
        QTest::addColumn<QStringList>("effects");
        // A notice line reads name, picture, action, subject, id and display time in milliseconds.
        // The show id goes in brackets before the task name, so T1001 and 写报告 give [T1001]写报告.
        const QString bobTask = "notice Bob|/heads/bob.png|修改了任务|[T1001]写报告|TASK/t-1/写报告|5000";
        // The stored tasks have the show id T1 and their own id as name, while the push says T1001
        // and 写报告. The notices expect the latter, so their text must come from the push and not
        // from the store.
        auto task = [](const QString& op, const QString& taskId, uint percent, const QString& who) {
            return QVariantMap{{"operator_id", who},          {"operation", op},
                               {"task_prg_percent", percent}, {"task_uuid", taskId},
                               {"descrip", "修改了任务"},     {"task_name", "写报告"},
                               {"task_show_id", "T1001"}};
        };
        // Tasks.
        QTest::newRow("task by a colleague") << ZulCmd::ETaskPushNotify << task("update", "t-1", 0, "u-bob")
                                             << false << QStringList{"taskSync 0 0", bobTask};
        // A task push from a user the ops do not know still gets a sender: a fixed name and a
        // picture from the resources. Comments and posts leave both empty in that case.
        QTest::newRow("task by someone unknown")
            << ZulCmd::ETaskPushNotify << task("update", "t-1", 0, "u-zed") << false
            << QStringList{
                   "taskSync 0 0",
                   "notice "
                   "阔文小助手|:/public/unknownPerson.png|修改了任务|[T1001]写报告|TASK/t-1/写报告|5000"};
        // The user's own change still has to be fetched, as it may come from another client, so
        // just the notice is dropped.
        QTest::newRow("own task change: sync, no notice")
            << ZulCmd::ETaskPushNotify << task("update", "t-1", 0, "u-me") << false
            << QStringList{"taskSync 0 0"};
        QTest::newRow("task notices off") << ZulCmd::ETaskPushNotify << task("update", "t-1", 0, "u-bob")
                                          << true << QStringList{"taskSync 0 0"};
        // Progress is filtered by role and amount. 40 on t-1 leads to a sync alone because u-me
        // has no role there; 40 on t-inv is shown because u-me follows it; 100 is shown even on
        // t-1.
        QTest::newRow("progress 40, not involved")
            << ZulCmd::ETaskPushNotify << task("change_progress_percent", "t-1", 40, "u-bob") << false
            << QStringList{"taskSync 0 0"};
        QTest::newRow("progress 40, involved")
            << ZulCmd::ETaskPushNotify << task("change_progress_percent", "t-inv", 40, "u-bob") << false
            << QStringList{"taskSync 0 0",
                           "notice Bob|/heads/bob.png|修改了任务|[T1001]写报告|TASK/t-inv/写报告|5000"};
        QTest::newRow("progress 100, not involved")
            << ZulCmd::ETaskPushNotify << task("change_progress_percent", "t-1", 100, "u-bob") << false
            << QStringList{"taskSync 0 0", bobTask};
        // Comments.
        auto comment = [](const QString& type, const QString& res, const QString& who) {
            // For a comment the action text comes from the push and the subject is the resource
            // name behind a fixed label, without the bracketed show id of task notices.
            return QVariantMap{{"operator_id", who},
                               {"res_type", type},
                               {"res_uuid", res},
                               {"res_name", "写报告"},
                               {"descrip", "评论了"}};
        };
        // The first number of taskSync is 1 for comments and 0 for task changes; the burst test
        // relies on the same difference.
        QTest::newRow("comment on my task")
            << ZulCmd::ECommentPushNotify << comment("TASK", "t-mine", "u-bob") << false
            << QStringList{"taskSync 1 0",
                           "notice Bob|/heads/bob.png|评论了|主题：写报告|TASK/t-mine/写报告|5000"};
        QTest::newRow("comment on a task I manage")
            << ZulCmd::ECommentPushNotify << comment("TASK", "t-managed", "u-bob") << false
            << QStringList{"taskSync 1 0",
                           "notice Bob|/heads/bob.png|评论了|主题：写报告|TASK/t-managed/写报告|5000"};
        // The stored task names u-x and u-y, so u-me is known to have no part in it and the notice
        // is left out.
        QTest::newRow("comment on a stored task of others")
            << ZulCmd::ECommentPushNotify << comment("TASK", "t-other", "u-bob") << false
            << QStringList{"taskSync 1 0"};
        // With no stored task there are no roles to check, and the notice is shown. A task that
        // has not been synchronised yet therefore does not swallow its first comment.
        QTest::newRow("comment on a task not stored")
            << ZulCmd::ECommentPushNotify << comment("TASK", "t-new", "u-bob") << false
            << QStringList{"taskSync 1 0",
                           "notice Bob|/heads/bob.png|评论了|主题：写报告|TASK/t-new/写报告|5000"};
        // A post is not a task, so no synchronisation is started.
        QTest::newRow("comment on a post by someone unknown")
            << ZulCmd::ECommentPushNotify << comment("POST", "p-1", "u-zed") << false
            << QStringList{"notice ||评论了|主题：写报告|POST/p-1/写报告|5000"};
        QTest::newRow("own comment") << ZulCmd::ECommentPushNotify << comment("TASK", "t-mine", "u-me")
                                     << false << QStringList{"taskSync 1 0"};
        // Likes.
        auto like = [](const QString& type, bool liked, const QString& owner, const QString& who) {
            // The target differs from the liked resource: res_type decides which synchronisation
            // runs, while the target fields give the notice its subject and id.
            QVariantMap m{{"res_type", type},
                          {"liked", liked},
                          {"target_type", "TASK"},
                          {"target_id", "t-1"},
                          {"target_name", "<p>好<img src=\"x\"></p>"},
                          {"descrip", "赞了"},
                          {"operator_id", who},
                          {"operator_name", "Carol"}};
            // An empty owner leaves the key out altogether, which is the case "like without owner"
            // tests.
            if (!owner.isEmpty())
                m.insert("res_owner_id", owner);
            return m;
        };
        // The subject shown has its tags removed and the image replaced by [图片], but the id keeps
        // the raw HTML name. The liker's name appears as the title and again before the action,
        // giving Bob:赞了.
        QTest::newRow("like of my task")
            << ZulCmd::EPraisePushNotify << like("TASK", true, "u-me", "u-bob") << false
            << QStringList{"taskSync 0 0",
                           "notice Bob|/heads/bob.png|Bob:赞了|主题：好[图片]|TASK/t-1/<p>好<img "
                           "src=\"x\"></p>|5000"};
        // For an unknown liker the title falls back to the operator_name in the push, here Carol;
        // the picture and the prefix of the action stay empty.
        QTest::newRow("like by someone unknown")
            << ZulCmd::EPraisePushNotify << like("POST", true, "u-me", "u-zed") << false
            << QStringList{"notice Carol||赞了|主题：好[图片]|TASK/t-1/<p>好<img src=\"x\"></p>|5000"};
        // Taking a like back changes the stored counts but is not announced. COMMENT gives
        // taskSync 1 0, as a comment push on a task does.
        QTest::newRow("like taken back")
            << ZulCmd::EPraisePushNotify << like("COMMENT", false, "u-me", "u-bob") << false
            << QStringList{"taskSync 1 0"};
        // Just the owner of the liked thing gets a notice. A missing owner is treated like another
        // person, and in both rows the synchronisation still runs.
        QTest::newRow("like without owner") << ZulCmd::EPraisePushNotify << like("TASK", true, "", "u-bob")
                                            << false << QStringList{"taskSync 0 0"};
        QTest::newRow("like of another's") << ZulCmd::EPraisePushNotify << like("TASK", true, "u-x", "u-bob")
                                           << false << QStringList{"taskSync 0 0"};
        QTest::newRow("like, notices off") << ZulCmd::EPraisePushNotify << like("TASK", true, "u-me", "u-bob")
                                           << true << QStringList{"taskSync 0 0"};
        // Mail.
        auto mail = [](const QString& from, const QString& summary, const QString& op = "create") {
            // The operation defaults to "create", the one value for which these rows expect an
            // effect.
            return QVariantMap{{"from", from}, {"operation", op}, {"mail_id", "m-1"}, {"summary", summary}};
        };
        QTest::newRow("mail from a colleague")
            << ZulCmd::EMailPushNotify << mail("bob@quorvane.com", "周报") << false
            << QStringList{"mailSync",
                           "notice 新邮件|:/public/mail.png|发件人：Bob|主题：周报|MAIL/m-1/周报|5000"};
        QTest::newRow("mail from a known outside contact")
            << ZulCmd::EMailPushNotify << mail("wang@ext.com", "周报") << false
            << QStringList{"mailSync",
                           "notice 新邮件|:/public/mail.png|发件人：老王|主题：周报|MAIL/m-1/周报|5000"};
        // The directory would answer Bob for this address. The domain other.com is not the
        // configured quorvane.com, so the address itself is shown.
        QTest::newRow("mail from outside the service's domain shows the address")
            << ZulCmd::EMailPushNotify << mail("bob@other.com", "周报") << false
            << QStringList{
                   "mailSync",
                   "notice 新邮件|:/public/mail.png|发件人：bob@other.com|主题：周报|MAIL/m-1/周报|5000"};
        // The replacement for an empty subject goes into the id too, so a click later opens the
        // mail under the same title that the notice showed.
        QTest::newRow("mail without subject")
            << ZulCmd::EMailPushNotify << mail("x@ext.com", "") << false
            << QStringList{
                   "mailSync",
                   "notice "
                   "新邮件|:/public/mail.png|发件人：x@ext.com|主题：（无主题）|MAIL/m-1/（无主题）|5000"};
        // Unlike an own task change, an own mail does not even start a synchronisation.
        QTest::newRow("own mail") << ZulCmd::EMailPushNotify << mail("me@quorvane.com", "s") << false
                                  << QStringList{};
        // The sender is a known colleague, so the operation "ADD" alone is the reason that nothing
        // happens.
        QTest::newRow("mail not created")
            << ZulCmd::EMailPushNotify << mail("bob@quorvane.com", "s", "ADD") << false << QStringList{};
        // Posts: always, without a timer.
        QTest::newRow("post")
            << ZulCmd::EPostPushNotify
            << QVariantMap{{"operator_id", "u-bob"}, {"post_uuid", "p-1"}, {"post_name", "春游 %1"}} << true
            << QStringList{"notice Bob|/heads/bob.png|新发布一个同事圈|春游 %1|POST/p-1/春游 %1|0"};
        // An own post is announced as well, with empty name and picture because u-me is not among
        // the ops' users. In the row above, the post name holds %1, which must reach the notice
        // unchanged: text from a push may not serve as a format string.
        QTest::newRow("own post") << ZulCmd::EPostPushNotify
                                  << QVariantMap{{"operator_id", "u-me"},
                                                 {"post_uuid", "p-2"},
                                                 {"post_name", "n"}}
                                  << false << QStringList{"notice ||新发布一个同事圈|n|POST/p-2/n|0"};
        // Organisation.
        auto user = [](const QString& op, int status, const QString& id) {
            // The numbers after "org" follow from the operation: a user added gives 0, one who
            // left 1, a new department 2, a new manager 3. Departments go on with 4 to 6, moved
            // members give 7 and a bulk import 8.
            return QVariantMap{{"operation", op}, {"user_status", status}, {"user_uuid", id}};
        };
        // A status of 1 counts as having left. For the signed-in user this raises the manager's
        // own signal and no organisation change; for anyone else it is the other way round.
        QTest::newRow("the user has left")
            << ZulCmd::EUserPushNotify << user("UPDATE", 1, "u-me") << false << QStringList{"departed"};
        QTest::newRow("another has left") << ZulCmd::EUserPushNotify << user("UPDATE", 1, "u-bob") << false
                                          << QStringList{"org 1 |||||u-bob "};
        QTest::newRow("user added") << ZulCmd::EUserPushNotify << user("ADD", 0, "u-bob") << false
                                    << QStringList{"org 0 |||||u-bob "};
        QTest::newRow("user moved") << ZulCmd::EUserPushNotify << user("UPDATE_DEPT", 0, "u-bob") << false
                                    << QStringList{"org 2 |||||u-bob "};
        QTest::newRow("manager changed") << ZulCmd::EUserPushNotify << user("UPDATE_MANAGER", 0, "u-bob")
                                         << false << QStringList{"org 3 |||||u-bob "};
        // DEL has no effect for users, though it has one for departments and groups.
        QTest::newRow("user, other operation")
            << ZulCmd::EUserPushNotify << user("DEL", 0, "u-bob") << false << QStringList{};
        // The department id lands in the third field, the target. Company and source stay empty,
        // hence the two separators before d-1.
        QTest::newRow("department added")
            << ZulCmd::EDeptPushNotify << QVariantMap{{"operation", "ADD"}, {"dept_uuid", "d-1"}} << false
            << QStringList{"org 4 ||d-1||| "};
        QTest::newRow("department removed")
            << ZulCmd::EDeptPushNotify << QVariantMap{{"operation", "DEL"}, {"dept_uuid", "d-1"}} << false
            << QStringList{"org 5 ||d-1||| "};
        QTest::newRow("department changed")
            << ZulCmd::EDeptPushNotify << QVariantMap{{"operation", "UPDATE"}, {"dept_uuid", "d-1"}} << false
            << QStringList{"org 6 ||d-1||| "};
        // Operations are compared with case: "update" is ignored here although "UPDATE" is handled
        // above.
        QTest::newRow("department, other operation")
            << ZulCmd::EDeptPushNotify << QVariantMap{{"operation", "update"}, {"dept_uuid", "d-1"}} << false
            << QStringList{};
        // The user ids keep the order of the push, u-2 before u-1, and are not sorted.
        QTest::newRow("members moved")
            << ZulCmd::EDeptUserRelPushNotify
            << QVariantMap{{"comp_id", "c-1"},    {"source_uuid", "d-1"},
                           {"dest_uuid", "d-2"},  {"source_type", "dept"},
                           {"dest_type", "comp"}, {"user_ids", QVariantList{"u-2", "u-1"}}}
            << false << QStringList{"org 7 c-1|d-1|d-2|dept|comp| u-2,u-1"};
        QTest::newRow("bulk import") << ZulCmd::EBatchImportPushNotify << QVariantMap{{"comp_id", "c-1"}}
                                     << false << QStringList{"org 8 c-1||||| "};
        QTest::newRow("group changed")
            << ZulCmd::EGroupPushNotify << QVariantMap{{"operation", "UPDATE"}, {"group_uuid", "g-1"}}
            << false << QStringList{"group g-1"};
        QTest::newRow("group removed")
            << ZulCmd::EGroupPushNotify << QVariantMap{{"operation", "DEL"}, {"group_uuid", "g-1"}} << false
            << QStringList{"group g-1"};
        // This push carries a group id as well, so it must be the operation that stops it.
        QTest::newRow("group, other operation")
            << ZulCmd::EGroupPushNotify << QVariantMap{{"operation", "MOVE"}, {"group_uuid", "g-1"}} << false
            << QStringList{};
        // Here the operation does not matter: even "x" refreshes the group, unlike in the group
        // pushes above.
        QTest::newRow("group members")
            << ZulCmd::EGroupRelPushNotify << QVariantMap{{"operation", "x"}, {"group_uuid", "g-2"}} << false
            << QStringList{"group g-2"};
        QTest::newRow("company changed") << ZulCmd::ECompanyPushNotify << QVariantMap{{"operation", "UPDATE"}}
                                         << false << QStringList{"company"};
        QTest::newRow("company, other operation")
            << ZulCmd::ECompanyPushNotify << QVariantMap{{"operation", "ADD"}} << false << QStringList{};
        // Read marks.
        QTest::newRow("tasks read here")
            << ZulCmd::ETaskSimpReadPushNotify
            << QVariantMap{{"plat", "Windows"}, {"task_ids", QVariantList{"t-1"}}} << false << QStringList{};
        // Read marks are passed on only when they come from another platform. The same push with
        // plat "Windows" has no effect, as the client that did the reading is already up to date.
        QTest::newRow("tasks read elsewhere")
            << ZulCmd::ETaskSimpReadPushNotify
            << QVariantMap{{"plat", "iOS"}, {"task_ids", QVariantList{"t-2", "t-1"}}} << false
            << QStringList{"taskRead t-2,t-1"};
        // Another platform, but no ids: no signal is sent with an empty list.
        QTest::newRow("no tasks read")
            << ZulCmd::ETaskSimpReadPushNotify << QVariantMap{{"plat", "iOS"}} << false << QStringList{};
        QTest::newRow("task list read here")
            << ZulCmd::ETaskSortReadPushNorify << QVariantMap{{"plat", "Windows"}, {"sort_type", "2"}}
            << false << QStringList{};
        QTest::newRow("task list read elsewhere")
            << ZulCmd::ETaskSortReadPushNorify << QVariantMap{{"plat", "Android"}, {"sort_type", "2"}}
            << false << QStringList{"taskListRead 2"};
        // The session type goes through unchanged as the conversation's kind, so 20001 in the push
        // is 20001 in the signal.
        QTest::newRow("conversation read by the receiver")
            << ZulCmd::ERecverReadPushNotify << QVariantMap{{"contact_id", "g-1"}, {"session_type", 20001}}
            << false << QStringList{"unread 20001 g-1"};
        // Reports, culture wishes, reminders.
        QTest::newRow("report") << ZulCmd::EReportPushNotify
                                << QVariantMap{{"report_name", "周报"}, {"report_uuid", "r-1"}} << false
                                << QStringList{"report 周报|r-1|report_detail"};
        auto hope = [](const QString& s, const QString& j) {
            // The wish is joined from up to three parts: a long dash before the first of speaker
            // and job, a comma between them. 敬业, 张三 and 经理 give 敬业——张三，经理; with one part missing
            // the comma goes too, and with both missing the dash as well.
            return QVariantMap{{"hope_content", "敬业"}, {"hope_speaker_name", s}, {"hope_speaker_job", j}};
        };
        QTest::newRow("wish with speaker and job") << ZulCmd::EHopeWordPushNotify << hope("张三", "经理")
                                                   << false << QStringList{"hope 敬业——张三，经理"};
        // A job of two blanks counts as missing, so the parts are trimmed before they are tested.
        QTest::newRow("wish with speaker")
            << ZulCmd::EHopeWordPushNotify << hope("张三", "  ") << false << QStringList{"hope 敬业——张三"};
        QTest::newRow("wish with job")
            << ZulCmd::EHopeWordPushNotify << hope("", "经理") << false << QStringList{"hope 敬业——经理"};
        QTest::newRow("wish alone") << ZulCmd::EHopeWordPushNotify << hope(" ", "") << false
                                    << QStringList{"hope 敬业"};
        auto remind = [](const QString& group, const QString& data) {
            // data is a string that holds JSON, so it is parsed separately from the push. Text
            // that does not parse, an object without a source and an unknown source all end
            // without an effect.
            return QVariantMap{{"group", group}, {"data", data}};
        };
        QTest::newRow("hr reminder") << ZulCmd::ESpecialPushNotify
                                     << remind("reminder", "{\"source\":\"hr\"}") << false
                                     << QStringList{"app 1"};
        QTest::newRow("customer reminder")
            << ZulCmd::ESpecialPushNotify << remind("reminder", "{\"source\":\"customer\"}") << false
            << QStringList{"app 5"};
        // Customer and contact share the number 5, so a listener cannot tell the two apart.
        QTest::newRow("contact reminder")
            << ZulCmd::ESpecialPushNotify << remind("reminder", "{\"source\":\"contact\"}") << false
            << QStringList{"app 5"};
        QTest::newRow("bbs reminder")
            << ZulCmd::ESpecialPushNotify << remind("reminder", "{\"source\":\"bbs\"}") << false
            << QStringList{"app 6"};
        QTest::newRow("unknown source")
            << ZulCmd::ESpecialPushNotify << remind("reminder", "{\"source\":\"mail\"}") << false
            << QStringList{};
        QTest::newRow("empty object")
            << ZulCmd::ESpecialPushNotify << remind("reminder", "{}") << false << QStringList{};
        QTest::newRow("not JSON") << ZulCmd::ESpecialPushNotify << remind("reminder", "hr") << false
                                  << QStringList{};
        QTest::newRow("other group") << ZulCmd::ESpecialPushNotify << remind("notice", "{\"source\":\"hr\"}")
                                     << false << QStringList{};
        // Conversation settings changed on another client of the user.
        auto setting = [](const QString& id, int type) {
            // The version does not appear in the recorded line; the id and the kind are what the
            // signal carries.
            return QVariantMap{{"contact_id", id}, {"session_type", type}, {"version", qulonglong(7)}};
        };
        QTest::newRow("setting of a private chat") << ZulCmd::ESessionSettingNotify << setting("u-bob", 10001)
                                                   << false << QStringList{"setting u-bob 10001"};
        QTest::newRow("setting of a department") << ZulCmd::ESessionSettingNotify << setting("d-1", 20002)
                                                 << false << QStringList{"setting d-1 20002"};
        // Both the kind and the id have to be usable: 0 is no kind of conversation, and the next
        // row has a valid kind without an id. Neither may reach the listeners.
        QTest::newRow("setting of no known kind")
            << ZulCmd::ESessionSettingNotify << setting("u-bob", 0) << false << QStringList{};
        QTest::newRow("setting without a conversation")
            << ZulCmd::ESessionSettingNotify << setting("", 10001) << false << QStringList{};
        // Nothing at all.
        QTest::newRow("post without mention")
            << ZulCmd::EPostNoAtPushNotify << QVariantMap{{"post_uuid", "p"}, {"operator_id", "u-bob"}}
            << false << QStringList{};
        // The manager has to ignore commands it does not handle, such as this chat message.
        QTest::newRow("a command that is no push")
            << ZulCmd::EChatNotify << QVariantMap{{"msg_uuid", "x"}} << false << QStringList{};
    }
    void pushesHaveTheirEffects() {
        QFETCH(uint, command);
        QFETCH(QVariantMap, fields);
        QFETCH(bool, noticesOff);
        QFETCH(QStringList, effects);
        setTaskUpdateNotice(!noticesOff);
        // The record's name is "push" in all rows, so the command alone selects the handling. The
        // effects are compared directly after the call, without an event loop in between: each of
        // them must happen inside handlePush().
        manager->handlePush(command, ZulRecord("push", fields));
        QCOMPARE(fx->lines, effects);
    }

    void withoutOpsNothingIsShownOrStarted() {
        // With no ops there is nothing to show a notice or start a synchronisation with, and both
        // pushes must pass without using the null pointer. Both recorders listen to the same hub,
        // so an effect sent there would show in either list.
        pushMsgManager bare(m_stores, nullptr, nullptr);
        Effects e(&hub, &bare);
        bare.handlePush(ZulCmd::ETaskPushNotify,
                        ZulRecord("push", {{"operator_id", "u-bob"}, {"task_uuid", "t"}}));
        bare.handlePush(ZulCmd::EMailPushNotify,
                        ZulRecord("push", {{"operation", "create"}, {"from", "a@b.c"}}));
        QCOMPARE(bare.noticeCount(), 0);
        QVERIFY(e.lines.isEmpty());
        QVERIFY(fx->lines.isEmpty());
    }

    void noticeClicksOpenWhatTheySpeakOf_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("effects");
        // An id is kind, subject id and title, parted by line feeds. The kind chooses the page
        // that opens.
        QTest::newRow("task") << "TASK\nt-1\n写报告" << QStringList{"link 写报告|t-1|detail"};
        QTest::newRow("post") << "POST\np-1\n春游" << QStringList{"link 春游|p-1|culturalwall_detail"};
        // A mail has no link: the panel is switched first and the mail opened after it, so the
        // order of the two lines matters.
        QTest::newRow("mail") << "MAIL\nm-1\n周报" << QStringList{"panel 9", "openMail m-1|周报"};
        // Just the first two line feeds part the fields. A third belongs to the title, so a
        // subject of several lines comes through whole.
        QTest::newRow("title keeps further line feeds")
            << "TASK\nt-1\na\nb" << QStringList{"link a/b|t-1|detail"};
        QTest::newRow("kinds are case-sensitive") << "task\nt-1\nx" << QStringList{};
        QTest::newRow("other resource kinds open nothing") << "COMMENT\nc-1\nx" << QStringList{};
        // With nothing to split at, kind, id and title are all the same text, and TASK as the kind
        // still opens a link.
        QTest::newRow("no line feed: the whole text on both sides")
            << "TASK" << QStringList{"link TASK|TASK|detail"};
    }
    void noticeClicksOpenWhatTheySpeakOf() {
        QFETCH(QString, id);
        QFETCH(QStringList, effects);
        manager->onNoticeWidget(id, 0);
        QCOMPARE(fx->lines, effects);
        // The hub's request to open a notice's subject takes the same road.
        fx->lines.clear();
        // The number is 3 here and 0 above with the same result, so it has no influence on what
        // opens.
        emit hub.sigOpenTaskOrPostDetail(id, 3);
        QCOMPARE(fx->lines, effects);
    }

    void noticesShareOnePopUpUntilItCloses() {
        // Differs from the 5 set by init(), so the 8000 expected below shows that the setting is
        // read when a notice is made.
        setDisappearSecs(8);
        setTaskUpdateNotice(true);
        const QVariantMap task{
            {"operator_id", "u-bob"}, {"task_uuid", "t-1"}, {"task_name", "n"}, {"descrip", "d"}};
        for (int i = 0; i < 3; ++i)
            manager->handlePush(ZulCmd::ETaskPushNotify, ZulRecord("push", task));
        manager->handlePush(ZulCmd::EPostPushNotify,
                            ZulRecord("push", {{"post_uuid", "p-1"}, {"post_name", "n"}}));
        QCOMPARE(ops->notices.size(), 1);
        QCOMPARE(manager->noticeCount(), 1);
        // The filter drops the taskSync lines, which are not the subject here. The number after
        // "update" is the pop-up's index, and the count in the title covers all notices so far:
        // three tasks and one post make 4. The post names no operator, so its title is the count
        // alone, and its 0 replaces the tasks' 8000. The push has no show id, hence the empty
        // brackets.
        const QStringList notices = fx->lines.filter(QRegularExpression("^(notice|update) "));
        QCOMPARE(notices, (QStringList{"notice Bob|/heads/bob.png|d|[]n|TASK/t-1/n|8000",
                                       "update 0 Bob（共2条通知）|d|[]n|TASK/t-1/n|8000",
                                       "update 0 Bob（共3条通知）|d|[]n|TASK/t-1/n|8000",
                                       "update 0 （共4条通知）|新发布一个同事圈|n|POST/p-1/n|0"}));
        FakeNoticePopup* shown = ops->notices.at(0);
        // The checks below ask whether the pop-up is still visible, which means something only if
        // it has been shown.
        shown->show();
        fx->lines.clear();

        // A task notice stays open after the click; a post notice hides and goes in 3 s.
        emit shown->sig_mnWidgetClick("TASK\nt-1\nn", 0);
        QCOMPARE(fx->lines, (QStringList{"link n|t-1|detail"}));
        QVERIFY(shown->isVisible());
        // No closing timer may be started by the click on a task.
        QVERIFY(shown->timers.isEmpty());
        emit shown->sig_mnWidgetClick("POST\np-1\nn", 0);
        QVERIFY(!shown->isVisible());
        // Exactly one timer, so hiding and closing are two steps: the pop-up disappears at once
        // and is released later.
        QCOMPARE(shown->timers, QList<int>{3000});

        // A closed notice is deleted on the next pass of the event loop; the next notice opens a
        // pop-up of its own and counts anew.
        emit shown->releaseSelf();
        // The pop-up is still there directly after its own signal. Deleting it inside the handler
        // would destroy the sender while it is emitting.
        QVERIFY(ops->notices.at(0));
        QTRY_VERIFY(!ops->notices.at(0));
        QCOMPARE(manager->noticeCount(), 0);
        manager->handlePush(ZulCmd::ETaskPushNotify, ZulRecord("push", task));
        manager->handlePush(ZulCmd::ETaskPushNotify, ZulRecord("push", task));
        QCOMPARE(ops->notices.size(), 2);
        // Index 1 is the second pop-up, and its title says 2, not 6: the count belongs to the
        // pop-up and starts again with a new one.
        QVERIFY(fx->lines.contains("update 1 Bob（共2条通知）|d|[]n|TASK/t-1/n|8000"));
        // Only notices are deleted that way.
        FakeNoticePopup stranger;
        // This pop-up lives on the stack and was not opened by the manager, so deleting it would
        // crash. closeMessageNotice() has to recognise its own pop-ups before it deletes the
        // sender.
        connect(&stranger, &NoticePopup::releaseSelf, manager.get(), &pushMsgManager::closeMessageNotice);
        emit stranger.releaseSelf();
        // Gives a deferred deletion the time to happen, so that the check is not passed too early.
        // The count of 1 is the second pop-up from above.
        QTest::qWait(20);
        QCOMPARE(manager->noticeCount(), 1);
    }

    // A bulk change pushes thousands of task notices at once: one pop-up, and the task
    // synchronisation runs once at once and once more for all the rest.
    void aBurstOfTaskPushesOpensOneWindowAndOneMoreSync() {
        setTaskUpdateNotice(true);
        const QVariantMap task{{"operator_id", "u-bob"}, {"task_uuid", "t-1"}, {"task_name", "n"}};
        QElapsedTimer timer;
        timer.start();
        // The loop does not return to the event loop, so no timer can fire within it. That makes
        // the count of one synchronisation below exact, however long the loop takes.
        for (int i = 0; i < 20000; ++i)
            manager->handlePush(ZulCmd::ETaskPushNotify, ZulRecord("push", task));
        // 5000 ms for 20000 pushes is a quarter of a millisecond each, which leaves no room for a
        // window or a synchronisation per push.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed()) + " ms"));
        QCOMPARE(ops->notices.size(), 1);
        QCOMPARE(manager->noticeCount(), 1);
        QCOMPARE(fx->lines.filter("taskSync").size(), 1);
        // The last line is the title update of the last push, so no notice was lost from the count
        // while synchronisation was being gathered.
        QVERIFY(fx->lines.last().contains("（共20000条通知）"));
        // Waiting runs the event loop, which lets the gathered second synchronisation start.
        QTRY_COMPARE(fx->lines.filter("taskSync").size(), 2);
        // The count has to stay at 2, so this waits on for a third that must not come.
        QTest::qWait(700);
        QCOMPARE(fx->lines.filter("taskSync").size(), 2);
        // Comments asked for within the burst are part of the gathered synchronisation.
        fx->lines.clear();
        // Lets the period of gathering end, so that the next push synchronises at once again
        // instead of joining the burst before.
        QTest::qWait(600);
        manager->handlePush(ZulCmd::ETaskPushNotify, ZulRecord("push", task));
        // Arrives while the task push before it has opened a new period, so it does not
        // synchronise at once. The later run must carry its request for comments: first "taskSync
        // 0 0", then "taskSync 1 0".
        manager->handlePush(ZulCmd::ECommentPushNotify,
                            ZulRecord("push", {{"res_type", "TASK"}, {"res_uuid", "t-1"}}));
        QTRY_COMPARE(fx->lines.filter("taskSync"), (QStringList{"taskSync 0 0", "taskSync 1 0"}));
    }

    void pushesWaitForTheContactsAndComeInOrder() {
        ZulTestServer server;
        QVERIFY(startServerOfMe(server));
        ZulMsgManager engine("1.0.0", nullptr, quietTimings());
        QVERIFY(signInAsMe(engine));

        FakePushOps hubOps;
        // The fake keeps the callback for loaded contacts instead of calling it, so the test
        // decides when loading ends.
        hubOps.holdLoad = true;
        // A reference and not a copy: the function is still empty here and is filled when the
        // manager is made.
        std::function<void()>& loaded = hubOps.loaded;
        // Locals are destroyed in reverse order, so the manager goes before the ops and the engine
        // it points to.
        pushMsgManager waiting(m_stores, nullptr, &engine, &hubOps);
        Effects e(&hub, &waiting);
        QVERIFY(loaded);
        // The three pushes share the id 1, and all of them are expected later: equal ids do not
        // make them duplicates.
        for (const char* word : {"一", "二", "三"})
            server.sendTo("u-me", ZulCmd::EHopeWordPushNotify,
                          {"HopeWordPushNotify", {{"id", 1u}, {"hope_content", QString::fromUtf8(word)}}});
        QTRY_COMPARE_WITH_TIMEOUT(waiting.pendingCount(), 3, 3000);
        // A little more time for an effect that would come too early.
        QTest::qWait(50);
        QVERIFY(e.lines.isEmpty());
        // Pushes that wait stay in the engine's queue as well; it is empty once they have been
        // handled, as the check near the end shows.
        QCOMPARE(engine.pushQueueSize(), 3);

        loaded();
        QCOMPARE(e.lines, (QStringList{"hope 一", "hope 二", "hope 三"}));
        QCOMPARE(waiting.pendingCount(), 0);
        // The callback may come more than once, so the waiting pushes must be removed when they
        // are replayed, or the wishes would appear twice.
        loaded(); // the hub loads again: nothing to replay
        QCOMPARE(e.lines.size(), 3);

        server.sendTo("u-me", ZulCmd::EGroupPushNotify,
                      {"GroupPushNotify",
                       {{"id", 2u}, {"group_uuid", "g-9"}, {"operation", "ADD"}, {"operator_id", "u-x"}}});
        // The contacts are loaded by now, so this push is handled on arrival without another call
        // of loaded().
        QTRY_COMPARE_WITH_TIMEOUT(e.lines.size(), 4, 3000);
        QCOMPARE(e.lines.last(), QStringLiteral("group g-9"));

        // A setting changed on another client comes off the wire like every other push.
        server.sendTo("u-me", ZulCmd::ESessionSettingNotify,
                      {"SessionSettingNotify",
                       {{"id", 3u},
                        {"contact_id", "g-2"},
                        {"session_type", 20001},
                        {"version", qulonglong(1ULL << 33)}}});
        // The version sent is 2 to the power of 33, too large for 32 bits. The push still has to
        // arrive with its other fields intact.
        QTRY_COMPARE_WITH_TIMEOUT(e.lines.size(), 5, 3000);
        QCOMPARE(e.lines.last(), QStringLiteral("setting g-2 20001"));
        QCOMPARE(engine.pushQueueSize(), 0);
        engine.stop();
    }

    // The program makes the manager at sign-in, when the engine has run for the login window:
    // what it queued by then is handled too, in order.
    void pushesQueuedBeforeTheManagerAreHandled() {
        ZulTestServer server;
        QVERIFY(startServerOfMe(server));
        ZulMsgManager engine("1.0.0", nullptr, quietTimings());
        QVERIFY(signInAsMe(engine));
        for (const char* word : {"一", "二"})
            server.sendTo("u-me", ZulCmd::EHopeWordPushNotify,
                          {"HopeWordPushNotify", {{"id", 1u}, {"hope_content", QString::fromUtf8(word)}}});
        // No manager is connected yet, so the engine has to keep both pushes by itself.
        QTRY_COMPARE_WITH_TIMEOUT(engine.pushQueueSize(), 2, 3000);

        FakePushOps hubOps;
        hubOps.holdLoad = true;
        std::function<void()>& loaded = hubOps.loaded;
        pushMsgManager late(m_stores, nullptr, &engine, &hubOps);
        Effects e(&hub, &late);
        // Checked directly after construction, before the event loop runs again: the constructor
        // itself takes over what is queued, without waiting for a new push.
        QCOMPARE(late.pendingCount(), 2);
        server.sendTo("u-me", ZulCmd::EHopeWordPushNotify,
                      {"HopeWordPushNotify", {{"id", 2u}, {"hope_content", QStringLiteral("三")}}});
        // The third push arrives by the normal way and has to line up behind the two taken over,
        // which the order of the wishes below confirms.
        QTRY_COMPARE_WITH_TIMEOUT(late.pendingCount(), 3, 3000);
        loaded();
        QCOMPARE(e.lines, (QStringList{"hope 一", "hope 二", "hope 三"}));
        QCOMPARE(engine.pushQueueSize(), 0);
        engine.stop();
    }

    void withoutContactsHubPushesAreHandledAtOnce() {
        pushMsgManager m(m_stores, nullptr, nullptr);
        // The start does not happen in the constructor but on a later pass of the event loop, so
        // the creator can still connect to the manager's signals before pushes are handled.
        QVERIFY(!m.isStarted());
        QTRY_VERIFY(m.isStarted());
        m.slotNewPushNotify(); // no engine: nothing happens
        QCOMPARE(m.pendingCount(), 0);
    }
};

// The pop-ups are widgets, so this test needs the full application object.
QTEST_MAIN(tst_PushMsgManager)
#include "tst_PushMsgManager.moc"

// Task windows through the manager: the creation variants and what they fill in, one change
// operation per task, the new task of a chat group and the discussion group of a task, each
// read started once per key.
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "PageStubs.h"
#include "app/SessionValues.h"
#include "pages/AlonePageManager.h"

namespace {
// Windows and request objects are released through deferred deletion, and a test function never
// returns to an event loop between its steps. Sending the DeferredDelete events explicitly is
// needed because processEvents() alone does not deliver those posted at the same loop level.
// Checks for a destroyed object must come after this call.
void flushTaskDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Turns the op column of the data rows into the manager call for one task. The same strings name
// the stub windows in StubPageWindow::last() and created(), so they must stay equal to the kinds
// used there. A string not compared here ends in showTaskModify().
void request(AlonePageManager& m, const QString& op, const QString& taskId) {
    if (op == QLatin1String("changeParent"))
        m.showChangeParentTask(taskId, QStringLiteral("p"), QStringLiteral("list"));
    else if (op == QLatin1String("planEnd"))
        m.showChangePlanEndDate(taskId, 1.5e12);
    else if (op == QLatin1String("transfer"))
        m.showTaskTransfer(taskId, QStringLiteral("boss"));
    else
        m.showTaskModify(taskId);
}

// Counterpart of request(): plays the window's own end signal. The hand-over, parent and modify
// signals carry the task id, while the one for the planned end date carries nothing, so there the
// manager has to tell the task from the window itself.
void end(StubPageWindow* w, const QString& op) {
    if (op == QLatin1String("changeParent"))
        emit w->sigChangeParentTaskEnd(w->taskId());
    else if (op == QLatin1String("planEnd"))
        emit w->closeChangePlanEndDateWin();
    else if (op == QLatin1String("transfer"))
        emit w->sigTaskMgrTransferEnd(w->taskId());
    else
        emit w->sigCloseTaskModify(w->taskId());
}

// A read whose answer the test gives later.
struct PendingReads {
    // Counts reads that were started, not answered, so a second request for a pending key must
    // leave it unchanged.
    int started = 0;
    // Each new read overwrites the stored callback, so calling it answers the latest read.
    std::function<void(const PagesGroupMembers&)> members;
    std::function<void(const PagesTaskPeople&)> people;
    // QPointer turns null when its object is destroyed, which lets a test see that the manager
    // disposed of a request object.
    QList<QPointer<QObject>> objects;
};
} // namespace

// The tests share one build order: stubs first, then the manager on stubs.services, then
// install(). Destruction runs backwards, so the manager goes while the services it points to still
// exist.
class TestAlonePageTasks : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before each data row as well, so each one starts with "me" as the
    // session user. That id comes back as "me:0" in the expected members of a discussion group.
    void init() { setUserId(QStringLiteral("me")); }

    // "op" picks the request, the end signal and the stub kind. "held" is the name under which the
    // manager counts the windows it keeps for that operation.
    void changeOperationsOnePerTask_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("held");
        QTest::newRow("change parent") << "changeParent"
                                       << "changeParents";
        QTest::newRow("planned end date") << "planEnd"
                                          << "planEndDates";
        QTest::newRow("hand-over") << "transfer"
                                   << "transfers";
        QTest::newRow("modify") << "modify"
                                << "modifies";
    }
    // Follows one key through its life: a first request creates, a repeat reuses, another task
    // gets its own window, and the end signal frees the key so that the same task can be opened
    // again.
    void changeOperationsOnePerTask() {
        QFETCH(QString, op);
        QFETCH(QString, held);
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        request(manager, op, QStringLiteral("t1"));
        StubPageWindow* first = StubPageWindow::last(op);
        if (op == QLatin1String("planEnd")) {
            QVERIFY(first->isVisible()); // the only one the manager shows itself
            // Minimized on purpose: the repeated request then has to restore this window, which
            // the stub records as showNormal, while the other three kinds are recorded as front.
            first->showMinimized();
        }
        request(manager, op, QStringLiteral("t1"));
        QCOMPARE(StubPageWindow::created().value(op), 1);
        // The whole list of calls is compared, so bringing the window forward twice would fail as
        // well.
        if (op == QLatin1String("planEnd"))
            QCOMPARE(first->calls, QStringList{QStringLiteral("showNormal")});
        else
            QCOMPARE(first->calls, QStringList{QStringLiteral("front")});
        request(manager, op, QStringLiteral("t2"));
        QCOMPARE(StubPageWindow::created().value(op), 2);
        QCOMPARE(manager.heldCount(held), 2);
        // Ends the window of t1, and t2 stays held. After the flush the pointer `first` dangles
        // and must not be used.
        end(first, op);
        flushTaskDeletes();
        QCOMPARE(manager.heldCount(held), 1);
        QVERIFY(StubPageWindow::made().at(0).isNull());
        request(manager, op, QStringLiteral("t1"));
        // created() counts windows ever made and does not fall when one is destroyed: t1, t2 and
        // t1 again give 3, although two are alive.
        QCOMPARE(StubPageWindow::created().value(op), 3);
    }

    // "calls" is the exact sequence the stub window records, so the order in which the manager
    // fills in the fields is part of the expectation.
    void creationVariantsFillTheWindow_data() {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("plain") << "plain" << QStringList();
        QTest::newRow("members") << "members" << QStringList{"managers=a,b"};
        // The number in the title is the last argument, "1024", not the parent id T1. The second
        // argument, "unused", must turn up in no call.
        QTest::newRow("child") << "child"
                               << QStringList{"parent=T1", "parentType=2", "title=编号1024添加子任务"};
        // The title is the operation text followed by the subject: "新建任务：" and "Hi" give
        // "新建任务：Hi". The description is passed on as HTML, unchanged.
        QTest::newRow("from text") << "text"
                                   << QStringList{"title=新建任务：Hi", "operation=新建任务：", "subject=Hi",
                                                  "description=<b>d</b>"};
        // Title and subject take the mail's subject as it is. The description is HTML, so there
        // the subject is escaped, "<img src=x>" becoming "&lt;img src=x&gt;", and then follow a
        // line break and the unescaped body. Without the escape the subject would be read as a
        // tag.
        QTest::newRow("from mail, subject escaped")
            << "mail"
            << QStringList{"title=新建任务：<img src=x>", "operation=新建任务：", "subject=<img src=x>",
                           "description=&lt;img src=x&gt;<br><p>body</p>", "attachments=1"};
    }
    void creationVariantsFillTheWindow() {
        QFETCH(QString, variant);
        QFETCH(QStringList, calls);
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        if (variant == QLatin1String("plain"))
            manager.showCreateNewTask(2);
        else if (variant == QLatin1String("members"))
            manager.showCreateTaskWithMembers({QStringLiteral("a"), QStringLiteral("b")});
        else if (variant == QLatin1String("child"))
            manager.showCreateChildTask(QStringLiteral("T1"), QStringLiteral("unused"), 2,
                                        QStringLiteral("1024"));
        else if (variant == QLatin1String("text"))
            manager.showCreateTaskFromText(QStringLiteral("Hi"), QStringLiteral("<b>d</b>"), 0);
        else
            manager.showCreateTaskFromMail(QStringLiteral("<img src=x>"), QStringLiteral("<p>body</p>"),
                                           {AttachItemInfo()});
        // All five variants make the same kind of stub window, so one lookup serves them all.
        StubPageWindow* w = StubPageWindow::last(QStringLiteral("newTask"));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->calls, calls);
    }

    // New-task windows have no key: two requests give two windows, and the end of one must not
    // touch the other.
    void closingOneNewTaskWindowKeepsTheOther() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.showCreateNewTask(0);
        manager.showCreateNewTask(1);
        StubPageWindow* a = StubPageWindow::made().at(0);
        StubPageWindow* b = StubPageWindow::made().at(1);
        emit a->winClosed();
        flushTaskDeletes();
        QCOMPARE(manager.heldCount(QStringLiteral("newTasks")), 1);
        QVERIFY(StubPageWindow::made().at(0).isNull());
        QVERIFY(b->isVisible());
    }

    // An empty "managers" goes with a notice and no window, and a filled one with a window and no
    // notice.
    void groupTaskReadsOnceAndOpens_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QString>("managers"); // of the new-task window; empty: none opened
        QTest::addColumn<QString>("notice");
        QTest::newRow("members") << true << QStringList{"u1", "u2"} << "managers=u1,u2"
                                 << "";
        // The test sets the message of the reply in every row. Here the read succeeds, so the
        // notice must carry the manager's own text instead; in the failed row the reply's message
        // is the middle part.
        QTest::newRow("no members") << true << QStringList() << ""
                                    << "提示|群组无成员。|关闭";
        QTest::newRow("read failed") << false << QStringList() << ""
                                     << "提示|网络不给力|关闭";
    }
    void groupTaskReadsOnceAndOpens() {
        QFETCH(bool, ok);
        QFETCH(QStringList, members);
        QFETCH(QString, managers);
        QFETCH(QString, notice);
        StubFactoryScope stubs;
        PendingReads reads;
        // Stores the callback and returns without calling it, which leaves the read pending until
        // the test answers. The returned object has no parent, so the manager has to dispose of
        // it.
        stubs.services.groupMembers = [&](const QString& id,
                                          std::function<void(const PagesGroupMembers&)> done) {
            ++reads.started;
            reads.members = done;
            auto* o = new QObject;
            o->setObjectName(id);
            reads.objects << o;
            return o;
        };
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.createTaskForGroup(QStringLiteral("g1"));
        // The read for g1 is still pending, so this request must not start another.
        manager.createTaskForGroup(QStringLiteral("g1"));
        QCOMPARE(reads.started, 1);
        QCOMPARE(manager.heldCount(QStringLiteral("memberFetches")), 1);
        PagesGroupMembers r;
        r.ok = ok;
        r.msg = QStringLiteral("网络不给力");
        r.groupId = QStringLiteral("g1");
        r.memberIds = members;
        reads.members(r);
        // The request object is checked through its QPointer afterwards, and it is gone only once
        // deferred deletes have run.
        flushTaskDeletes();
        QCOMPARE(manager.heldCount(QStringLiteral("memberFetches")), 0);
        QVERIFY(reads.objects.at(0).isNull());
        StubPageWindow* w = StubPageWindow::last(QStringLiteral("newTask"));
        // Rows without a window give a null w. The null QString used then compares equal to the
        // empty "managers" of the row.
        QCOMPARE(w ? w->calls.join(QLatin1Char(';')) : QString(), managers);
        QCOMPARE(stubs.notices.join(QLatin1Char(';')), notice);
        // The answer frees the key, whether it was a success, an empty group or a failure, so the
        // same group is read again. This second read stays unanswered, and the manager is
        // destroyed while it is pending.
        manager.createTaskForGroup(QStringLiteral("g1"));
        QCOMPARE(reads.started, 2);
    }

    // A reader may answer inside the call that starts it. The manager then gets the request object
    // after the work is finished, and must neither hold it as pending nor leak it.
    void answerBeforeReturnLeavesNothingPending() {
        StubFactoryScope stubs;
        QPointer<QObject> request;
        stubs.services.groupMembers = [&](const QString& id,
                                          std::function<void(const PagesGroupMembers&)> done) {
            PagesGroupMembers r;
            r.ok = true;
            r.groupId = id;
            r.memberIds = QStringList{QStringLiteral("x")};
            done(r);
            // Created after done() has run, so nothing in the callback could have known this
            // object.
            request = new QObject;
            return request.data();
        };
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.createTaskForGroup(QStringLiteral("g"));
        flushTaskDeletes();
        QCOMPARE(manager.heldCount(QStringLiteral("memberFetches")), 0);
        QVERIFY(request.isNull());
        // The early answer still had its effect: one new-task window was opened.
        QCOMPARE(manager.heldCount(QStringLiteral("newTasks")), 1);
    }

    void discussionGroupMembersDistinctWithRoles_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("creator");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QStringList>("partners");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("members"); // "id:role", sorted
        // "c" is creator, principal and partner, yet appears once, with role 2. The session user
        // is added with role 0, and the name joins "任务", the shown id T7 and the task name.
        QTest::newRow("creator is principal and partner")
            << true << "c"
            << "c" << QStringList{"c", "p"} << "任务T7周报" << QStringList{"c:2", "me:0", "p:2"};
        // The session user is creator and partner here and still appears once, with role 0 rather
        // than 2. "m:2" sorts before "me:0" because ':' comes before 'e'.
        QTest::newRow("user is in the task")
            << true << "me"
            << "m" << QStringList{"me", "m"} << "任务T7周报" << QStringList{"m:2", "me:0"};
        // A failed read still opens the group window, with an empty name and the session user
        // alone.
        QTest::newRow("read failed") << false << "c"
                                     << "m" << QStringList{"p"} << "" << QStringList{"me:0"};
    }
    void discussionGroupMembersDistinctWithRoles() {
        QFETCH(bool, ok);
        QFETCH(QString, creator);
        QFETCH(QString, principal);
        QFETCH(QStringList, partners);
        QFETCH(QString, name);
        QFETCH(QStringList, members);
        StubFactoryScope stubs;
        PendingReads reads;
        stubs.services.taskPeople = [&](const QString&, std::function<void(const PagesTaskPeople&)> done) {
            ++reads.started;
            reads.people = done;
            return new QObject;
        };
        GroupDetailInfo madeGroup;
        QList<GroupMemberInfo> madeMembers;
        // Records what the manager hands over before the window exists, because the stub window
        // itself keeps neither the group nor the members.
        stubs.services.groupWindow = [&](const GroupDetailInfo& g,
                                         const QList<GroupMemberInfo>& m) -> StandaloneWindow* {
            madeGroup = g;
            madeMembers = m;
            return new StubPageWindow(QStringLiteral("group"));
        };
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.createTaskDiscussGroup(QStringLiteral("t"));
        manager.createTaskDiscussGroup(QStringLiteral("t"));
        QCOMPARE(reads.started, 1);
        // The fields are filled even when ok is false, so the failed row shows that they are
        // ignored then.
        PagesTaskPeople task;
        task.ok = ok;
        task.taskId = QStringLiteral("t");
        task.showId = QStringLiteral("T7");
        task.name = QStringLiteral("周报");
        task.creatorId = creator;
        task.managerId = principal;
        task.partnerIds = partners;
        reads.people(task);
        // No flush is needed before these checks: the group window is requested within the answer
        // callback.
        QCOMPARE(madeGroup.name, name);
        QCOMPARE(madeGroup.type, 1);
        QVERIFY(madeGroup.id.isEmpty());
        QStringList got;
        for (const GroupMemberInfo& m : madeMembers) {
            got << m.userId + QLatin1Char(':') + QString::number(m.role);
            QVERIFY(m.groupId.isEmpty());
        }
        // Sorted because the order in which the manager lists the members is not part of the
        // expectation.
        got.sort();
        QCOMPARE(got, members);
        QCOMPARE(manager.heldCount(QStringLiteral("taskFetches")), 0);

        // While the group operation lives, a request brings it forward and reads nothing.
        manager.createTaskDiscussGroup(QStringLiteral("t"));
        StubPageWindow* group = StubPageWindow::last(QStringLiteral("group"));
        QCOMPARE(group->calls, QStringList{QStringLiteral("front")});
        QCOMPARE(reads.started, 1);
        // The finished group operation ends its window. That frees the task, so the next request
        // reads the people anew instead of bringing a window forward.
        emit group->sig_groupOperateFinished(true, QStringLiteral("g"));
        flushTaskDeletes();
        QCOMPARE(manager.heldCount(QStringLiteral("taskGroups")), 0);
        manager.createTaskDiscussGroup(QStringLiteral("t"));
        QCOMPARE(reads.started, 2);
    }

    // Clone, member and target windows are not unique per task, so equal requests make separate
    // windows. Each has to go by its own signal, or by being destroyed.
    void unkeptTaskWindowsEndByThemselves() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.showCloneTask(QStringLiteral("t"), 1);
        manager.showCloneTask(QStringLiteral("t"), 1);
        manager.showModifyTaskMembers(QStringLiteral("t"));
        QCOMPARE(StubPageWindow::created().value(QStringLiteral("clone")), 2);
        emit StubPageWindow::last(QStringLiteral("clone"))->winClosed();
        emit StubPageWindow::last(QStringLiteral("members"))->sigCloseTaskModifyMems();
        flushTaskDeletes();
        // countOf() counts living windows: two clones were created and one was closed, which
        // leaves 1.
        QCOMPARE(StubPageWindow::countOf(QStringLiteral("clone")), 1);
        QCOMPARE(StubPageWindow::countOf(QStringLiteral("members")), 0);

        // The targets window places and loads itself; each request makes one, held until it goes.
        manager.showQuorTargetWidget(5);
        manager.showQuorTargetWidget(5);
        QCOMPARE(StubPageWindow::created().value(QStringLiteral("target")), 2);
        // Deleted directly, without an end signal: the manager's window list has to notice the
        // destruction itself, and at once, since no flush follows.
        delete StubPageWindow::last(QStringLiteral("target"));
        QCOMPARE(manager.windows().count(StandaloneWindowKind::TaskTargets), 1);
    }
};

QTEST_MAIN(TestAlonePageTasks)
#include "tst_AlonePageTasks.moc"

// The task window against a scripted server: the subject and summary from the description, the
// sub-task lines, what a submit sends, the answers, a second submit, and the edit lock of a
// modify window.
#include <QtTest>

#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QWebFrame>

#include "app/SessionValues.h"
#include "pages/WorkHtmlJSMaker.h"
#include "sync/SyncManager.h"
#include "task/dialogs/CreateNewTaskEx.h"
#include "task/dialogs/CreateNewTaskTool.h"
#include "task/dialogs/CreateTaskResultInfo.h"
#include "task/dialogs/MgrThemeItem.h"
#include "task/dialogs/TaskClock.h"
#include "task/selectors/UserListEditBox.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeSessionSyncs.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/task/dialogs/TaskDialogsTestKit.h"
#include "tests/task/dialogs/TaskEditorWait.h"
#include "tests/task/dialogs/TaskPeopleWorld.h"
#include "transfer/AttachWindow.h"
#include "ui/frame/FlowLayout.h"
#include "web/KindEditorView.h"
#include "web/WebOrigin.h"

namespace {
const QString kNewPath = QStringLiteral("/qtask/api/task.json");
// The uuid "t-9" in this answer is what the tests later expect as the taskId of the announced
// result.
const QByteArray kCreated = R"({"result":0,"msg":"ok","task":{"uuid":"t-9","show_id":"T9","name":"x"}})";

// A form repeats one name for several values, such as user_id once for each user. Keeping the
// order of the form lets lists of two names be paired by index.
QStringList valuesOf(const HttpTestRequest& req, const QString& name) {
    QStringList out;
    for (const auto& kv : req.form)
        if (kv.first == name)
            out << kv.second;
    return out;
}

// "id:TYPE" for each user of the form, in order.
QStringList usersOf(const HttpTestRequest& req) {
    const QStringList ids = valuesOf(req, QStringLiteral("user_id"));
    const QStringList types = valuesOf(req, QStringLiteral("user_type"));
    QStringList out;
    // The form is read as parallel lists: user_id number i belongs to user_type number i.
    // QStringList::value() gives an empty string past the end, so a missing type shows up as "u1:"
    // in the failed comparison instead of stopping the program.
    for (int i = 0; i < ids.size(); ++i)
        out << ids[i] + QLatin1Char(':') + types.value(i);
    return out;
}

// Stands in for the upload window and records the paths it is handed, in order, with repeated
// calls adding to the same list. It reports an empty attachment list.
class UploadWindowStub : public AttachWindow {
public:
    UploadWindowStub() : AttachWindow(QStringLiteral("k")) {}
    void addLargeFiles(const QStringList& paths) override { added << paths; }
    QList<AttachItemInfo> getAttachList() const override { return {}; }
    QStringList added;
};
} // namespace

// Each test opens a window with newWindow(), fills it through its setters and usually sends it
// with submitted(). It then checks three sides: the request the server got, the state of the
// window, and the result announced on the signal hub. init() scripts the ordinary server answers
// first, and a test that needs another answer scripts the same path again.
class tst_TaskWindow : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    QTemporaryDir m_dir;
    HttpTestServer m_server;
    // Members are destroyed in reverse order of declaration, so the world has to stay above m_sync
    // and m_syncs to outlive them.
    TaskPeopleWorld m_world;
    // The signed-in user's task sync, which a created or changed task starts; it ends before the
    // world's signal hub does.
    SyncManager m_sync{m_stores};
    // The session's syncs the task windows are given.
    FakeSessionSyncs m_syncs{&m_sync};

    // Mode 0 gives a new task with empty ids. Any other mode gives a modify window for task "t-5"
    // with edit lock "key-5", the values the tests look for in the modify path and in lock.key.
    // The caller owns the window and still reads it after it has closed, so closing must hide it
    // and not delete it.
    std::unique_ptr<CreateNewTaskEx> newWindow(int mode = 0) {
        auto w = std::make_unique<CreateNewTaskEx>(
            mode, mode ? QStringLiteral("t-5") : QString(), mode ? QStringLiteral("T5") : QString(),
            mode ? QStringLiteral("RUNNING") : QString(), mode ? QStringLiteral("key-5") : QString(),
            WebViewDeps{&m_dispatchers}, m_stores, &m_syncs, nullptr);
        w->show();
        return w;
    }

    // The hub's create results, as they arrive (the signal passes a reference).
    QList<CreateTaskResultInfo> m_results;

    // Clicks the submit button and returns the request that this click caused. With two earlier
    // requests on the path, before is 2, the wait is for a third, and index 2 is returned. It
    // returns once the request has arrived, which can be well before the window has the answer.
    HttpTestRequest submitted(CreateNewTaskEx& w, const QString& path = kNewPath) {
        const int before = m_server.requestsTo(path).size();
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("pushButton_submit")), Qt::LeftButton);
        // On failure the QTRY macro leaves its function with a plain return, which a function
        // returning a value does not allow. The lambda called on the spot gives it a void function
        // to leave.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(path).size(), before + 1, 5000); }();
        // After a timeout there is no entry at this index. value() then gives an empty request,
        // and the test goes on to its end already marked as failed.
        return m_server.requestsTo(path).value(before);
    }

private slots:
    void initTestCase() {
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
        QVERIFY(m_world.load());
        QVERIFY(m_server.start());
        // The address can be asked for only after the server has started, so this follows the
        // start.
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken(QStringLiteral("tok"));
        setApiUserId(QStringLiteral("me"));
        // The viewed user equals the signed-in user, so by default the windows work on the user's
        // own list. init() does not set it again, so a test that changes it has to put it back.
        setViewedUserId(QStringLiteral("me"));
        connect(m_world.signalHub.get(), &Qv_PublicSignal::sigCreateNewTaskRes, this,
                [this](CreateTaskResultInfo& info) { m_results << info; });
    }
    // Qt Test runs this before each test function and also before each data row, so recorded
    // requests and results start from nothing every time. clear() comes before the scripts, or it
    // could take them away again.
    void init() {
        m_results.clear();
        m_server.clear();
        m_server.script(kNewPath, HttpTestReply::json(kCreated), "POST");
        // A created or changed task starts a synchronisation, which asks these paths. The empty
        // lists let it run through without bringing tasks or comments into the test.
        for (const char* p : {"/qtask/api/task/sync.json", "/qtask/api/task/sync_deleted.json",
                              "/qtask/api/comment/sync.json"})
            m_server.script(QString::fromLatin1(p),
                            HttpTestReply::json(R"({"result":0,"task":[],"comment":[]})"));
        m_server.script(QStringLiteral("/qtask/api/task/sync_check.json"),
                        HttpTestReply::json(R"({"result":0,"total":0,"task":[]})"));
        m_server.script(QStringLiteral("/qtask/api/task/my_un_read.json"),
                        HttpTestReply::json(R"({"result":0,"res":[]})"));
    }
    // Runs after a failed test too. The maker set by the upload test captures a local variable by
    // reference, so it must not stay behind once that test has returned.
    void cleanup() { AttachWindow::maker() = nullptr; }

    void startsAsANewTask() {
        auto w = newWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("新建："));
        // isHidden() looks at the widget's own hidden flag, while isVisible() would also be false
        // because of a hidden parent.
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("pushButton_Cooperation"))->isHidden());
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("pushButton_private"))->isHidden());
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("pNoticePBtn"))->isEnabled());
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("label_childTaskShow"))->isHidden());
    }

    void subjectAndSummaryFollowTheDescription() {
        auto w = newWindow();
        // The description has to pass through the loaded editor before a subject can be read from
        // it, hence this wait and the QTRY after the setter.
        QVERIFY(taskEditorReady(w->editor()));
        w->setDescription(QStringLiteral("<p>写周报</p><p>每周五下班前提交</p>"));
        QTRY_COMPARE(w->subject(), QStringLiteral("写周报"));
        QCOMPARE(w->windowTitle(), QStringLiteral("新建：写周报"));
        // The first paragraph becomes the subject; the summary holds both paragraphs, joined by a
        // line break.
        QCOMPARE(w->summary(), QStringLiteral("写周报\n每周五下班前提交"));
        // An empty paragraph has to clear the subject again and leave the bare prefix in the
        // title, not the old subject.
        w->setDescription(QStringLiteral("<p></p>"));
        QTRY_VERIFY(w->subject().isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("新建："));
    }

    void aDescriptionBeforeTheEditorLoadedArrivesOnce() {
        auto w = newWindow();
        // Both calls come before the page has loaded, so the text has to be held back. The later
        // one replaces the earlier one; if they were queued one after the other, the first text
        // could show up in the editor as well.
        w->setDescription(QStringLiteral("<p>第一</p>"));
        w->setDescription(QStringLiteral("<p>第二</p>"));
        QVERIFY(taskEditorReady(w->editor()));
        QTRY_VERIFY(w->editor()->getHtml().contains(QStringLiteral("第二")));
        QVERIFY(!w->editor()->getHtml().contains(QStringLiteral("第一")));
    }

    void subjectIsCutByWholeCharacters() {
        auto w = newWindow();
        // The character takes 3 bytes in UTF-8, and 85 * 3 = 255, so the expected cut fits a limit
        // of 255 bytes and not of 255 characters.
        w->setSubject(QString(300, QChar(0x4EFB)));
        QCOMPARE(w->subject(), QString(85, QChar(0x4EFB)));
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // 254 one-byte letters and a 4-byte emoji make 258 bytes. One byte would still fit, but
        // the emoji is dropped whole, which leaves 254 letters. In a QString the emoji is a
        // surrogate pair, and half of it would be an invalid character.
        w->setSubject(QString(254, QLatin1Char('a')) + emoji);
        QCOMPARE(w->subject(), QString(254, QLatin1Char('a')));
        w->setOperationName(QStringLiteral("新建任务："));
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("新建：") + QString(254, QLatin1Char('a'))); // until the next change
        w->setSubject(QStringLiteral("下一个"));
        QCOMPARE(w->windowTitle(), QStringLiteral("新建任务：下一个"));
    }

    void linesFollowThePrincipals() {
        auto w = newWindow();
        // A single principal already has a line, but it stays hidden. The lines and their heading
        // show from the second principal on.
        w->setManagers({QStringLiteral("u1")});
        QCOMPARE(w->subTaskLines().size(), 1);
        QVERIFY(w->subTaskLines().first()->isHidden());
        w->setManagers({QStringLiteral("u1"), QStringLiteral("u2")});
        QCOMPARE(w->subTaskLines().size(), 2);
        QVERIFY(!w->findChild<QLabel*>(QStringLiteral("label_childTaskShow"))->isHidden());
        QVERIFY(!w->subTaskLines().at(1)->isHidden());
        // Back to one principal: the line of the removed one goes, and the remaining line is
        // hidden again together with the heading.
        w->setManagers({QStringLiteral("u2")});
        QCOMPARE(w->subTaskLines().size(), 1);
        QVERIFY(w->subTaskLines().first()->isHidden());
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("label_childTaskShow"))->isHidden());
        QCOMPARE(w->subTaskLines().first()->subjectPlaceholder(),
                 QStringLiteral("填写他负责的子任务详细说明…"));

        // Deleting a line takes the principal out of the box.
        w->setManagers({QStringLiteral("u2"), QStringLiteral("u3")});
        // Must exist before the click, because the confirmation box is modal and click() does not
        // return until it is answered.
        ModalBoxAnswerer yes(QStringLiteral("确定"));
        w->subTaskLines()
            .at(1)
            ->findChild<QPushButton*>(QStringLiteral("themeitempushbuttondelete"))
            ->click();
        QStringList ids;
        w->tool()->managerBox()->getUserIds(ids);
        QCOMPARE(ids, QStringList{QStringLiteral("u2")});
        QCOMPARE(w->subTaskLines().size(), 1);

        // A modify window makes no sub-task lines for its principals.
        auto modify = newWindow(1);
        modify->setManagers({QStringLiteral("u1")});
        QCOMPARE(modify->subTaskLines().size(), 0);
    }

    void withoutPrincipalTheUserTakesIt() {
        auto w = newWindow();
        QSignalSpy closed(w.get(), &CreateNewTaskEx::winClosed);
        w->setSubject(QStringLiteral("整理会议纪要"));
        // Setting a principal and removing it again checks that the fallback to the signed-in user
        // looks at the box as it is at submit time, and that no line of the removed principal is
        // sent.
        w->setManagers({QStringLiteral("u1")});
        w->setManagers({});
        const HttpTestRequest req = submitted(*w);
        QCOMPARE(req.formValue(QStringLiteral("name")), QStringLiteral("整理会议纪要"));
        QCOMPARE(usersOf(req), QStringList{QStringLiteral("me:MANAGER")});
        QCOMPARE(req.formValue(QStringLiteral("group_type")), QStringLiteral("0"));
        QVERIFY(valuesOf(req, QStringLiteral("sub_name")).isEmpty());
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
        QCOMPARE(m_results.size(), 1);
        QVERIFY(m_results.first().success);
        QCOMPARE(m_results.first().taskId, QStringLiteral("t-9"));
        // and the task comes back by the synchronisation it started
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.requestsTo("/qtask/api/task/sync.json").isEmpty(), 5000);
    }

    void aTaskMadeWhileSomeoneElsesListIsShownRefreshesIt() {
        // While the list of another user is shown, a created task has to raise the refresh signal
        // for that list. The second half creates one with the own list shown, and the count has to
        // stay at 1.
        setViewedUserId(QStringLiteral("u1"));
        QSignalSpy refresh(m_world.signalHub.get(), &Qv_PublicSignal::sigRefreshTaskListForOther);
        auto w = newWindow();
        w->setSubject(QStringLiteral("给下属的任务"));
        submitted(*w);
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(refresh.count(), 1);
        setViewedUserId(QStringLiteral("me"));
        auto own = newWindow();
        own->setSubject(QStringLiteral("自己的任务"));
        submitted(*own);
        QTRY_VERIFY(!own->isVisible());
        QCOMPARE(refresh.count(), 1);
    }

    void onePrincipalSendsNoLines() {
        auto w = newWindow();
        w->setSubject(QStringLiteral("一人任务"));
        w->setManagers({QStringLiteral("u1")});
        // The text goes to a line that is hidden because there is one principal. Hidden text must
        // not reach the form, so sub_name is absent.
        w->setSubTaskTexts({{QStringLiteral("u1"), QStringLiteral("隐藏的行")}});
        const HttpTestRequest req = submitted(*w);
        QCOMPARE(usersOf(req), QStringList{QStringLiteral("u1:MANAGER")});
        QVERIFY(valuesOf(req, QStringLiteral("sub_name")).isEmpty());
    }

    void twoPrincipalsSendTheirLines() {
        // Fixes the clock to a Monday at 9:00, so that the "this week" button gives a known end:
        // Friday 6 March 2026 at 18:00.
        TaskClock::Override clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        auto w = newWindow();
        w->setSubject(QStringLiteral("发布会"));
        w->setManagers({QStringLiteral("u1"), QStringLiteral("u2")});
        w->setMembers({QStringLiteral("u3")});
        // Only u1 gets a text. Its line is sent as the subject, a dash and the text, while the
        // line of u2 falls back to the bare subject.
        w->setSubTaskTexts({{QStringLiteral("u1"), QStringLiteral("场地")}});
        TaskFinishTime own;
        own.hasEnd = true;
        own.endTime = QDateTime(QDate(2026, 3, 4), QTime(12, 0));
        // An end time of its own wins over that of the task: the second line sends 4 March 12:00,
        // the first takes the Friday of the whole task.
        w->subTaskLines().at(1)->setFinishTime(own);
        w->tool()->button("thisWeek_btn")->click();
        const HttpTestRequest req = submitted(*w);
        // The order matters: the member first, then the principals as MANAGER, then the same
        // principals once more as PARTNER. With a single principal no such second entry is sent.
        QCOMPARE(usersOf(req),
                 (QStringList{"u3:PARTNER", "u1:MANAGER", "u2:MANAGER", "u1:PARTNER", "u2:PARTNER"}));
        QCOMPARE(valuesOf(req, QStringLiteral("sub_name")), (QStringList{"发布会——场地", "发布会"}));
        const qint64 friday = QDateTime(QDate(2026, 3, 6), QTime(18, 0)).toMSecsSinceEpoch();
        QCOMPARE(valuesOf(req, QStringLiteral("sub_plan_end_date")),
                 (QStringList{QString::number(friday), QString::number(own.endTime.toMSecsSinceEpoch())}));
        QCOMPARE(req.formValue(QStringLiteral("group_type")), QStringLiteral("3"));
    }

    void kindOfTheNewTask_data() {
        // The group type sent depends on the parent and the rule: a parent of type 3 gives 4, a
        // cron rule gives 1, and a parent of type 1 without a rule gives 0. Type 3 itself is what
        // a task with two principals gets in twoPrincipalsSendTheirLines().
        QTest::addColumn<int>("parentType");
        QTest::addColumn<QString>("cron");
        QTest::addColumn<QString>("groupType");
        QTest::newRow("under a task with several principals") << 3 << QString() << "4";
        QTest::newRow("a rule") << 0 << QStringLiteral("0 0 9 ? * 2-6") << "1";
        QTest::newRow("plain") << 1 << QString() << "0";
    }
    void kindOfTheNewTask() {
        QFETCH(int, parentType);
        QFETCH(QString, cron);
        QFETCH(QString, groupType);
        auto w = newWindow();
        w->setSubject(QStringLiteral("子任务"));
        w->setParentTaskId(QStringLiteral("t-1"));
        w->setParentTaskType(parentType);
        w->setTaskTime(QDateTime(), QDateTime(), cron, 9 * 3600000, 0, 2);
        const HttpTestRequest req = submitted(*w);
        QCOMPARE(req.formValue(QStringLiteral("group_type")), groupType);
        QCOMPARE(req.formValue(QStringLiteral("parent_uuid")), QStringLiteral("t-1"));
        // In the rows without a rule cron is a null string. QString treats null and empty as
        // equal, so an empty field passes.
        QCOMPARE(req.formValue(QStringLiteral("cron_expression")), cron);
    }

    void aFailedCreateKeepsTheWindow() {
        m_server.script(kNewPath, HttpTestReply::json(R"({"result":-1,"msg":"名称重复"})"), "POST");
        auto w = newWindow();
        w->setSubject(QStringLiteral("重复的任务"));
        // Created before the submit, since the failure box opens from within the event loop that
        // waits for the answer.
        ModalBoxAnswerer boxes;
        submitted(*w);
        QTRY_COMPARE(m_results.size(), 1);
        QVERIFY(!m_results.first().success);
        QVERIFY(boxes.lastHas(QStringLiteral("任务创建失败：名称重复")));
        auto* submit = w->findChild<QPushButton*>(QStringLiteral("pushButton_submit"));
        // Button, caption and submitting state all have to return to the start, or the user could
        // not correct the task and send it again.
        QVERIFY(submit->isEnabled());
        QCOMPARE(submit->text(), QStringLiteral("提交"));
        QVERIFY(w->isVisible());
        QVERIFY(!w->isSubmitting());
    }

    void aSecondSubmitIsRefusedWhileOneRuns() {
        HttpTestReply slow = HttpTestReply::json(kCreated);
        // Keeps the first request open long enough for the second attempt to fall into it.
        slow.delayMs = 400;
        m_server.script(kNewPath, slow, "POST");
        auto w = newWindow();
        w->setSubject(QStringLiteral("只建一次"));
        auto* submit = w->findChild<QPushButton*>(QStringLiteral("pushButton_submit"));
        submit->click();
        // Checked without waiting: the button has to be locked before click() returns, so there is
        // no gap for another click.
        QCOMPARE(submit->text(), QStringLiteral("提交处理中"));
        QVERIFY(!submit->isEnabled());
        QKeyEvent ctrlReturn(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        // The key event goes straight to the window and passes by the disabled button, so the
        // shortcut needs its own check for a running submit.
        QApplication::sendEvent(w.get(), &ctrlReturn);
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(m_server.requestsTo(kNewPath).size(), 1);
    }

    void ctrlEnterOnTheKeypadDoesNotSubmit() {
        auto w = newWindow();
        w->setSubject(QStringLiteral("x"));
        // Qt reports the keypad key as Key_Enter and the main key as Key_Return. The same window
        // then accepts Key_Return, which shows that the refusal came from the key and not from the
        // contents.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QApplication::sendEvent(w.get(), &enter);
        QVERIFY(!w->isSubmitting());
        QKeyEvent ctrlReturn(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        QApplication::sendEvent(w.get(), &ctrlReturn);
        QVERIFY(w->isSubmitting());
        // Waits for the answer so that the window is not destroyed in the middle of its request.
        QTRY_VERIFY(!w->isVisible());
    }

    // A person typed into a box of the band and not picked from the list goes with the task;
    // a text that names nobody stops the submit with a prompt.
    void aTypedPersonGoesWithTheTask_data() {
        // An empty users list marks a row where the submit must be refused, and told is then the
        // text of the prompt. In the member rows the signed-in user is added as MANAGER because no
        // principal was given.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QString>("told");
        QTest::newRow("copy-to by name") << "members"
                                         << "王芳" << QStringList{"u2:PARTNER", "me:MANAGER"} << "";
        // The blank in front and the full-width semicolon behind are separators and not part of
        // the name.
        QTest::newRow("copy-to between blanks") << "members"
                                                << " 王芳；" << QStringList{"u2:PARTNER", "me:MANAGER"} << "";
        QTest::newRow("principal by name") << "managers"
                                           << "李娜" << QStringList{"u3:MANAGER"} << "";
        QTest::newRow("blanks") << "members"
                                << "   " << QStringList{"me:MANAGER"} << "";
        QTest::newRow("nobody") << "members"
                                << "陈静" << QStringList{} << "没有找到“陈静”";
    }
    void aTypedPersonGoesWithTheTask() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, users);
        QFETCH(QString, told);
        auto w = newWindow();
        w->setSubject(QStringLiteral("带抄送的任务"));
        UserListEditBox* people = box == "members" ? w->tool()->memberBox() : w->tool()->managerBox();
        // In a box without people the first item of the flow layout is its input field. The
        // QVERIFY below stops the test if that ever changes.
        auto* edit = qobject_cast<QLineEdit*>(people->flowLayout()->itemAt(0)->widget());
        QVERIFY(edit);
        // Puts the text in without picking a suggestion, so the submit itself has to turn it into
        // a user.
        edit->insert(typed);
        if (users.isEmpty()) {
            ModalBoxAnswerer boxes;
            // Clicked directly, because submitted() would wait for a request that must not come.
            w->findChild<QPushButton*>(QStringLiteral("pushButton_submit"))->click();
            QCOMPARE(boxes.count(), 1);
            QVERIFY2(boxes.lastHas(told), qPrintable(boxes.seen().join("/")));
            // Gives a request sent by mistake the time to reach the server before the count is
            // checked.
            QTest::qWait(100);
            QCOMPARE(m_server.requestsTo(kNewPath).size(), 0);
            QVERIFY(w->findChild<QPushButton*>(QStringLiteral("pushButton_submit"))->isEnabled());
            // The typed text stays in the box, so the user can correct it.
            QCOMPARE(edit->text(), typed);
            return;
        }
        const HttpTestRequest req = submitted(*w);
        QCOMPARE(usersOf(req), users);
    }

    // The subject comes from the editor's first line once it changes: a modify window's editor
    // opens with the task's subject in front unless its description begins with it, and a
    // submit that changed only the end keeps the subject.
    void aModifyWindowOpensWithItsSubject_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty description") << "年度预算"
                                           << "" << QStringList{"年度预算"};
        // A paragraph holding just a line break counts as empty, so the subject stands alone in
        // the editor.
        QTest::newRow("blank description") << "年度预算"
                                           << "<p><br></p>" << QStringList{"年度预算"};
        QTest::newRow("begins with the subject")
            << "年度预算"
            << "<p>年度预算</p><p>细节</p>" << QStringList{"年度预算", "细节"};
        QTest::newRow("another first line")
            << "年度预算"
            << "<p>请按计划推进</p>" << QStringList{"年度预算", "请按计划推进"};
        // The subject is put into HTML and has to be escaped on the way; unescaped, the part in
        // angle brackets would be read as a tag and vanish from the text.
        QTest::newRow("markup in the subject") << "A&B <预算>"
                                               << "" << QStringList{"A&B <预算>"};
    }
    void aModifyWindowOpensWithItsSubject() {
        QFETCH(QString, subject);
        QFETCH(QString, description);
        QFETCH(QStringList, lines);
        const QString path = QStringLiteral("/qtask/api/task/t-5.json");
        m_server.script(path, HttpTestReply::json(R"({"result":0,"msg":"修改成功"})"), "POST");
        // In the order the modify opener sets them.
        CreateNewTaskEx w(1, QStringLiteral("t-5"), QStringLiteral("T5"), QStringLiteral("RUNNING"),
                          QStringLiteral("key-5"), WebViewDeps{&m_dispatchers}, m_stores, &m_syncs, nullptr);
        w.setDescription(description);
        w.setSummary(QString());
        w.show();
        w.setSubject(subject);
        w.setManagers({QStringLiteral("u1")});
        QVERIFY(taskEditorReady(w.editor()));
        QStringList shown;
        // Blank lines are left out, so the comparison does not depend on how the editor separates
        // paragraphs in plain text.
        for (const QString& line : w.editor()->getPlainText().split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                shown << line;
        QCOMPARE(shown, lines);
        // The editor's first change takes the subject from it again.
        w.editorViewContentChanged();
        // For the row with another first line this is the point of the test: without the subject
        // in front, the first change would rename the task to the first line of its description.
        QCOMPARE(w.subject(), subject);
        w.tool()->button("thisWeek_btn")->click();
        const HttpTestRequest req = submitted(w, path);
        QCOMPARE(req.formValue(QStringLiteral("name")), subject);
    }

    void anEmptySubjectIsRefused() {
        auto w = newWindow();
        ModalBoxAnswerer boxes;
        // The check happens before anything is sent, so box and button can be looked at right
        // after the click.
        w->findChild<QPushButton*>(QStringLiteral("pushButton_submit"))->click();
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lastHas(QStringLiteral("主题不能为空！")));
        QVERIFY(boxes.lastHas(QStringLiteral("阔文任务管理软件")));
        QCOMPARE(m_server.requestsTo(kNewPath).size(), 0);
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("pushButton_submit"))->isEnabled());
    }

    void closingAModifyWindowGivesTheLockBack_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("boxes");
        QTest::newRow("released") << QByteArray(R"({"result":0})") << 0;
        QTest::newRow("refused") << QByteArray(R"({"result":-1,"msg":"编辑锁不存在或已失效"})") << 1;
    }
    void closingAModifyWindowGivesTheLockBack() {
        QFETCH(QByteArray, answer);
        QFETCH(int, boxes);
        HttpTestReply reply = HttpTestReply::json(answer);
        // Leaves time to see that close() alone does not hide the window.
        reply.delayMs = 200;
        const QString path = QStringLiteral("/qtask/api/task/give_up_modify_lock/t-5.json");
        m_server.script(path, reply);
        auto w = newWindow(1);
        QSignalSpy closed(w.get(), &CreateNewTaskEx::winClosed);
        ModalBoxAnswerer answerer;
        w->close();
        QVERIFY(w->isVisible()); // until the server answers
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(m_server.requestsTo(path).size(), 1);
        // Joining both places accepts the key in the query or in the form. If it were sent in
        // both, the result would be "key-5key-5" and the test would fail.
        QCOMPARE(m_server.requestsTo(path).first().queryValue(QStringLiteral("lock.key")) +
                     m_server.requestsTo(path).first().formValue(QStringLiteral("lock.key")),
                 QStringLiteral("key-5"));
        // A refused release shows one box, but the window closes all the same, so a lock that has
        // already expired cannot keep it open.
        QCOMPARE(answerer.count(), boxes);
        QVERIFY(!w->isVisible());
    }

    void aModifiedTaskClosesWithoutReleasing() {
        const QString path = QStringLiteral("/qtask/api/task/t-5.json");
        m_server.script(path, HttpTestReply::json(R"({"result":0,"msg":"修改成功"})"), "POST");
        auto w = newWindow(1);
        QSignalSpy closed(w.get(), &CreateNewTaskEx::winClosed);
        w->setSubject(QStringLiteral("改过的名字"));
        // The window has one principal, which would give 0 for a new task. A modify window sends
        // the kind it was given, so 3 is expected below.
        w->setTaskKind(3);
        w->setFollowers({{QStringLiteral("u3"), QStringLiteral("李娜")}});
        w->setManagers({QStringLiteral("u1")});
        w->setPriority(3);
        const HttpTestRequest req = submitted(*w, path);
        QCOMPARE(req.formValue(QStringLiteral("lock.key")), QStringLiteral("key-5"));
        QCOMPARE(req.formValue(QStringLiteral("group_type")), QStringLiteral("3"));
        QCOMPARE(req.formValue(QStringLiteral("priority")), QStringLiteral("3"));
        QVERIFY(usersOf(req).contains(QStringLiteral("u3:FOLLOWER")));
        QTRY_COMPARE(closed.count(), 1);
        // The successful change ends the edit, so closing afterwards must not ask for a release as
        // well.
        QVERIFY(
            m_server.requestsTo(QStringLiteral("/qtask/api/task/give_up_modify_lock/t-5.json")).isEmpty());
        // The modification becomes a comment of the task: the comments follow, the unread list not.
        QTRY_VERIFY(!m_server.requestsTo(QStringLiteral("/qtask/api/comment/sync.json")).isEmpty());
        QTest::qWait(100);
        QVERIFY(m_server.requestsTo(QStringLiteral("/qtask/api/task/my_un_read.json")).isEmpty());
    }

    // A close while a new task is sent waits for the answer, which is not lost: the task is
    // announced as created and the window closes once.
    void closingWhileACreateRuns() {
        HttpTestReply slow = HttpTestReply::json(kCreated);
        slow.delayMs = 300;
        m_server.script(kNewPath, slow, "POST");
        auto w = newWindow();
        QSignalSpy closed(w.get(), &CreateNewTaskEx::winClosed);
        w->setSubject(QStringLiteral("关窗也要建成"));
        // Returns when the server has the request, with the answer still held back by the delay,
        // so the close below falls inside the running submit.
        submitted(*w);
        w->close();
        QVERIFY(w->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(m_results.size(), 1, 5000);
        QVERIFY(m_results.first().success);
        QCOMPARE(m_results.first().taskId, QStringLiteral("t-9"));
        // Both the early close and the successful answer lead to closing, yet winClosed may be
        // sent just once.
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
    }

    // A close while the modification runs waits for its answer: a success closes without giving
    // the lock back, a failure shows its message and then gives the lock back; the window says
    // it closed once.
    void closingWhileAModificationRuns_data() {
        QTest::addColumn<QByteArray>("answer");
        // The number of release requests expected: 0 after a success, 1 after a refusal.
        QTest::addColumn<int>("releases");
        QTest::addColumn<QString>("message");
        QTest::newRow("modified") << QByteArray(R"({"result":0,"msg":"修改成功"})") << 0 << QString();
        QTest::newRow("refused") << QByteArray(R"({"result":-1,"msg":"已被锁定"})") << 1
                                 << QStringLiteral("任务修改失败：已被锁定");
    }
    void closingWhileAModificationRuns() {
        QFETCH(QByteArray, answer);
        QFETCH(int, releases);
        QFETCH(QString, message);
        const QString path = QStringLiteral("/qtask/api/task/t-5.json");
        const QString release = QStringLiteral("/qtask/api/task/give_up_modify_lock/t-5.json");
        HttpTestReply slow = HttpTestReply::json(answer);
        slow.delayMs = 300;
        m_server.script(path, slow, "POST");
        m_server.script(release, HttpTestReply::json(R"({"result":0})"));
        auto w = newWindow(1);
        QSignalSpy closed(w.get(), &CreateNewTaskEx::winClosed);
        w->setSubject(QStringLiteral("改过的名字"));
        w->setManagers({QStringLiteral("u1")});
        ModalBoxAnswerer boxes;
        submitted(*w, path);
        w->close();
        QVERIFY(w->isVisible());
        // Giving the lock back while the change is still unanswered could take it away from the
        // running change, so no release may have been sent yet.
        QVERIFY(m_server.requestsTo(release).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
        QVERIFY(!w->isVisible());
        // A second winClosed or an unwanted release would come late; this wait lets it arrive
        // before the counts are compared.
        QTest::qWait(200);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(m_server.requestsTo(release).size(), releases);
        QCOMPARE(boxes.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY(boxes.lastHas(message));
    }

    void pastedFilesGoToTheUploadWindow() {
        UploadWindowStub* stub = nullptr;
        AttachWindow::maker() = [&stub](const QString&, const QList<AttachItemInfo>&, bool, int) {
            stub = new UploadWindowStub;
            return stub;
        };
        // Opening for writing creates the two files on disk. They stay empty, since for this test
        // they just have to exist.
        QFile a(m_dir.filePath("a.txt")), b(m_dir.filePath("b.txt"));
        QVERIFY(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
        a.close();
        b.close();
        auto w = newWindow();
        // Of the five addresses the folder, the web address and the missing file are dropped. The
        // two existing local files go on in the order given, in one list.
        w->slotUploadFile({QUrl::fromLocalFile(m_dir.path()), QUrl::fromLocalFile(a.fileName()),
                           QUrl(QStringLiteral("http://example.invalid/x.txt")),
                           QUrl::fromLocalFile(b.fileName()),
                           QUrl::fromLocalFile(m_dir.filePath("missing.txt"))});
        QVERIFY(stub);
        QCOMPARE(stub->added, (QStringList{a.fileName(), b.fileName()}));
        // The maker hands out a plain pointer, and the test frees the stub itself.
        delete stub;
    }
};

// Provides the main function with the QApplication the widgets need. The .moc include that follows
// is required because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_TaskWindow)
#include "tst_TaskWindow.moc"

// lina on the local demo service creates a work plan from the task page's templates: each node
// filled in its quick-create window, the head's end date chosen in the time dialog behind the
// window's date row and answered with every answer that dialog offers. The tasks the service
// stores, and her list after the synchronisation, keep that end date.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QWebFrame>
#include <QWebPage>

#include "api/ApiUrls.h"
#include "api/MyHttp.h"
#include "app/UserPaths.h"
#include "diagram/DragDropModel.h"
#include "diagram/QuorEditor.h"
#include "diagram/TreeItem.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "pages/AlonePageManager.h"
#include "pages/WorkHtmlJSMaker.h"
#include "sync/SyncManager.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/dialogs/Calendar.h"
#include "task/dialogs/CalendarPb.h"
#include "task/dialogs/Set_task_finish_time.h"
#include "task/dialogs/SimplifyCreateNewTaskWid.h"
#include "task/dialogs/TaskTemplateBridge.h"
#include "task/dialogs/TimeSelectWid.h"
#include "task/pages/TaskWorkForm.h"
#include "task/pages/diagram/QuorTargetWidget.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakePageServices.h"
#include "tests/support/FakeSessionSyncs.h"
#include "tests/support/TestStores.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/task/pages/TaskPagesTestEnv.h"
#include "ui/frame/QvMessageBox.h"
#include "workplace/StandaloneWindowMakers.h"

namespace {
QVariant listEval(QWebView* view, const QString& script) {
    return view->page()->mainFrame()->evaluateJavaScript(script);
}

// What the main window wires around the task sync: each step that wrote the store tells the
// task lists. Undone, with the manager, when the test ends, before the signal hub goes.
struct QuickSyncWiring {
    SyncManager sync;
    // The session's syncs the task page is given.
    FakeSessionSyncs syncs;
    FakePageServices services;

    explicit QuickSyncWiring(UserStoreSource& stores) : sync(stores) {
        syncs.tasks = &sync;
        services.taskSync = [this](bool comments, bool unread) { sync.startSync(comments, unread); };
        sync.setSyncFinishCallback([](ESyncType type, QStringList& ids) {
            Qv_PublicSignal* hub = Qv_PublicSignal::instance();
            if (!hub || ids.isEmpty() || type > ESyncType_TaskUnRead)
                return;
            if (type == ESyncType_Task || type == ESyncType_Comment)
                emit hub->sigRefreshTask(TaskUpdateType(int(type)), ids);
            emit hub->sigRefreshTaskListForSync();
        });
    }
};

bool quickSyncIdle(const SyncManager& sync) { return sync.isTaskSyncIdle() && sync.isCommentSyncIdle(); }

template <typename W> W* shownTopLevel() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible())
            return w;
    return nullptr;
}

Set_task_finish_time* shownTimeDialog(TimeSelectWid* row) {
    for (auto* d : row->findChildren<Set_task_finish_time*>())
        if (d->isVisible())
            return d;
    return nullptr;
}

// The day's button in the dialog's end calendar, turning to the next month when it is not shown.
CalendarPb* endDayButton(Set_task_finish_time* dialog, const QDate& day) {
    Calendar* calendar = dialog->endCalendar();
    for (int turn = 0; turn < 2; ++turn) {
        for (int i = 7; i < calendar->cells().size(); ++i)
            if (calendar->cells()[i].date == day)
                return calendar->cells()[i].button;
        QTest::mouseClick(calendar->findChild<QPushButton*>(QStringLiteral("calendar_nextmonth_pushButton")),
                          Qt::LeftButton);
    }
    return nullptr;
}

TaskDetailInfo storedOnService(const QString& id) {
    TaskSeen<ActTaskGetDetailRsp> seen;
    ActTaskGetDetail q;
    q.startAsync(id, 1, &TaskSeen<ActTaskGetDetailRsp>::take, &seen);
    return QTest::qWaitFor([&] { return seen.calls > 0; }, 5000) ? seen.last.detail : TaskDetailInfo();
}
} // namespace

class tst_TaskQuickCreateEndToEnd : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
private slots:
    void quickCreatedTaskKeepsItsEndDate();
};

void tst_TaskQuickCreateEndToEnd::quickCreatedTaskKeepsItsEndDate() {
    QTemporaryDir dir;
    LocalDemoService service;
    QVERIFY(service.start(dir.path()));
    pointClientAt(dir.path(), service.http()->hostAndPort());
    WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
    TaskQueryAction::setTimeoutForTests(5000);
    // The demo people in the contacts hub: the people rows of the quick-create window take theirs.
    HubFixture people;
    {
        using namespace OrgTestData;
        QList<PersonInfo> persons;
        QList<DeptMemInfo> mems;
        for (const DemoPerson& p : service.people()) {
            persons << person(p.uuid, p.nickName);
            mems << mem(p.uuid, QStringLiteral("d-0001"));
        }
        QVERIFY(people.write(
            batch({dept("d-0001", LocalDemoService::companyId(), QStringLiteral("总经办"))}, persons, mems)));
        people.loaded();
    }
    Qv_PublicSignal hub;
    registerHubMetaTypes();

    MyHttp login;
    QSignalSpy loggedIn(&login, &MyHttp::finished);
    login.postForm(apiUrls().userLogin, {qMakePair(QStringLiteral("identify"), QStringLiteral("lina")),
                                         qMakePair(QStringLiteral("password"), QStringLiteral("Demo@2026"))});
    QVERIFY(loggedIn.wait(5000));
    const QJsonObject session = QJsonDocument::fromJson(login.readAll()).object();
    const QString me = session.value("user").toObject().value("uuid").toString();
    QVERIFY(!me.isEmpty());
    setApiToken(session.value("token").toString());
    setUserId(me);
    setApiUserId(me);
    setUserName(QStringLiteral("李娜"));
    setCompanyId(session.value("comp").toObject().value("uuid").toString());
    setApiCompanyId(getCompanyId());
    setViewedUserId(me);
    QuickSyncWiring wiring{m_stores};
    FakeDirectoryLookup names;
    AlonePageManager pages(&wiring.services);
    HttpPictureDownloads http;
    MsgImageDownloadQueue pictures(http);
    registerStandaloneWindowMakers(pages.windows(), WebViewDeps{&m_dispatchers}, names, pictures, nullptr,
                                   wiring.syncs, m_stores);
    QPointer<QuorTargetWidget> made;
    // Submitted without a parent task: the question about one is answered for good.
    QSettings(userFilePath(1), QSettings::IniFormat)
        .setValue(QStringLiteral("isPromptAddParetnTaskInQuor"), false);
    // A box no step expects (a refused submit) is closed and kept, so that the test fails on it.
    QStringList boxes;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QvMessageBox*>(QApplication::activeModalWidget())) {
            QString said = box->windowTitle();
            for (QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    said += QLatin1Char(' ') + label->text();
            boxes << said;
            box->Noclose();
        }
    });
    answerer.start(20);

    FakeContactPersons superiors;
    TaskWorkForm form(WebViewDeps{&m_dispatchers}, superiors, &wiring.syncs);
    connect(&form, &TaskWorkForm::taskTargetsAsked, &pages, &AlonePageManager::showQuorTargetWidget);
    form.resize(1280, 800);
    form.show();
    form.initTaskPage();
    QTRY_VERIFY_WITH_TIMEOUT(listEval(form.listPage(), "document.body.innerText")
                                 .toString()
                                 .contains(QStringLiteral("年度预算编制")),
                             15000);
    QTRY_VERIFY_WITH_TIMEOUT(quickSyncIdle(wiring.sync), 15000);

    // "从模版新建", the work plan: a head with three steps.
    QTest::mouseClick(form.templateButton(), Qt::LeftButton);
    TaskTemplateBridge* bridge = nullptr;
    QTRY_VERIFY((bridge = shownTopLevel<TaskTemplateBridge>()) != nullptr);
    bridge->slotTemplateSelected(TARGET_UNLISTED);
    QTRY_VERIFY((made = shownTopLevel<QuorTargetWidget>()) != nullptr);
    QPointer<QuorTargetWidget> creation = made;
    TreeItem* head = creation->model()->getQuorHeadTreeItem();
    QVERIFY(head);
    QCOMPARE(head->children().size(), 3);
    QCOMPARE(head->planEndDate(), 0LL);

    // The head's quick-create window; the end date through the time dialog of its date row, each
    // time a new day and another of the dialog's answers.
    const QString subject = QStringLiteral("年终总结会筹备");
    emit creation->editor()->editTaskDetail(creation->editor()->rootIndex());
    QPointer<SimplifyCreateNewTaskWid> quick;
    QTRY_VERIFY((quick = shownTopLevel<SimplifyCreateNewTaskWid>()) != nullptr);
    quick->setTheme(subject);
    quick->setStaff(StaffSelectStru{me, QStringLiteral("李娜"), {}});
    TimeSelectWid* row = quick->timeRow();
    QVERIFY(!row->getFinishTime().hasEnd);
    QDate day = QDate::currentDate().addDays(8);
    int answered = 0;
    for (const char* answer : {"stft_confirm_btn", "pushButton_noCycle"}) {
        QTest::mouseClick(row->findChild<QPushButton*>(QStringLiteral("tsw_timeselect_pb")), Qt::LeftButton);
        Set_task_finish_time* dialog = nullptr;
        QTRY_VERIFY((dialog = shownTimeDialog(row)) != nullptr);
        auto* button = dialog->findChild<QPushButton*>(QLatin1String(answer));
        QVERIFY2(button, answer);
        if (!button->isVisible()) { // not offered here
            dialog->close();
            QTRY_VERIFY(!shownTimeDialog(row));
            continue;
        }
        day = day.addDays(1);
        CalendarPb* cell = endDayButton(dialog, day);
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!shownTimeDialog(row));
        ++answered;
        QVERIFY2(row->dateButtonText() == day.toString(QStringLiteral("yyyy-MM-dd")),
                 qPrintable(QStringLiteral("%1: the row shows \"%2\"").arg(answer, row->dateButtonText())));
    }
    QVERIFY(answered >= 1);
    const QDateTime end(day, QTime(18, 0));
    QTest::mouseClick(quick->findChild<QPushButton*>(QStringLiteral("scntw_submit_pb")), Qt::LeftButton);
    QTRY_VERIFY2(quick.isNull(), qPrintable(boxes.join(QLatin1Char('|'))));
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(creation->model()->getQuorHeadTreeItem()->planEndDate()), end);

    // Each step goes to 王芳; its window proposes the head's end.
    const DemoPerson* wang = service.findByAccount(QStringLiteral("wangfang"));
    QVERIFY(wang);
    for (TreeItem* step : creation->model()->getQuorHeadTreeItem()->children()) {
        emit creation->editor()->editTaskDetail(creation->model()->modelIndexByUuid(step->uuid()));
        QTRY_VERIFY((quick = shownTopLevel<SimplifyCreateNewTaskWid>()) != nullptr);
        QCOMPARE(quick->timeRow()->dateButtonText(), day.toString(QStringLiteral("yyyy-MM-dd")));
        quick->setStaff(StaffSelectStru{wang->uuid, wang->nickName, {me}});
        QTest::mouseClick(quick->findChild<QPushButton*>(QStringLiteral("scntw_submit_pb")), Qt::LeftButton);
        QTRY_VERIFY2(quick.isNull(), qPrintable(boxes.join(QLatin1Char('|'))));
    }

    QTest::mouseClick(creation->findChild<QPushButton*>(QStringLiteral("ftw_submitpb")), Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(creation.isNull(), qPrintable(boxes.join(QLatin1Char('|'))), 15000);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('|'))));
    const QList<HttpTestRequest> created = service.http()->requestsTo("/qtask/api/task.json");
    QCOMPARE(created.size(), 4);
    QCOMPARE(created.first().formValue("name"), subject);

    // Her list after the synchronisation shows the task with that end; so do the service and the store.
    wiring.sync.startSync(false, false);
    const QString shownEnd = end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString findItem = QStringLiteral("Array.prototype.filter.call(byId('list').children, function (d) "
                                            "{ return d.textContent.indexOf('%1') >= 0; })")
                                 .arg(subject);
    QTRY_VERIFY_WITH_TIMEOUT(listEval(form.listPage(), findItem + QStringLiteral(".length")).toInt() == 1,
                             15000);
    QTRY_VERIFY_WITH_TIMEOUT(quickSyncIdle(wiring.sync), 10000);
    const QString itemText =
        listEval(form.listPage(), findItem + QStringLiteral("[0].textContent")).toString();
    QVERIFY2(itemText.contains(shownEnd), qPrintable(itemText));
    const QString id =
        listEval(form.listPage(), findItem + QStringLiteral("[0].id")).toString().mid(5); // "task-<id>"
    QVERIFY(!id.isEmpty());
    const TaskDetailInfo onService = storedOnService(id);
    QCOMPARE(onService.name, subject);
    QCOMPARE(onService.planEndDate, end);
    TaskDetailInfo stored;
    QVERIFY(DBManager::instance()->taskDb()->getTaskDetailByTaskId(id, stored));
    QCOMPARE(stored.planEndDate, end);
    WebOrigin::setProgramDirForTest(QString());
}

QTEST_MAIN(tst_TaskQuickCreateEndToEnd)
#include "tst_TaskQuickCreateEndToEnd.moc"

// Construction, panes, detail switching, opening tasks by id or show id, the comment hand-over
// and the add-employee prompt of the task work page; the lists are in TaskWorkFormLists.cpp.
#include "task/pages/TaskWorkForm.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

#include "api/FocusScroll.h"
#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "sync/SessionSyncs.h"
#include "sync/SyncManager.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/actions/ActTaskGetDetailByShowId.h"
#include "task/actions/ActTaskRead.h"
#include "task/actions/ActTaskReadAll.h"
#include "task/dialogs/TaskTemplateBridge.h"
#include "task/pages/AddEmployeeWidget.h"
#include "task/pages/TaskDetailPageItem.h"
#include "task/pages/TaskTabItemGetList.h"
#include "task/pages/TaskWorkInnerSingal.h"
#include "task/pages/customSplitter.h"
#include "ui/frame/MessageBoxes.h"

// The page that started a request, by the request: a late answer of a page that is gone finds
// no page and is dropped.
QHash<const void*, TaskWorkForm*>& taskWorkRequestOwners() {
    // One table shared by the task pages of the process, created at first use. An entry has to
    // leave before its request is deleted, or a later request at the same address could be matched
    // to the wrong page.
    static QHash<const void*, TaskWorkForm*> owners;
    return owners;
}

TaskWorkForm::TaskWorkForm(const WebViewDeps& deps, ContactPersons& people, UserStoreSource& stores,
                           const SessionSyncs* syncs, QWidget* parent)
    : WorkTaskPage(parent), m_stores(stores), m_syncs(syncs) {
    // A name set earlier, by the base class for instance, is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TaskWorkForm"));
    resize(400, 300);
    QFont f = font();
    f.setFamily(QStringLiteral("Microsoft YaHei"));
    f.setStyleStrategy(QFont::PreferAntialias);
    setFont(f);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    // The page's own row of buttons, on the page's white and below the window's title strip.
    auto* buttonRow = new QFrame(this);
    buttonRow->setObjectName(QStringLiteral("taskButtonRow"));
    auto* topRow = new QHBoxLayout(buttonRow);
    topRow->setContentsMargins(8, 4, 8, 4);
    topRow->setSpacing(6);
    topRow->addStretch();
    m_templateBtn = new QPushButton(QStringLiteral("从模版新建"), buttonRow);
    m_templateBtn->setObjectName(QStringLiteral("templateNewTask_btn"));
    m_templateBtn->setCursor(Qt::PointingHandCursor);
    topRow->addWidget(m_templateBtn);
    m_verticalLayout->addWidget(buttonRow);
    connect(m_templateBtn, &QPushButton::clicked, this, &TaskWorkForm::slotShowTemplateWindow);
    m_contentLayout = new QHBoxLayout;
    m_contentLayout->setObjectName(QStringLiteral("contentLayout"));
    m_verticalLayout->addLayout(m_contentLayout, 1);
    setWindowTitle(QCoreApplication::translate("TaskWorkForm", "Form"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/taskwork.qss")));

    m_innerSignal = new TaskWorkInnerSingal(this);

    m_listPage = new TaskWorkWebview(deps, people, stores, this);
    connect(m_listPage, &TaskWorkWebview::sigTaskScrollLoadMore, this, &TaskWorkForm::slotTaskScrollLoadMore);
    connect(m_listPage, &TaskWorkWebview::sigRefreshForF5, this, &TaskWorkForm::slotReloadTaskPage);
    // The list page's "刷新" asks like F5.
    connect(m_listPage, &TaskWorkWebview::sigRefreshTaskDetail, this, &TaskWorkForm::slotReloadTaskPage);
    connect(m_listPage, &TaskWorkWebview::sigCreateNewTask, this, &TaskWorkForm::slotAddTask);
    connect(m_listPage, &TaskWorkWebview::sigSetTaskRead, this, &TaskWorkForm::slotReadAllBtnClick);
    connect(m_listPage, &TaskWorkWebview::sigSortTaskList, this, &TaskWorkForm::slotSortTaskList);
    connect(m_listPage, &TaskWorkWebview::sigSwitchTaskList, this, &TaskWorkForm::slotTaskTabTryToSelect);
    m_listPage->loadPage(TaskPageList, QString());

    m_detailPage = new TaskDetailPageItem(deps, people, stores, this);
    m_detailPage->loadPage(TaskPageDetail, QString());
    connect(m_detailPage, &TaskWorkWebview::sigRefreshTaskDetail, this, &TaskWorkForm::slotReloadTaskDetail);
    connect(m_detailPage, &TaskWorkWebview::sigRefreshForF5, this, &TaskWorkForm::slotReloadTaskPage);

    m_splitter = new customSplitter(this);
    m_contentLayout->addWidget(m_splitter);
    m_splitter->setHandleWidth(2);
    m_splitter->addWidget(m_listPage);
    m_splitter->addWidget(m_detailPage);
    // Index 0 is the list page, added first: dragging the handle cannot close it.
    m_splitter->setCollapsible(0, false);

    // Without a hub the page still works from its own buttons and web pages, but it hears nothing
    // from the sync, pushes or other windows.
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(hub, &Qv_PublicSignal::sigRefreshTaskListForSync, this,
                &TaskWorkForm::slotRefreshTaskListForSync);
        connect(hub, &Qv_PublicSignal::sigRefreshTaskListForOther, this,
                &TaskWorkForm::slotRefreshTaskListForOther);
        connect(hub, &Qv_PublicSignal::sigTaskReaded, this, &TaskWorkForm::slotTaskReaded);
        connect(hub, &Qv_PublicSignal::sigCloseTask, this, &TaskWorkForm::slotTasksRemoved);
        connect(hub, &Qv_PublicSignal::sigTaskListReaded, this, &TaskWorkForm::slotTaskListReaded);
        connect(hub, &Qv_PublicSignal::sigTaskReadedPush, this, &TaskWorkForm::slotTaskReadedPush);
        connect(hub, &Qv_PublicSignal::sigTaskListReadedPush, this, &TaskWorkForm::slotTaskListReadedPush);
        connect(hub, &Qv_PublicSignal::sigViewTaskById, this, &TaskWorkForm::slotViewTaskById);
        connect(hub, &Qv_PublicSignal::sigViewTaskByShowid, this, &TaskWorkForm::slotViewTaskByShowid);
        connect(hub, &Qv_PublicSignal::sigSyncTaskAfterLoginFinished, this,
                &TaskWorkForm::slotSyncTaskAfterLoginFinished);
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &TaskWorkForm::slotUserInfoUpdate);
        connect(hub, &Qv_PublicSignal::sigPageNeedSetUnSubmitAttachComment, this,
                &TaskWorkForm::slotPageNeedSetUnSubmitAttachComment);
    }
    // Unsaved comments travel both ways over this object: one signal asks this page to save its
    // text, the other tells pages to restore theirs. This page emits the second one itself and
    // recognises its own by the origin argument.
    connect(m_innerSignal, &TaskWorkInnerSingal::sigPageNeedSaveUnSubmitComment, this,
            &TaskWorkForm::slotPageNeedSaveUnSubmitComment);
    connect(m_innerSignal, &TaskWorkInnerSingal::sigPageNeedSetUnSubmitComment, this,
            &TaskWorkForm::slotPageNeedSetUnSubmitComment);
}

TaskWorkForm::~TaskWorkForm() {
    // A width of 0 is not stored, because initTaskPage reads 0 as nothing saved; the earlier value
    // then stays in the file.
    if (m_splitter && !getUserId().isEmpty() && m_splitter->leftSize() > 0) {
        QSettings ini(userFilePath(1), QSettings::IniFormat);
        ini.setValue(QStringLiteral("splitterSizes"), m_splitter->leftSize());
    }
    for (TaskTabItemGetList*& loader : m_listLoaders) {
        delete loader; // a pool job still running reports into nothing
        loader = nullptr;
    }
    // For each request the owner entry goes first, then the cancel, then the delete. An answer
    // delivered during or after the cancel therefore finds no page and returns, instead of calling
    // into this half-destroyed one.
    auto& owners = taskWorkRequestOwners();
    for (ActTaskGetDetailByShowId* a : qAsConst(m_showIdRequests)) {
        owners.remove(a);
        a->cancel();
        delete a;
    }
    for (ActTaskGetDetail* a : qAsConst(m_idRequests)) {
        owners.remove(a);
        a->cancel();
        delete a;
    }
    for (ActTaskReadAll* a : qAsConst(m_readAllRequests)) {
        owners.remove(a);
        a->cancel();
        delete a;
    }
    for (ActTaskRead* a : qAsConst(m_readRequests)) {
        owners.remove(a);
        a->cancel();
        delete a;
    }
    m_showIdRequests.clear();
    m_idRequests.clear();
    m_readAllRequests.clear();
    m_readRequests.clear();
    // addWidget made both pages children of the splitter. Deleted first, they leave its child
    // list, so deleting the splitter does not delete them a second time.
    delete m_listPage;
    delete m_detailPage;
    delete m_splitter;
    m_innerSignal->deleteLater();
}

// Requests waiting for an answer plus list loaders still held: one show id request and two loading
// lists give 3.
int TaskWorkForm::pendingRequestCount() const {
    int n = m_showIdRequests.size() + m_idRequests.size() + m_readAllRequests.size() + m_readRequests.size();
    for (TaskTabItemGetList* l : m_listLoaders)
        n += l ? 1 : 0;
    return n;
}

AddEmployeeWidget* TaskWorkForm::addEmployeeWidget() const { return m_addEmployeeWidget; }

// The signed-in id is read at each call, while m_vuid changes only when the page sets it.
bool TaskWorkForm::ownLists() const { return m_vuid == getUserId(); }

// The viewed user has to be set before the lists load, since ownLists compares against it. The
// lists are loaded before the sync starts, so showing them does not wait for it.
void TaskWorkForm::initTaskPage() {
    m_vuid = getUserId();
    setViewedUserId(m_vuid);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1920;
    const int available = screen ? screen->availableGeometry().width() : 1920;
    m_listPage->setMinimumWidth(300);
    // The limit is half of the whole screen, not of the area free of task bars: 960 on a screen
    // 1920 wide.
    m_listPage->setMaximumWidth(int(0.5 * screenWidth));
    QSettings ini(userFilePath(1), QSettings::IniFormat);
    const int saved = ini.value(QStringLiteral("splitterSizes"), 0).toInt();
    // A saved width wins but is raised to at least 300, so 250 becomes 300. With nothing saved,
    // the list gets a share of the available width: 1920 gives 453, while 1000 would give 236 and
    // is raised to 300.
    m_splitter->setLeftSize(saved != 0 ? qMax(saved, 300) : qMax(int(0.2361 * available), 300));
    loadAllLists();
    if (SyncManager* sync = m_syncs ? m_syncs->taskSync() : nullptr)
        sync->startSync(true, true);
}

void TaskWorkForm::slotAddTask() { emit newTaskAsked(0); }

// The chosen kind goes along with either signal, so the owner can tell the templates apart;
// slotAddTask sends 0 through the same signal for a plain task. Other values are ignored.
void TaskWorkForm::slotTemplateSelected(QUOR_TARGET_TYPE type) {
    switch (type) {
    case TARGET_SINGLE_PRINCIPAL:
    case TARGET_MULTI_PERSON:
    case TARGET_PERIODIC:
        emit newTaskAsked(type);
        break;
    case TARGET_PROJECT_PLAN:
    case TARGET_ANNUAL_QUARTER_PLAN:
    case TARGET_UNLISTED:
        emit taskTargetsAsked(type);
        break;
    default:
        break;
    }
}

void TaskWorkForm::slotShowTemplateWindow() {
    // The window has no parent and deletes itself on closing, so no pointer is kept. If this page
    // goes first, Qt drops the connection and a later choice reaches nobody.
    auto* w = new TaskTemplateBridge(nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose);
    connect(w, &TaskTemplateBridge::sigTemplateSelected, this, &TaskWorkForm::slotTemplateSelected);
    w->show();
}

// Looks at the focus of all five lists, not just the visible one, so that a later tab switch does
// not aim at a removed task. The stored list rows are not changed here.
void TaskWorkForm::slotTasksRemoved(QStringList taskIds) {
    for (QString& focus : m_focusTaskIds)
        if (taskIds.contains(focus))
            focus.clear();
    const QString shown = m_detailPage->taskId();
    if (!shown.isEmpty() && taskIds.contains(shown))
        m_detailPage->showTask(QString());
}

void TaskWorkForm::slotReloadTaskDetail() { m_detailPage->refreshPart(RefreshAll); }

// For the user's own lists this only starts a sync, and does nothing when there is none; list
// refreshes after a sync come through the hub. Another user's lists are not in the local store, so
// lists and detail are asked for again directly.
void TaskWorkForm::slotReloadTaskPage() {
    if (ownLists()) {
        if (SyncManager* sync = m_syncs ? m_syncs->taskSync() : nullptr)
            sync->startSync(true, false);
        return;
    }
    refreshAllLists(false);
    m_detailPage->refreshPart(RefreshAll);
}

void TaskWorkForm::focusTaskInList(const QString& id) {
    setFocusScroll(id, -1);
    // Remembered for the current list only; the other four keep their own focus.
    m_focusTaskIds[m_curListType] = id;
}

void TaskWorkForm::setFocusScroll(const QString& focus, int scroll) {
    m_listPage->callPage(QStringLiteral("setFocusScroll"), makeFocusScroll(focus, scroll));
}

// Entry point for the window around the page. The argument is used by Sort, ViewOther and
// FocusPreviewed and ignored by the other commands.
void TaskWorkForm::runCommand(Command command, const QString& arg) {
    switch (command) {
    case Command::NewTask:
        slotAddTask();
        break;
    case Command::Sort:
        slotSortTaskList(arg);
        break;
    case Command::ReadAll:
        slotReadAllBtnClick();
        break;
    case Command::ViewOther:
        slotViewOtherTask(arg);
        break;
    case Command::Reload:
        slotReloadTaskPage();
        break;
    case Command::FirstLoad:
        initTaskPage();
        break;
    case Command::FocusPreviewed:
        focusTaskInList(arg);
        break;
    }
}

// Opens a task in the detail pane. True means it is shown or, if it was already open, refreshed;
// false means the id was empty or the user chose to stay with an unsubmitted comment.
bool TaskWorkForm::previewTask(const QString& id) {
    if (id.isEmpty()) {
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("任务打开失败：任务ID为空！"), 1);
        return false;
    }
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    const QString cur = m_detailPage->taskId();
    if (cur.isEmpty()) {
        m_detailPage->showTask(id);
        if (hub)
            emit hub->sigTaskReaded({id});
        return true;
    }
    if (cur == id) {
        m_detailPage->refreshPart(RefreshAll);
        if (hub)
            emit hub->sigTaskReaded({id});
        return true;
    }
    // Has to run while the pane still shows the old task, since the text is taken from the pane.
    slotPageNeedSaveUnSubmitComment(cur);
    if (m_detailPage->hasEditorText() || m_detailPage->hasAttachUploadWidget()) {
        // On a refusal nothing has switched: the old task stays, its upload widget stays open and
        // no read signal goes out.
        if (!m_detailPage->confirmSwitchWithUnsubmittedComment())
            return false;
        m_detailPage->closeAttachUploadWidget();
    }
    m_detailPage->showTask(id);
    // The task being left is reported along with the new one: going from A to B sends B and A.
    if (hub)
        emit hub->sigTaskReaded({id, cur});
    return true;
}

// Differs from previewTask in that an empty id clears the pane without a message, an open upload
// widget is not considered and no read signal is sent. Showing the same id again skips the
// question about the comment.
bool TaskWorkForm::showTaskInDetail(const QString& id) {
    if (id.isEmpty()) {
        m_detailPage->showTask(QString());
        return true;
    }
    const QString cur = m_detailPage->taskId();
    if (!cur.isEmpty() && cur != id) {
        slotPageNeedSaveUnSubmitComment(cur);
        if (m_detailPage->hasEditorText() && !m_detailPage->confirmSwitchWithUnsubmittedComment())
            return false;
    }
    m_detailPage->showTask(id);
    return true;
}

void TaskWorkForm::slotSyncTaskAfterLoginFinished() {
    if (!ownLists())
        return;
    // Lists without a focus get their first task; a focus already set is kept, and an empty list
    // stays without one.
    for (int kind = 0; kind < kKinds; ++kind)
        if (m_focusTaskIds[kind].isEmpty() && !m_taskLists[kind].isEmpty())
            m_focusTaskIds[kind] = m_taskLists[kind].first().uuid;
    // A task the user has opened meanwhile is not replaced by the default one.
    if (!m_detailPage->taskId().isEmpty())
        return;
    const QString f = m_focusTaskIds[m_curListType];
    if (f.isEmpty()) {
        m_detailPage->showNoDataInfo();
        return;
    }
    setFocusScroll(f, -1);
    m_detailPage->showTask(f);
}

void TaskWorkForm::slotUserInfoUpdate(QString uid) {
    if (m_detailPage->taskId().isEmpty())
        return;
    // The loaded page itself answers whether this user belongs to the shown task. The id is placed
    // inside a quoted script string, hence the escaping. An answer that does not convert to true
    // leaves the comments as they are.
    const QVariant r = m_detailPage->evalPage(QStringLiteral("isMembers('%1');").arg(jsEscape(uid)));
    if (r.toBool())
        m_detailPage->refreshPart(RefreshComments);
}

// One request per id: asking again while the first is still running does nothing, so repeated
// clicks open the task once.
void TaskWorkForm::slotViewTaskById(QString id) {
    if (id.isEmpty() || m_idRequests.contains(id))
        return;
    auto* a = new ActTaskGetDetail(m_stores);
    m_idRequests.insert(id, a);
    // Both tables are filled before the start, because the callback looks up the page in one and
    // the id in the other.
    taskWorkRequestOwners().insert(a, this);
    a->startAsync(id, 2, &TaskWorkForm::taskDetailCallback, a);
}

// The callback gets just the request pointer. It is used as a lookup key and not dereferenced
// before the page is found, so a pointer whose page is gone does no harm.
void TaskWorkForm::taskDetailCallback(ActTaskGetDetailRsp* rsp, void* action) {
    TaskWorkForm* page = taskWorkRequestOwners().value(action);
    if (!page || !rsp)
        return;
    QString key;
    for (auto it = page->m_idRequests.cbegin(); it != page->m_idRequests.cend(); ++it)
        if (it.value() == action)
            key = it.key();
    page->onTaskDetailResult(key, *rsp);
}

void TaskWorkForm::onTaskDetailResult(const QString& requestedId, const ActTaskGetDetailRsp& rsp) {
    // Taking the entry out allows the same id to be asked for again and keeps the destructor from
    // deleting the request too. Deletion is deferred because this runs inside the request's own
    // callback.
    if (ActTaskGetDetail* a = m_idRequests.take(requestedId)) {
        taskWorkRequestOwners().remove(a);
        a->deleteLater();
    }
    openTaskFromDetail(rsp.detail.name, rsp.detail.uuid, rsp.isSucced, rsp.msg, requestedId);
}

// Common end of both lookups. Success opens the task through the hub's link, using the name and id
// from the answer; failure is logged and shown. The key is the id or show id asked for and is used
// for the log.
void TaskWorkForm::openTaskFromDetail(const QString& name, const QString& id, bool ok, const QString& msg,
                                      const QString& key) {
    if (ok) {
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->link_to(name, id, QStringLiteral("detail"));
        return;
    }
    // The temporary byte arrays live until the end of this statement, so the raw pointers are
    // valid during the print call; they must not be kept beyond it.
    qvLog(LogName::Info)
        ->print(3, "[task]actTaskGetDetailByShowIdCb cb error:%s,showid=%s", msg.toUtf8().constData(),
                key.toUtf8().constData());
    askOneButtonBox(nullptr, QCoreApplication::translate("TaskWorkForm", "提示"),
                    QStringLiteral("任务获取失败！") + msg, QStringLiteral("确定"), 1);
}

void TaskWorkForm::slotViewTaskByShowid(QString showid) {
    if (showid.isEmpty())
        return;
    // Show ids are compared and sent in upper case, so "ab12" and "AB12" share one request.
    const QString key = showid.toUpper();
    if (m_showIdRequests.contains(key))
        return;
    auto* a = new ActTaskGetDetailByShowId(m_stores);
    m_showIdRequests.insert(key, a);
    taskWorkRequestOwners().insert(a, this);
    a->startAsync(key, 2, &TaskWorkForm::taskDetailByShowIdCallback, a);
}

void TaskWorkForm::taskDetailByShowIdCallback(ActTaskGetDetailByShowIdRsp* rsp, void* action) {
    TaskWorkForm* page = taskWorkRequestOwners().value(action);
    if (!page || !rsp)
        return;
    // The map is keyed by show id, so the key is found by comparing request pointers; few requests
    // run at once.
    QString key;
    for (auto it = page->m_showIdRequests.cbegin(); it != page->m_showIdRequests.cend(); ++it)
        if (it.value() == action)
            key = it.key();
    page->onTaskDetailByShowIdResult(*rsp, key);
}

void TaskWorkForm::onTaskDetailByShowIdResult(const ActTaskGetDetailByShowIdRsp& rsp, const QString& key) {
    if (ActTaskGetDetailByShowId* a = m_showIdRequests.take(key)) {
        taskWorkRequestOwners().remove(a);
        a->deleteLater();
    }
    openTaskFromDetail(rsp.detail.name, rsp.detail.uuid, rsp.isSucced, rsp.msg, key);
}

// Saves the pane's text, then tells other pages to restore theirs. If the named task is not the
// shown one, both are announced: asked for T2 while T1 is shown, it sends T2, then T1. previewTask
// passes the shown id, so one signal goes out.
void TaskWorkForm::slotPageNeedSaveUnSubmitComment(QString taskid) {
    if (!m_detailPage)
        return;
    m_detailPage->saveUnsubmittedComment();
    emit m_innerSignal->sigPageNeedSetUnSubmitComment(FromTaskWorkForm, taskid);
    const QString shown = m_detailPage->taskId();
    if (shown != taskid)
        emit m_innerSignal->sigPageNeedSetUnSubmitComment(FromTaskWorkForm, shown);
}

void TaskWorkForm::slotPageNeedSetUnSubmitComment(UnCommitOperFrom operFrom, QString taskid) {
    Q_UNUSED(taskid)
    if (operFrom == FromTaskWorkForm || !m_detailPage)
        return;
    // Skipping its own signals above keeps a save made here from being written straight back into
    // the editor. The restore is for the shown task, whatever id was sent.
    m_detailPage->restoreUnsubmittedComment(m_detailPage->taskId());
}

void TaskWorkForm::slotPageNeedSetUnSubmitAttachComment(QString taskid) {
    if (m_detailPage && m_detailPage->taskId() == taskid)
        m_detailPage->restoreUnsubmittedComment(taskid);
    // Answered even when the pane shows another task and nothing was restored, so the sender gets
    // its reply either way.
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigPageHasSetUnSubmitAttachComment(taskid);
}

void TaskWorkForm::setAdministrator(bool administrator) {
    m_administrator = administrator;
    // Runs after the field is set, because the slot reads it.
    slotShowAddEmployeeWidget();
}

// The prompt needs both the setting in the user's file, which counts as on when absent, and the
// administration authority. The widget is created once and reused by later calls.
void TaskWorkForm::slotShowAddEmployeeWidget() {
    QSettings ini(userFilePath(1), QSettings::IniFormat);
    if (!ini.value(QStringLiteral("is_show_addemployeewidget"), true).toBool())
        return;
    if (!m_administrator)
        return;
    if (!m_addEmployeeWidget) {
        m_addEmployeeWidget = new AddEmployeeWidget(this);
        connect(m_addEmployeeWidget, &AddEmployeeWidget::sigCloseBtnClick, this,
                &TaskWorkForm::slotAddEmpWidgetCloseBtnClick);
    }
    m_addEmployeeWidget->show();
    m_addEmployeeWidget->raise();
    // Placed 200 from the right edge and 20 from the top: a page 800 wide puts it at x 600.
    // resizeEvent repeats this to keep it there.
    m_addEmployeeWidget->move(width() - 200, 20);
}

void TaskWorkForm::slotAddEmpWidgetCloseBtnClick() {
    if (m_addEmployeeWidget)
        m_addEmployeeWidget->deleteLater();
    // Cleared by hand because the deletion is deferred: until it happens the guarded pointer would
    // still be set, and showing the prompt again would reuse a widget about to disappear.
    m_addEmployeeWidget = nullptr;
}

void TaskWorkForm::resizeEvent(QResizeEvent* event) {
    if (m_addEmployeeWidget)
        m_addEmployeeWidget->move(event->size().width() - 200, 20);
    WorkTaskPage::resizeEvent(event);
}

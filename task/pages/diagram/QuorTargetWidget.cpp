/*
 * Runs the window in which a user draws a new task and its subtasks as a diagram and sends them to
 * the server. loadTemplate() fills the model from a draft or a template, the quick windows feed
 * node edits back through the editor, and slotSubmit() validates the tree and locks it. Type 1
 * then goes out as one request; the other types go node by node through submitNext(),
 * onNodeCreated() and queueChildren(), each parent before its children. m_submitting freezes
 * editing and closing while requests run, and m_submitted lets the window close without questions.
 */
#include "task/pages/diagram/QuorTargetWidget.h"
#include "task/pages/diagram/QuorWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"
#include "diagram/DragDropModel.h"
#include "diagram/QuorEditor.h"
#include "diagram/QuorInfo.h"
#include "diagram/SystemHelper.h"
#include "diagram/TreeItem.h"
#include "task/actions/ActTaskNew.h"
#include "task/dialogs/EnterNewTaskTemplateSelect.h"
#include "task/dialogs/ParentTaskHelpDialog.h"
#include "task/dialogs/ParentTaskSearchDialog.h"
#include "task/dialogs/SimplifyCreateNewTaskWid.h"
#include "ui/frame/LoadingMatte.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/PlainMessageBox.h"
#include "ui/frame/QvMessageBox.h"
#include "web/WebOrigin.h"

namespace {
// The addresses of the widgets that exist now. A create request knows its widget just as a void
// pointer, so its callback looks the address up here before casting.
QSet<const void*>& liveTargets() {
    static QSet<const void*> set;
    return set;
}

// 0 stands for no date in a TreeItem, here and in fillNode().
QDateTime fromMs(long long ms) { return ms ? QDateTime::fromMSecsSinceEpoch(ms) : QDateTime(); }

// The fields of a node the quick-create window shows, with the timing of `timing`'s node.
SimpCNTInteractStru recordOf(const QString& subject, const QString& detail, const QString& managerId,
                             const QStringList& followers, const TreeItem* timing) {
    SimpCNTInteractStru r;
    r.theme = subject;
    r.details = detail;
    r.staff.managerId = managerId;
    r.staff.followers = followers;
    if (timing) {
        r.finishTime.hasStart = timing->createDate() != 0;
        r.finishTime.startTime = fromMs(timing->createDate());
        r.finishTime.hasEnd = timing->planEndDate() != 0;
        r.finishTime.endTime = fromMs(timing->planEndDate());
        r.level = timing->priority() == -1 ? 0 : timing->priority();
    }
    return r;
}

// A node that is already a task on the server (created before a failure stopped the
// submission, and kept so in the draft): it carries the task's id and display number, is not
// sent again, and its children hang under that id.
bool isCreated(const TreeItem* node) { return !node->showid().isEmpty(); }

// The reverse of recordOf(): a missing or invalid time is stored as 0, which validateNode()
// refuses for the planned end.
void fillNode(TreeItem* node, const SimpCNTInteractStru& data) {
    node->setTitle(data.theme);
    node->setDetail(data.details);
    node->setCreateDate(data.finishTime.hasStart && data.finishTime.startTime.isValid()
                            ? data.finishTime.startTime.toMSecsSinceEpoch()
                            : 0);
    node->setPlanEndDate(data.finishTime.hasEnd && data.finishTime.endTime.isValid()
                             ? data.finishTime.endTime.toMSecsSinceEpoch()
                             : 0);
    node->setPriority(data.level);
    node->setManagerId(data.staff.managerId);
    node->setManagerName(data.staff.managerName);
    node->setFollowers(QStringList(data.staff.followers));
}
} // namespace

QuorTargetWidget::QuorTargetWidget(QUOR_TARGET_TYPE type, UserStoreSource& stores, QWidget* parent)
    : ComWidget(parent), m_type(type), m_stores(stores) {
    liveTargets().insert(this);
    centralWidget()->setObjectName(QStringLiteral("QuorTargetWidget"));
    setWinTitle(tr("新建"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/quorvanediagram.qss")));
    auto* top = new QHBoxLayout;
    top->setSpacing(20);
    m_setParentTaskBtn =
        new QPushButton(QIcon(QStringLiteral(":/task/parentTask.png")), QStringLiteral("父任务：无"));
    m_setParentTaskBtn->setObjectName(QStringLiteral("setParentTask_btn"));
    m_parentTaskPromptBtn = new QPushButton(
        QIcon(QStringLiteral(":/public/help.jpg")),
        QStringLiteral("（这是个全新的任务吗？在首页任务列表中可以直接添加子任务哦，方便对任务的及时整理）"));
    m_parentTaskPromptBtn->setObjectName(QStringLiteral("parentTaskPrompt_btn"));
    for (QPushButton* b : {m_setParentTaskBtn, m_parentTaskPromptBtn}) {
        b->setCursor(Qt::PointingHandCursor);
        top->addWidget(b);
    }
    top->addStretch();
    m_model = new DragDropModel(this);
    m_model->setModelType(QUOR_MODEL_TARGET);
    m_editor = new QuorEditor(nullptr);
    m_editor->setModel(m_model);
    m_templatePanel = new EnterNewTaskTemplateSelect(this);
    m_templatePanel->setupLayout(0, true);
    m_templatePanel->setFixedSize(198, 550);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(m_editor);
    middle->addWidget(m_templatePanel);
    m_submitBtn = new QPushButton(QStringLiteral("提交"));
    m_submitBtn->setObjectName(QStringLiteral("ftw_submitpb"));
    m_submitBtn->setCursor(Qt::PointingHandCursor);
    m_submitBtn->setFixedSize(165, 34);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(9, 18, 9, 9);
    bottom->addStretch();
    bottom->addWidget(m_submitBtn);
    bottom->addStretch();
    auto* page = new QVBoxLayout(centralWidget());
    page->addLayout(top);
    page->addLayout(middle, 1);
    page->addLayout(bottom);
    // Sits in no layout: resizeEvent() centres it and showLoading() raises it above the page.
    m_loadingMatte = new LoadingMatte(this);
    m_loadingMatte->setFixedSize(250, 150);
    m_loadingMatte->hide();
    m_templatePanel->hide();
    connect(m_setParentTaskBtn, &QPushButton::clicked, this, &QuorTargetWidget::onSetPTaskBtnClick);
    connect(m_parentTaskPromptBtn, &QPushButton::clicked, this, &QuorTargetWidget::onPTaskPromptBtnClick);
    connect(m_model, &QuorModel::quorLoaded, this, &QuorTargetWidget::handleQuorLoaded);
    connect(m_editor, &QuorEditor::editTaskDetail, this, &QuorTargetWidget::handleEditTaskDeatil);
    connect(m_editor, &QuorEditor::insertChildTask, this, &QuorTargetWidget::handleInsertChildTask);
    connect(m_templatePanel, &EnterNewTaskTemplateSelect::sigTemplateSelected, this,
            &QuorTargetWidget::slotTemplateSelected);
    connect(m_templatePanel, &EnterNewTaskTemplateSelect::sigHideTemplateSelectWid, this,
            &QuorTargetWidget::slotHideTemplateSelectWid);
    connect(m_submitBtn, &QPushButton::clicked, this, &QuorTargetWidget::slotSubmit);
}

QuorTargetWidget::~QuorTargetWidget() {
    // Leaves the set before anything else is torn down, so an answer arriving from here on is
    // dropped.
    liveTargets().remove(this);
    closeQuickWindows();
    if (m_createAct) {
        m_createAct->cancel();
        m_createAct->deleteLater();
    }
    // Deleted here rather than with the other children, so that the editor goes while its model
    // still exists.
    delete m_editor;
}

// Maps a type to the number in the template's file name: type 5 reads template1.json, and a type
// not listed, such as 1, reads template0.json.
int QuorTargetWidget::templateNumber(int type) {
    switch (type) {
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 1;
    case 6:
        return 4;
    default:
        return 0;
    }
}

QString QuorTargetWidget::templatePath() const {
    return QDir(WebOrigin::programDir())
        .filePath(QStringLiteral("quortemplate/template%1.json").arg(templateNumber(m_type)));
}

// Each type has a draft of its own, so saving one leaves the drafts of other types alone. Without
// a user directory the path is empty.
QString QuorTargetWidget::draftPath(int type) {
    const QString dir = currentUserDir();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("quordraft%1.json").arg(type));
}

int QuorTargetWidget::headType() const {
    const TreeItem* head = m_model->getQuorHeadTreeItem();
    return head ? head->type() : 0;
}

int QuorTargetWidget::openQuickWindows() const {
    int n = 0;
    for (const auto& w : m_quickWindows)
        n += w.first ? 1 : 0;
    return n;
}

// A draft of the current type wins over the template. The head type is set after the load, since a
// load can bring in another head.
void QuorTargetWidget::loadTemplate() {
    const QString draft = draftPath(m_type);
    const bool fromDraft = !draft.isEmpty() && QFile::exists(draft);
    const MODEL_ERROR code = m_model->loadQuorFromTemplate(fromDraft ? draft : templatePath());
    setHeadType();
    QuorWidget::showLoadError(code);
}

void QuorTargetWidget::setHeadType() {
    if (TreeItem* head = m_model->getQuorHeadTreeItem())
        head->setType(m_type == 1 ? 3 : 0);
}

void QuorTargetWidget::handleQuorLoaded(QModelIndex index, MODEL_ERROR errorCode) {
    if (errorCode != MODEL_SUCCESS) {
        QuorWidget::showLoadError(errorCode);
        return;
    }
    m_editor->setRootIndex(index);
}

void QuorTargetWidget::onSetPTaskBtnClick() {
    auto* d = new ParentTaskSearchDialog(QStringLiteral("0"), m_stores, nullptr);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &ParentTaskSearchDialog::parentTaskSelected, this, &QuorTargetWidget::setParentTask);
    d->open();
}

void QuorTargetWidget::onPTaskPromptBtnClick() {
    auto* d = new ParentTaskHelpDialog(this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
}

// An empty id and "0" both mean no parent, which also brings the hint button back.
void QuorTargetWidget::setParentTask(QString id, QString showId, ETaskType, QString title) {
    if (!id.isEmpty() && id != QLatin1String("0")) {
        m_setParentTaskBtn->setText(QStringLiteral("父任务：") + QLatin1Char('(') + showId +
                                    QLatin1Char(')') + title);
        m_parentTaskPromptBtn->hide();
        m_parentTaskId = id;
    } else {
        m_setParentTaskBtn->setText(QStringLiteral("父任务：无"));
        m_parentTaskPromptBtn->show();
        m_parentTaskId.clear();
    }
}

// For a new child `index` is the parent node, otherwise the node being edited. The list keeps it
// as a persistent index, which follows the node when rows move and turns invalid when the row is
// removed.
void QuorTargetWidget::openQuickWindow(const QModelIndex& index, const SimpCNTInteractStru& record,
                                       bool newChild) {
    auto* w = new SimplifyCreateNewTaskWid(index, record, m_stores, nullptr);
    connect(w, &SimplifyCreateNewTaskWid::sigSubmit, this,
            newChild ? &QuorTargetWidget::slotNewScntwSubmit : &QuorTargetWidget::slotScntwSubmit);
    m_quickWindows.append(qMakePair(QPointer<SimplifyCreateNewTaskWid>(w), QPersistentModelIndex(index)));
    w->show();
}

void QuorTargetWidget::closeQuickWindows() {
    for (const auto& w : qAsConst(m_quickWindows))
        if (w.first) {
            // Disconnected first, so that closing a window cannot call back into a submit slot and
            // change the list during the loop.
            disconnect(w.first, nullptr, this, nullptr);
            w.first->close();
            w.first->deleteLater();
        }
    m_quickWindows.clear();
}

void QuorTargetWidget::handleEditTaskDeatil(QModelIndex index) {
    if (m_submitting)
        return;
    TreeItem* node = m_model->getTreeItem(index);
    if (!node)
        return;
    // A node that was edited, or the top one, opens with its own followers and timing. An
    // untouched one is offered its parent's: for a parent with follower X and manager M, the
    // window starts with X and M as followers.
    if (node->isEditModified() || node->isTopVaildItem()) {
        openQuickWindow(index,
                        recordOf(node->title(), node->detail(), node->managerId(), node->followers(), node),
                        false);
        return;
    }
    TreeItem* parent = m_model->getParentTreeItem(index);
    if (!parent)
        return;
    QStringList followers = parent->followers();
    followers << parent->managerId();
    openQuickWindow(index, recordOf(node->title(), node->detail(), node->managerId(), followers, parent),
                    false);
}

// A new child starts without subject, detail and manager, but is offered followers, timing and
// priority from its parent like an untouched node.
void QuorTargetWidget::handleInsertChildTask(QModelIndex parentIndex) {
    if (m_submitting)
        return;
    TreeItem* parent = m_model->getTreeItem(parentIndex);
    if (!parent)
        return;
    QStringList followers = parent->followers();
    followers << parent->managerId();
    openQuickWindow(parentIndex, recordOf(QString(), QString(), QString(), followers, parent), true);
}

// The index sent with the signal is ignored. The sending window is looked up in the list and its
// persistent index used, since the tree may have changed while the window was open.
void QuorTargetWidget::slotScntwSubmit(QModelIndex, SimpCNTInteractStru data) {
    auto* w = qobject_cast<SimplifyCreateNewTaskWid*>(sender());
    for (int i = 0; i < m_quickWindows.size(); ++i) {
        if (m_quickWindows.at(i).first != w)
            continue;
        const QPersistentModelIndex kept = m_quickWindows.takeAt(i).second;
        // The node went (deleted, template switched, reloaded): the entry is dropped.
        if (kept.isValid() && !m_submitting) {
            TreeItem scratch;
            fillNode(&scratch, data);
            m_editor->editSubject(kept, &scratch);
        }
        break;
    }
    if (w)
        w->deleteLater();
}

void QuorTargetWidget::slotNewScntwSubmit(QModelIndex, SimpCNTInteractStru data) {
    auto* w = qobject_cast<SimplifyCreateNewTaskWid*>(sender());
    for (int i = 0; i < m_quickWindows.size(); ++i) {
        if (m_quickWindows.at(i).first != w)
            continue;
        const QPersistentModelIndex kept = m_quickWindows.takeAt(i).second;
        if (kept.isValid() && !m_submitting) {
            auto* node = new TreeItem;
            fillNode(node, data);
            // The submission queue finds nodes by uuid, so a new node needs one of its own. The
            // node is handed to the editor and not freed here.
            node->setUuid(SystemHelper::randomUuid());
            m_editor->insertChildSubject(kept, node);
        }
        break;
    }
    if (w)
        w->deleteLater();
}

TreeItem* QuorTargetWidget::nodeByUuid(const QString& uuid) const {
    TreeItem* head = m_model->getQuorHeadTreeItem();
    if (head && head->uuid() == uuid)
        return head;
    return m_model->getTreeItem(m_model->modelIndexByUuid(uuid));
}

// Asks about a parent task if none is set, validates the tree, locks it and starts sending. Each
// refusal before m_submitting is set leaves the diagram open for editing.
void QuorTargetWidget::slotSubmit() {
    if (m_submitting)
        return;
    // A draft whose head is on the server already has its place: no parent to ask for.
    const TreeItem* drawnHead = m_model->getQuorHeadTreeItem();
    if (m_parentTaskId.isEmpty() && !(drawnHead && isCreated(drawnHead))) {
        QSettings ini(userFilePath(1), QSettings::IniFormat);
        if (ini.value(QStringLiteral("isPromptAddParetnTaskInQuor"), true).toBool()) {
            const int r = execCheckBoxBox(
                this, QStringLiteral("提示"),
                QStringLiteral("您还未添加父任务。\n将相关任务关联可以更方便地查看和管理整体任务进度。"),
                QStringLiteral("下次不再提醒"), QStringLiteral("添加父任务"), QStringLiteral("直接提交"), 11);
            // The tick is stored whichever button was pressed.
            ini.setValue(QStringLiteral("isPromptAddParetnTaskInQuor"), !(r & QvMessageBox::CheckBoxChecked));
            // The first button opens the parent search and ends this attempt, so the user submits
            // again after choosing. The second goes on without a parent, and any other result
            // stops.
            if (r & QvMessageBox::FirstButton) {
                onSetPTaskBtnClick();
                return;
            }
            if (!(r & QvMessageBox::SecondButton))
                return;
        }
    }
    TreeItem* head = m_model->getQuorHeadTreeItem();
    if (!head)
        return;
    head->setPid(m_parentTaskId);
    if (!validateNode(head))
        return;
    // From here the diagram is the submission's: no edit may change or remove a queued node.
    m_submitting = true;
    closeQuickWindows();
    m_editor->setEnabled(false);
    if (m_type == 1) {
        submitWithSubTasks(head);
        return;
    }
    // An empty uuid or "-1" cannot identify a node, and the queue holds uuids, so the head gets a
    // random one until the server's replaces it.
    if (head->uuid().isEmpty() || head->uuid() == QLatin1String("-1"))
        head->setUuid(SystemHelper::randomUuid());
    m_pendingUuids = QStringList{head->uuid()};
    submitNext();
}

// Walks the tree from the top and stops at the first problem, so the user sees one refusal at a
// time. Created nodes are not checked again, but their children are.
bool QuorTargetWidget::validateNode(TreeItem* node) {
    if (!node)
        return false;
    if (isCreated(node)) {
        for (TreeItem* child : node->children())
            if (!validateNode(child))
                return false;
        return true;
    }
    if (node->title().isEmpty()) {
        execOkBoxForObject(this, QStringLiteral("创建任务"), QStringLiteral("主题不能为空！"), 1);
        return false;
    }
    if (node->managerId().isEmpty()) {
        execCloseBox(this, QStringLiteral("创建任务"),
                     QStringLiteral("负责人不能为空！\n相关任务：") + node->title(), 1);
        return false;
    }
    // Tested before the expiry check, because 0 read as a time is 1970 and would count as expired.
    if (node->planEndDate() == 0) {
        execOkBoxForObject(
            this, QStringLiteral("创建任务"),
            QStringLiteral(
                "您尚未填写计划完成时间。 "
                "企业执行力依赖于严格的质量控制、时间管理，计划完成时间对任务的达成至关重要！\n相关任务：") +
                node->title(),
            1);
        return false;
    }
    // The && asks the question just for a date that is not in the future; an answer other than 0
    // stops the submission.
    if (QDateTime::fromMSecsSinceEpoch(node->planEndDate()) <= QDateTime::currentDateTime() &&
        askYesNoBox(this, QStringLiteral("提示"),
                    QStringLiteral("截止时间已经过期了哦！是否立即提交修改？\n相关任务：") + node->title(),
                    QStringLiteral("确定"), QStringLiteral("取消"), 3))
        return false;
    for (TreeItem* child : node->children())
        if (!validateNode(child))
            return false;
    return true;
}

// Gives the diagram back to the user. Dropping the queue loses nothing, since a new submission
// starts at the head and steps over the created nodes.
void QuorTargetWidget::endSubmission() {
    m_submitting = false;
    m_pendingUuids.clear();
    m_editor->setEnabled(true);
    hideLoading();
}

// Sends the first node in the queue that is not created yet. The tree goes level by level: with A
// and B under H and C under A, the queue runs H, then A B, then B C, then C.
void QuorTargetWidget::submitNext() {
    // Nodes that are gone are skipped: a queue of uuids never sends a freed node.
    TreeItem* node = nullptr;
    while (!m_pendingUuids.isEmpty()) {
        // The uuid stays at the front while its request runs; onNodeCreated() removes it on
        // success, so a retry after a failure sends the same node again.
        node = nodeByUuid(m_pendingUuids.first());
        if (node && !isCreated(node))
            break;
        m_pendingUuids.removeFirst();
        // A node created earlier is not sent, but its children may still be waiting.
        if (node)
            queueChildren(node);
        node = nullptr;
    }
    if (!node) {
        hideLoading();
        // Set before close(), because m_submitting is still true and closeEvent() would otherwise
        // refuse.
        m_submitted = true;
        QFile::remove(draftPath(m_type));
        close();
        return;
    }
    TaskCreateRecord r;
    r.name = node->title();
    r.detail = node->detail();
    r.summary = node->detail().left(100);
    r.parentId = node->pid() == QLatin1String("-1") ? QString() : node->pid();
    r.managerIds = {node->managerId()};
    r.partnerIds = node->followers();
    r.priority = node->priority();
    r.planStartDate = QDateTime::currentDateTime();
    r.planEndDate = QDateTime::fromMSecsSinceEpoch(node->planEndDate());
    startCreate(r, &QuorTargetWidget::nodeCreated);
}

// Shared by both ways of submitting. They differ in the record and in `done`, a static function
// that gets this widget back as its void pointer.
void QuorTargetWidget::startCreate(const TaskCreateRecord& record, void (*done)(ActTaskNewRsp*, void*)) {
    // One request at a time: a previous one is cancelled, so that its answer never arrives.
    if (m_createAct) {
        m_createAct->cancel();
        m_createAct->deleteLater();
        m_createAct = nullptr;
    }
    showLoading();
    m_createAct = new ActTaskNew(m_stores);
    m_createAct->setTaskData(record, done, this);
    m_createAct->start();
}

// The lookup compares the address without reading through it, so it works for a widget already
// destroyed.
void QuorTargetWidget::nodeCreated(ActTaskNewRsp* rsp, void* self) {
    if (rsp && liveTargets().contains(self))
        static_cast<QuorTargetWidget*>(self)->onNodeCreated(*rsp);
}

void QuorTargetWidget::onNodeCreated(const ActTaskNewRsp& rsp) {
    if (m_createAct) {
        m_createAct->deleteLater();
        m_createAct = nullptr;
    }
    if (rsp.isSucced) {
        TreeItem* node = m_pendingUuids.isEmpty() ? nullptr : nodeByUuid(m_pendingUuids.takeFirst());
        if (node) {
            // The server's uuid has to be in place before queueChildren(), which copies it into
            // the children's pid.
            node->setUuid(rsp.task.uuid);
            // isCreated() tests the display number, so the uuid fills in when the server sends
            // none.
            node->setShowid(rsp.task.showId.isEmpty() ? rsp.task.uuid : rsp.task.showId);
            queueChildren(node);
        }
        submitNext();
        return;
    }
    hideLoading();
    PlainMessageBox box(this, QStringLiteral("失败：") + rsp.msg, QIcon(QStringLiteral(":/public/icon.png")));
    box.setWinTitle(QStringLiteral("创建任务"));
    box.setYesText(QStringLiteral("重试"));
    box.setNoText(QStringLiteral("保存并关闭"));
    box.setButtons(3);
    box.setCloseEnabled(false);
    // A retry goes back to the unchanged queue. Otherwise the diagram is kept as a draft in which
    // the created nodes have their display numbers, so a later submission can continue from there.
    if (box.exec() & QvMessageBox::FirstButton) {
        submitNext();
        return;
    }
    endSubmission();
    saveDraft();
    // Not everything was sent, but the draft step is done, so closeEvent() has nothing left to
    // ask.
    m_submitted = true;
    close();
}

void QuorTargetWidget::queueChildren(TreeItem* created) {
    for (TreeItem* child : created->children()) {
        child->setPid(created->uuid());
        if (child->uuid().isEmpty() || child->uuid() == QLatin1String("-1"))
            child->setUuid(SystemHelper::randomUuid());
        m_pendingUuids.append(child->uuid());
    }
}

// Builds one request from the head and its direct children. The manager list and the subtasks come
// from the children, the other fields from the head.
void QuorTargetWidget::submitWithSubTasks(TreeItem* head) {
    TaskCreateRecord r;
    r.name = head->title();
    r.detail = head->detail();
    r.summary = head->detail().left(100);
    r.parentId = head->pid();
    for (TreeItem* child : head->children()) {
        r.managerIds << child->managerId();
        r.subTasks.insert(child->managerId(),
                          SubTaskRecord{child->title(), QDateTime::currentDateTime(),
                                        QDateTime::fromMSecsSinceEpoch(child->planEndDate())});
    }
    r.partnerIds = head->followers();
    r.priority = head->priority();
    r.planStartDate = QDateTime::currentDateTime();
    r.planEndDate = QDateTime::fromMSecsSinceEpoch(head->planEndDate());
    startCreate(r, &QuorTargetWidget::taskWithSubTasksCreated);
}

void QuorTargetWidget::taskWithSubTasksCreated(ActTaskNewRsp* rsp, void* self) {
    if (rsp && liveTargets().contains(self))
        static_cast<QuorTargetWidget*>(self)->onTaskWithSubTasksCreated(*rsp);
}

void QuorTargetWidget::onTaskWithSubTasksCreated(const ActTaskNewRsp& rsp) {
    if (m_createAct) {
        m_createAct->deleteLater();
        m_createAct = nullptr;
    }
    // Unlocks first in both cases, so after a failure the diagram can be edited and submitted
    // again.
    endSubmission();
    if (rsp.isSucced) {
        m_submitted = true;
        QFile::remove(draftPath(m_type));
        close();
        return;
    }
    execCloseBox(this, QStringLiteral("新建任务"), QStringLiteral("失败：") + rsp.msg, 1);
}

void QuorTargetWidget::saveDraft() {
    if (QuorInfo* info = m_editor->currentQuorInfo()) {
        const QString path = draftPath(m_type);
        if (!path.isEmpty())
            info->saveFile(path);
    }
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigDraftUpdate(QString());
}

// With m_submitted set the window closes at once, a running submission refuses, and otherwise
// unsaved changes bring up the question.
void QuorTargetWidget::closeEvent(QCloseEvent* event) {
    QuorInfo* info = m_editor->currentQuorInfo();
    if (!m_submitted && !m_submitting && info && info->modified()) {
        const int r = execThreeChoiceBox(
            this, QStringLiteral("提示"), QStringLiteral("您已经填写的内容是否保存到草稿？"),
            QStringLiteral("保存"), QStringLiteral("删除"), QStringLiteral("取消"), 7);
        // Result 2 keeps the window open, 0 saves the draft and any other deletes it.
        if (r == 2) {
            event->ignore();
            return;
        }
        if (r == 0)
            saveDraft();
        else
            QFile::remove(draftPath(m_type));
    }
    if (m_submitting && !m_submitted) {
        event->ignore();
        return;
    }
    closeQuickWindows();
    ComWidget::closeEvent(event);
}

void QuorTargetWidget::slotTemplateSelected(QUOR_TARGET_TYPE type) {
    if (type == m_type || m_submitting)
        return;
    if (QuorInfo* info = m_editor->currentQuorInfo()) {
        if (info->modified()) {
            const int r = execThreeChoiceBox(
                this, QStringLiteral("提示"),
                QStringLiteral("即将切换到新的阔文创建模版。您已经填写的内容是否保存到草稿？"),
                QStringLiteral("保存"), QStringLiteral("删除"), QStringLiteral("取消"), 7);
            if (r == 2)
                return;
            // m_type is still the old type here, so the draft saved or removed belongs to the
            // diagram being left.
            if (r == 0)
                saveDraft();
            else
                QFile::remove(draftPath(m_type));
        }
        // The quick windows point at nodes of the diagram about to be unloaded, so they go first.
        closeQuickWindows();
        m_model->unloadQuor(info);
    }
    m_type = type;
    loadTemplate();
}

void QuorTargetWidget::slotHideTemplateSelectWid() { m_templatePanel->hide(); }

void QuorTargetWidget::showLoading() {
    m_loadingMatte->start();
    m_loadingMatte->show();
    m_loadingMatte->raise();
    m_submitBtn->setEnabled(false);
}

void QuorTargetWidget::hideLoading() {
    m_loadingMatte->stop();
    m_loadingMatte->hide();
    m_submitBtn->setEnabled(true);
}

void QuorTargetWidget::resizeEvent(QResizeEvent* event) {
    // Leaves half of the spare space on each side: a 1000 by 700 window puts the 250 by 150 matte
    // at 375, 275.
    m_loadingMatte->move((width() - m_loadingMatte->width()) / 2, (height() - m_loadingMatte->height()) / 2);
    ComWidget::resizeEvent(event);
}

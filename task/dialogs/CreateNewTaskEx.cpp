/*
 * Carries a task's text, people and times from the widgets into a create or modify request and
 * steers the window's closing around the answers. A change in the editor rewrites m_subjectEdit
 * and m_summary, and the subject's own change handler cuts it and sets the title. In a new-task
 * window the principals reported by the tool band get lines, which createTask turns into
 * sub-tasks. m_submitting is set from the submit until its answer, and closeEvent puts a close off
 * during that time. In mode 1 a close first sends the edit lock back and is repeated by
 * onLockReleased.
 */
#include "task/dialogs/CreateNewTaskEx.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "sync/SessionSyncs.h"
#include "sync/SyncManager.h"
#include "task/dialogs/CreateNewTaskTool.h"
#include "task/dialogs/CreateTaskResultInfo.h"
#include "task/dialogs/MgrThemeItem.h"
#include "task/dialogs/Set_task_finish_time.h"
#include "task/dialogs/TaskClock.h"
#include "task/dialogs/TaskTextCut.h"
#include "task/selectors/UserListEditBox.h"
#include "ui/frame/MessageBoxes.h"
#include "ui_CreateNewTaskEx.h"
#include "web/KindEditorView.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QWebFrame>

namespace {
const QString kLinePlaceholder = QStringLiteral("填写他负责的子任务详细说明…");

// Tabs out, every run of line feeds as one.
QString cleanedDescription(const QString& plain) {
    QString out;
    out.reserve(plain.size());
    for (const QChar c : plain) {
        if (c == QLatin1Char('\t'))
            continue;
        // The test looks at the output, not the input, so line feeds parted only by tabs collapse
        // too: "a\n\t\nb" becomes "a\nb". A line feed at the very start is kept, which is why
        // subjectOfText has to skip empty lines.
        if (c == QLatin1Char('\n') && out.endsWith(QLatin1Char('\n')))
            continue;
        out += c;
    }
    return out;
}
} // namespace

CreateNewTaskEx::CreateNewTaskEx(int mode, const QString& taskId, const QString& showId,
                                 const QString& status, const QString& lockKey, const WebViewDeps& deps,
                                 UserStoreSource& stores, const SessionSyncs* syncs, QWidget* parent)
    : ComWidget(parent), m_ui(new Ui::CreateNewTaskEx), m_mode(mode), m_taskId(taskId), m_showId(showId),
      m_status(status), m_lockKey(lockKey), m_syncs(syncs), m_actNew(stores) {
    connect(this, &CreateNewTaskEx::winClosed, windowNotifier(), &StandaloneWindowNotifier::closed);
    m_ui->setupUi(centralWidget());
    // setupUi matches slots by name only on the central widget it was given. The on_..._clicked
    // slots belong to the window, so they need this second pass.
    QMetaObject::connectSlotsByName(this);
    setMinimumSize(clampToScreen(1010, 615));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    m_ui->pushButton_Cooperation->hide();
    m_ui->pushButton_private->hide();
    m_ui->pNoticePBtn->setEnabled(false);
    m_operationName = QStringLiteral("新建：");
    setWinTitle(m_operationName);
    m_ui->label_childTaskShow->hide();

    m_editor = new KindEditorView(QStringLiteral("默认第一行为任务主题"), deps, nullptr);
    m_editor->setMinimumHeight(350);
    m_editor->setAcceptDrops(true);
    // The editor was made without a parent; the layout gives it one, and with it an owner. The
    // tool band below is handled the same way.
    m_ui->verticalLayout_body->addWidget(m_editor);
    m_editor->setFocus(Qt::OtherFocusReason);
    connect(m_editor, &KindEditorView::kindEditorWebLoaded, this, &CreateNewTaskEx::slotKindEditorWebLoaded);
    connect(m_editor, &WebView::sigReceivePasteLocalFile, this, &CreateNewTaskEx::slotUploadFile);
    connect(&m_subjectEdit, &QPlainTextEdit::textChanged, this, &CreateNewTaskEx::slotThemePEditTextChanged);

    // Several setters pass straight on to m_tool, so it has to exist before the opener can call
    // them.
    m_tool = new CreateNewTaskTool(mode, stores, deps.attachments, nullptr);
    connect(m_tool, &CreateNewTaskTool::sigAvailableMgrMailAdd, this,
            &CreateNewTaskEx::slotAvailableMgrMailAdd);
    connect(m_tool, &CreateNewTaskTool::sigAvailableMgrMailDel, this,
            &CreateNewTaskEx::slotAvailableMgrMailDel);
    m_ui->horizontalLayout_ToolBar->addWidget(m_tool);

    // When the content grows or shrinks, the range changes and the area scrolls to its new end.
    connect(m_ui->scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &CreateNewTaskEx::slotScrollBarValueChanged);
    connect(&m_actUpdate, &ActTaskUpdate::sigGetHttpResult, this, &CreateNewTaskEx::slotActTaskUpdate);
}

SyncManager* CreateNewTaskEx::taskSync() const { return m_syncs ? m_syncs->taskSync() : nullptr; }

// The editor is a child widget and is destroyed by the base class after this body, so its page can
// still be reached here.
CreateNewTaskEx::~CreateNewTaskEx() {
    // A page still loading reports its end while the view is being destroyed, to a view whose
    // own parts are already gone: nothing of the page may reach the view from here on.
    m_editor->page()->mainFrame()->disconnect(m_editor);
    m_editor->page()->disconnect(m_editor);
    delete m_ui;
}

void CreateNewTaskEx::setOperationName(const QString& name) { m_operationName = name; }
void CreateNewTaskEx::setWindowTitleText(const QString& title) { setWinTitle(title); }
// Setting the text runs slotThemePEditTextChanged at once, so the subject is already cut to its
// limit and shown in the title when leadWithSubject compares it with the editor.
void CreateNewTaskEx::setSubject(const QString& subject) {
    m_subjectEdit.setPlainText(subject);
    leadWithSubject();
}
void CreateNewTaskEx::setSummary(const QString& summary) { m_summary = summary; }
void CreateNewTaskEx::setParentTaskId(const QString& id) { m_parentTaskId = id; }
void CreateNewTaskEx::setParentTaskType(int type) { m_parentTaskType = type; }
void CreateNewTaskEx::setTaskKind(int groupType) { m_taskKind = groupType; }
void CreateNewTaskEx::setFollowers(const QHash<QString, QString>& followers) { m_followers = followers; }
void CreateNewTaskEx::setPriority(int priority) { m_tool->setPriority(priority); }
void CreateNewTaskEx::setManagers(const QStringList& userIds) { m_tool->setManagers(userIds); }
void CreateNewTaskEx::setMembers(const QStringList& userIds) { m_tool->setMembers(userIds); }
void CreateNewTaskEx::setAttachments(const QList<AttachItemInfo>& attachments) {
    m_tool->setAttachments(attachments);
}
void CreateNewTaskEx::setTemplateType(int) {}

void CreateNewTaskEx::setTaskTime(const QDateTime& start, const QDateTime& end, const QString& cronExpression,
                                  qint64 lifecycle, int remindTime, int remindRange) {
    m_tool->setTaskTime(start, end, cronExpression, lifecycle, remindTime, remindRange);
}

// Before the page has loaded, the html waits for slotKindEditorWebLoaded; a later call in that
// time replaces the earlier text.
void CreateNewTaskEx::setDescription(const QString& html) {
    if (m_editor->isLoaded())
        m_editor->setHtml(html);
    else
        m_pendingDescription = html;
}

void CreateNewTaskEx::slotKindEditorWebLoaded() {
    if (!m_pendingDescription.isEmpty())
        m_editor->setHtml(m_pendingDescription);
    leadWithSubject();
    // Connected only after the first fill, so that signals from it do not replace the subject and
    // summary the opener has set. The unique connection keeps a repeated load from running the
    // slot twice per change.
    connect(m_editor, &KindEditorView::sigContentChanged, this, &CreateNewTaskEx::editorViewContentChanged,
            Qt::UniqueConnection);
}

// This is a first cut only. The limit of 256 UTF-8 bytes is enforced when the result is put into
// m_subjectEdit. Text without a non-empty line gives an empty subject, which the submit refuses.
QString CreateNewTaskEx::subjectOfText(const QString& cleaned) {
    for (const QString& line : cleaned.split(QLatin1Char('\n'), Qt::KeepEmptyParts))
        if (!line.isEmpty())
            return TaskTextCut::leftChars(line, kSubjectBytes);
    return QString();
}

// Overwrites whatever setSubject and setSummary stored. The summary is taken from the whole
// cleaned text, so it begins with the subject line.
void CreateNewTaskEx::editorViewContentChanged() {
    const QString text = cleanedDescription(m_editor->getPlainText());
    m_subjectEdit.setPlainText(subjectOfText(text));
    m_summary = TaskTextCut::leftChars(text, kSummaryChars);
}

// The subject is taken from the editor's first line again at its first change, and a task's
// stored description need not begin with its subject (it may be empty): a modify window's
// editor opens with the subject in front of it then, so that changing only a date keeps it.
void CreateNewTaskEx::leadWithSubject() {
    // Does nothing before the page has loaded; slotKindEditorWebLoaded calls it again then.
    if (m_mode != 1 || !m_editor->isLoaded())
        return;
    const QString subject = m_subjectEdit.toPlainText();
    if (subject.isEmpty())
        return;
    const QString first = subjectOfText(cleanedDescription(m_editor->getPlainText()));
    // The first line gets the same byte cut as the stored subject. Without it, a line too long for
    // the limit would differ from its own shortened subject and be put in front a second time.
    if (TaskTextCut::leftUtf8(first, kSubjectBytes) == subject)
        return;
    // Escaped, so that a subject such as "a<b" appears as text and is not read as markup.
    m_editor->setHtml(QStringLiteral("<p>") + subject.toHtmlEscaped() + QStringLiteral("</p>") +
                      m_editor->getHtml());
}

void CreateNewTaskEx::slotThemePEditTextChanged() {
    const QString line = m_subjectEdit.document()->firstBlock().text();
    // The limit counts UTF-8 bytes, not characters: 256 ASCII letters pass, while 100 Chinese
    // characters of three bytes each make 300 and are cut.
    if (line.toUtf8().size() > kSubjectBytes) {
        // Runs this slot again with the shorter text.
        m_subjectEdit.setPlainText(TaskTextCut::leftUtf8(line, kSubjectBytes));
        m_subjectEdit.moveCursor(QTextCursor::End);
        // The nested run has already set the title and the height from the shorter text.
        return;
    }
    setWinTitle(m_operationName + line);
    // One line gives a height of 28, two give 45, and three or more stay at 62.
    const int lines = m_subjectEdit.document()->lineCount();
    m_subjectEdit.setFixedHeight(lines == 1 ? 28 : lines == 2 ? 45 : 62);
}

void CreateNewTaskEx::slotUploadFile(QList<QUrl> urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        // Web addresses are skipped here and folders by isFile below; if nothing remains, the
        // upload widget is not opened.
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isFile() && info.exists())
            paths << info.filePath();
    }
    if (!paths.isEmpty())
        m_tool->openUploadWidget(paths);
}

void CreateNewTaskEx::slotScrollBarValueChanged(int, int nMax) {
    m_ui->scrollArea->verticalScrollBar()->setValue(nMax);
}

void CreateNewTaskEx::on_pushButton_Cooperation_clicked() {
    // Both states are set by hand, so a click on the button already chosen cannot leave the pair
    // with none checked.
    m_ui->pushButton_Cooperation->setChecked(true);
    m_ui->pushButton_private->setChecked(false);
    m_tool->setPrivateMode(false);
}

void CreateNewTaskEx::on_pushButton_private_clicked() {
    m_ui->pushButton_private->setChecked(true);
    m_ui->pushButton_Cooperation->setChecked(false);
    m_tool->setPrivateMode(true);
}

QList<AttachItemInfo> CreateNewTaskEx::attachmentsOf(const QList<TaskAttachInfo>& files) {
    QList<AttachItemInfo> out;
    for (const TaskAttachInfo& a : files) {
        AttachItemInfo f;
        f.id = a.uuid;
        f.name = a.name;
        f.fileSize = a.size;
        f.path = a.url;
        out << f;
    }
    return out;
}

// Goes through the layout in display order and skips entries that are not sub-task lines. Lines
// hidden by updateSubTaskLines are included.
QList<MgrThemeItem*> CreateNewTaskEx::subTaskLines() const {
    QList<MgrThemeItem*> lines;
    for (int i = 0; i < m_ui->verticalLayout_mgrList->count(); ++i)
        if (auto* line = qobject_cast<MgrThemeItem*>(m_ui->verticalLayout_mgrList->itemAt(i)->widget()))
            lines << line;
    return lines;
}

// Returns the position in the layout, not the count among the lines, so the result fits itemAt and
// takeAt directly. The answer is -1 when the user has no line.
int CreateNewTaskEx::indexOfLine(const QString& userId) const {
    for (int i = 0; i < m_ui->verticalLayout_mgrList->count(); ++i) {
        auto* line = qobject_cast<MgrThemeItem*>(m_ui->verticalLayout_mgrList->itemAt(i)->widget());
        if (line && line->userId() == userId)
            return i;
    }
    return -1;
}

void CreateNewTaskEx::slotAvailableMgrMailAdd(QString name, QString mail, QString id) {
    // A modify window makes no sub-task lines; its principals live in the tool band alone.
    if (m_mode == 1)
        return;
    auto* line = new MgrThemeItem(name, mail, id, this);
    connect(line, &MgrThemeItem::sig_SentThemeDeleteinfo, this, &CreateNewTaskEx::slotDeleteIdWidget);
    connect(line, &MgrThemeItem::sig_senModifyTime, this, &CreateNewTaskEx::slotModifySubTime);
    m_ui->verticalLayout_mgrList->addWidget(line);
    updateSubTaskLines();
}

bool CreateNewTaskEx::removeLine(const QString& userId) {
    const int index = indexOfLine(userId);
    if (index < 0)
        return false;
    // takeAt hands the layout item to the caller, and deleting that item does not delete its
    // widget, so each is disposed of separately. The widget goes later because the removal may
    // have been started by a signal of that very line.
    QLayoutItem* item = m_ui->verticalLayout_mgrList->takeAt(index);
    item->widget()->deleteLater();
    delete item;
    return true;
}

// The removal started in the tool band, so only the line has to go. slotDeleteIdWidget handles the
// opposite direction.
void CreateNewTaskEx::slotAvailableMgrMailDel(QString, QString, QString id) {
    removeLine(id);
    updateSubTaskLines();
}

void CreateNewTaskEx::slotDeleteIdWidget(QString, QString, QString id) {
    // The box then reports the removal, which finds no line any more.
    if (removeLine(id))
        m_tool->managerBox()->removeUserIds({id});
    updateSubTaskLines();
}

// The threshold counts all layout entries, not just lines: with three or more, their widgets are
// shown, with fewer they are hidden. Hiding does not remove a line, and createTask still reads its
// text and times.
void CreateNewTaskEx::updateSubTaskLines() {
    QVBoxLayout* list = m_ui->verticalLayout_mgrList;
    const bool shown = list->count() >= 3;
    for (int i = 0; i < list->count(); ++i)
        if (QWidget* w = list->itemAt(i)->widget())
            w->setVisible(shown);
    if (!shown && list->count() > 1)
        if (auto* line = qobject_cast<MgrThemeItem*>(list->itemAt(1)->widget()))
            line->setSubjectPlaceholder(kLinePlaceholder);
}

// Keys are user ids. An id without a line is skipped, so the lines have to exist before this is
// called.
void CreateNewTaskEx::setSubTaskTexts(const QHash<QString, QString>& texts) {
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const int index = indexOfLine(it.key());
        if (index >= 0)
            static_cast<MgrThemeItem*>(m_ui->verticalLayout_mgrList->itemAt(index)->widget())
                ->setSubjectText(it.value());
    }
}

void CreateNewTaskEx::slotModifySubTime() {
    // The line is remembered because the dialog answers later. The guarded pointer turns null if
    // the line is deleted meanwhile, and the confirmation is then ignored.
    m_timedLine = qobject_cast<MgrThemeItem*>(sender());
    if (!m_timedLine)
        return;
    const TaskFinishTime own = m_timedLine->finishTime();
    // The dialog starts from the line's own times if it has a start or an end, otherwise from the
    // task's.
    auto* dialog = new Set_task_finish_time(own.hasStart || own.hasEnd ? own : m_tool->timing(), 1, this);
    dialog->setBackgroundRole(QPalette::Window);
    dialog->setAutoFillBackground(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setRepeatMode(false);
    // open returns without waiting for the user, so connecting afterwards still catches the
    // confirmation.
    dialog->open();
    connect(dialog, &Set_task_finish_time::sig_confirmDateTime, this,
            &CreateNewTaskEx::setTimeSubPlanConfirmedHandle);
}

void CreateNewTaskEx::setTimeSubPlanConfirmedHandle(TaskFinishTime timing) {
    if (!m_timedLine)
        return;
    // The timing is stored even without an end; the end only decides whether the line shows it or
    // goes back to its reset text.
    m_timedLine->setFinishTime(timing);
    if (timing.hasEnd)
        m_timedLine->showFinishTime();
    else
        m_timedLine->resetFinishTimeText();
}

void CreateNewTaskEx::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return && (event->modifiers() & Qt::ControlModifier))
        on_pushButton_submit_clicked();
    ComWidget::keyPressEvent(event);
}

void CreateNewTaskEx::on_pushButton_submit_clicked() {
    // Ctrl+Return reaches here with the button disabled; a second request would make the task twice.
    // Nor while the edit lock goes back: the window is closing.
    if (m_submitting || m_releasing)
        return;
    // Whatever ends the submit has to clear this flag again: submitStopped after a refusal or
    // failure, the answer handlers after a success. While it is set, closeEvent ignores the close
    // and only notes the wish.
    m_submitting = true;
    m_ui->pushButton_submit->setEnabled(false);
    m_ui->pushButton_submit->setText(QStringLiteral("提交处理中"));
    // The scroll bar limits the value to its maximum, so 65536 simply means the bottom.
    slotScrollBarValueChanged(0, 65536);
    if (m_mode == 0)
        createTask();
    else if (m_mode == 1)
        modifyTask();
}

void CreateNewTaskEx::submitStopped() {
    m_submitting = false;
    m_ui->pushButton_submit->setEnabled(true);
    m_ui->pushButton_submit->setText(QStringLiteral("提交"));
}

// Returns true once the request has been started, not once the task exists; that answer comes to
// onTaskCreated. Each refusal on the way calls submitStopped, so the user can correct the input
// and submit again.
bool CreateNewTaskEx::createTask() {
    TaskCreateRecord r;
    if (!m_tool->fillCreateData(r)) {
        submitStopped();
        return false;
    }
    // A task without a chosen principal falls to the current user.
    if (r.managerIds.isEmpty())
        r.managerIds << getUserId();
    r.name = m_subjectEdit.toPlainText();
    if (r.name.isEmpty()) {
        execOkBoxForObject(this, QStringLiteral("阔文任务管理软件"), QStringLiteral("主题不能为空！"), 1);
        submitStopped();
        return false;
    }
    r.detail = m_editor->getHtml();
    r.summary = m_summary;
    r.parentId = m_parentTaskId;
    r.parentTaskType = m_parentTaskType;
    for (MgrThemeItem* line : subTaskLines()) {
        const TaskFinishTime t = line->finishTime();
        SubTaskRecord sub;
        sub.title = line->subjectText();
        // Start and end are inherited separately: a line with only an end of its own keeps the
        // task's start. A line marked as having a start but holding no valid time starts now.
        if (t.hasStart)
            sub.planStartDate = t.startTime.isValid() ? t.startTime : TaskClock::now();
        else
            sub.planStartDate = r.planStartDate;
        sub.planEndDate = t.hasEnd ? t.endTime : r.planEndDate;
        r.subTasks.insert(line->userId(), sub);
    }
    // The callback gets a bare pointer to the window, so the window has to outlive the request.
    // closeEvent sees to that by refusing to close while a submit runs.
    m_actNew.setTaskData(r, &CreateNewTaskEx::onTaskCreated, this);
    m_actNew.start();
    return true;
}

bool CreateNewTaskEx::modifyTask() {
    TaskModifyRecord r;
    if (!m_tool->fillModifyData(r)) {
        submitStopped();
        return false;
    }
    // These values are not edited in the window and go back as the opener supplied them. A setter
    // the opener leaves out puts its default into the request, such as kind 0 or an empty parent
    // id.
    r.taskId = m_taskId;
    r.showId = m_showId;
    r.status = m_status;
    r.lockKey = m_lockKey;
    r.followers = m_followers;
    r.parentId = m_parentTaskId;
    r.name = m_subjectEdit.toPlainText();
    if (r.name.isEmpty()) {
        execOkBoxForObject(this, QStringLiteral("创建任务"), QStringLiteral("主题不能为空！"), 1);
        submitStopped();
        return false;
    }
    r.detail = m_editor->getHtml();
    r.summary = m_summary;
    r.groupType = m_taskKind;
    m_actUpdate.startRequest(r);
    return true;
}

void CreateNewTaskEx::refreshOthersList() {
    if (getViewedUserId() != getUserId())
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigRefreshTaskListForOther();
}

// The result is copied into info first and announced last, for a failure as well as a success,
// after the window has dealt with its own state.
void CreateNewTaskEx::onTaskCreated(ActTaskNewRsp* rsp, void* userData) {
    auto* self = static_cast<CreateNewTaskEx*>(userData);
    if (!self || !rsp)
        return;
    CreateTaskResultInfo info;
    info.taskId = rsp->task.uuid;
    info.message = rsp->msg;
    info.success = rsp->isSucced;
    if (rsp->isSucced) {
        if (SyncManager* sync = self->taskSync())
            sync->startSync(false, false);
        // Has to be cleared before close, or closeEvent would take the submit as still running and
        // ignore the close.
        self->m_submitting = false;
        self->close();
        self->refreshOthersList();
    } else {
        execCloseBox(self, QStringLiteral("创建任务"), QStringLiteral("任务创建失败：") + rsp->msg, 1);
        self->submitStopped();
        self->closeIfAsked();
    }
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigCreateNewTaskRes(info);
}

void CreateNewTaskEx::slotActTaskUpdate(ActTaskUpdateRsp rsp) {
    if (rsp.isSucced) {
        // Both flags go before close: m_needReleaseLock would make closeEvent send a lock release
        // first, and m_submitting would make it ignore the close.
        m_needReleaseLock = false;
        m_submitting = false;
        close();
        // The change becomes a comment of the task: the comments follow the tasks.
        if (SyncManager* sync = taskSync())
            sync->startSync(true, false);
        refreshOthersList();
    } else {
        execCloseBox(this, QStringLiteral("修改任务"), QStringLiteral("任务修改失败：") + rsp.msg, 1);
        submitStopped();
        closeIfAsked();
    }
}

// Called after submitStopped, since a close with m_submitting still set would only be put off
// again. In mode 1 the close then goes on to the lock release.
void CreateNewTaskEx::closeIfAsked() {
    if (m_closeAsked) {
        // Cleared first, so that one request to close is carried out once.
        m_closeAsked = false;
        close();
    }
}

void CreateNewTaskEx::closeEvent(QCloseEvent* event) {
    // The answer of a running submit decides: a success closes without a lock release, a
    // failure shows its message and then closes as asked. Closing at once would lose it.
    if (m_submitting) {
        m_closeAsked = true;
        event->ignore();
        return;
    }
    // A window already closed accepts further closes without emitting winClosed again.
    if (m_closed) {
        event->accept();
        return;
    }
    // A modify window therefore closes in two passes: the first sends the release and is ignored,
    // the second comes from onLockReleased with m_needReleaseLock cleared and runs to the end. A
    // further close by the user in between finds m_releasing set and sends no second request.
    if (m_mode == 1 && m_needReleaseLock) {
        // The window stays until the server has the lock back, whatever it answers.
        if (!m_releasing)
            m_releasing =
                m_actReleaseLock.startAsync(m_taskId, m_lockKey, &CreateNewTaskEx::onLockReleased, this);
        event->ignore();
        return;
    }
    m_actNew.cancel();
    ComWidget::closeEvent(event);
    // Set before the signal, so a close made in answer to winClosed takes the short way out above.
    m_closed = true;
    emit winClosed();
}

void CreateNewTaskEx::onLockReleased(ActTaskReleaseLockRsp* rsp, void* userData) {
    auto* self = static_cast<CreateNewTaskEx*>(userData);
    if (!self || !rsp)
        return;
    // Cleared on failure too, so that a lock the server did not take back cannot keep the window
    // open. It has to happen before close, which would otherwise send the release again.
    self->m_needReleaseLock = false;
    self->m_releasing = false;
    if (rsp->isSucced) {
        self->close();
        if (SyncManager* sync = self->taskSync())
            sync->startSync(false, false);
    } else {
        execOkBoxForObject(self, QStringLiteral("申请修改"), QStringLiteral("编辑锁释放失败！"), 1);
        self->close();
    }
}

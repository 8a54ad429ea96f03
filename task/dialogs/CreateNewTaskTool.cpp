/*
 * Holds one TaskFinishTime, a priority, two people boxes and an attachment list while the user
 * edits, and copies them into a create or modify record on submit. The shortcuts, the time dialog
 * and setTaskTime write m_timing and then refresh the labels, which only mirror it. People
 * selectors, time dialog and upload window are separate windows that report back through signals;
 * a null QPointer means that selector or upload window is not open. On submit the typed names are
 * settled first, then the ids are read, and last the shared part is filled, which also closes the
 * upload window to take over its list.
 */
#include "task/dialogs/CreateNewTaskTool.h"

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/Im_UserListManager.h"
#include "task/dialogs/CycleRule.h"
#include "task/dialogs/Set_task_finish_time.h"
#include "task/dialogs/TaskClock.h"
#include "task/dialogs/TaskEndShortcuts.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/UserListEditBox.h"
#include "transfer/AttachWindow.h"
#include "ui/frame/MessageBoxes.h"
#include "ui_CreateNewTaskTool.h"

#include <QFileDialog>
#include <QMenu>

namespace {
// Both arrays are indexed by priority level and must stay the same length and order; the bound 4
// is repeated in priorityText, setPriority and the menu loop. A null icon entry means the level is
// shown without one.
const char* const kPriorityTexts[] = {"普通", "紧急", "重要", "重要且紧急"};
const char* const kPriorityIcons[] = {nullptr, ":/task/Emergency.png", ":/task/Emergency.png",
                                      ":/task/veryEmergency.png"};

// Without a hub the box is left as it is. The constructor calls this for the first fill, and
// slotUserListMgrInitFinish repeats it whenever the hub signals a finished load or reload.
void installUsers(UserListEditBox* box) {
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        box->setUserMap(hub->allUserItems());
}
} // namespace

// The function-local static makes one picker shared by all instances, so a picker set once stays
// in force until it is reset to an empty function.
CreateNewTaskTool::FilePicker& CreateNewTaskTool::filePicker() {
    static FilePicker picker;
    return picker;
}

// A level outside 0..3 gives a null string instead of reading past the array.
QString CreateNewTaskTool::priorityText(int level) {
    return level >= 0 && level < 4 ? QString::fromUtf8(kPriorityTexts[level]) : QString();
}

CreateNewTaskTool::CreateNewTaskTool(int mode, UserStoreSource& stores, AttachmentOpener* attachmentOpener,
                                     QWidget* parent)
    : QWidget(parent), m_ui(new Ui::CreateNewTaskTool), m_stores(stores),
      m_attachmentOpener(attachmentOpener) {
    m_ui->setupUi(this);

    // Both boxes are created without a parent; adding them to the form's layouts below hands them
    // to the widget tree, which then deletes them.
    m_managerBox = new UserListEditBox;
    m_managerBox->setMinimumWidth(232);
    m_managerBox->setFixedHeight(22);
    installUsers(m_managerBox);
    m_managerBox->setPlaceholder(QStringLiteral("添加负责人"));
    m_managerBox->setItemHeight(20);
    if (mode == 1)
        m_managerBox->setSingleUser(true);
    m_memberBox = new UserListEditBox;
    m_memberBox->setMinimumWidth(232);
    m_memberBox->setFixedHeight(22);
    installUsers(m_memberBox);
    m_memberBox->setPlaceholder(QStringLiteral("添加抄送人"));
    m_memberBox->setItemHeight(20);
    connect(m_managerBox, &UserListEditBox::availableMailAdd, this,
            &CreateNewTaskTool::sigAvailableMgrMailAdd);
    connect(m_managerBox, &UserListEditBox::availableMailDelete, this,
            &CreateNewTaskTool::sigAvailableMgrMailDel);
    // The boxes may have been filled before the user list was complete, so both hub signals lead
    // to the same refill.
    if (Im_UserListManager* hub = Im_UserListManager::instance()) {
        connect(hub, &Im_UserListManager::sigInitFinish, this, &CreateNewTaskTool::slotUserListMgrInitFinish);
        connect(hub, &Im_UserListManager::sigOrgReloadFinish, this,
                &CreateNewTaskTool::slotUserListMgrInitFinish);
    }
    m_ui->horizontalLayout_mgr->addWidget(m_managerBox);
    m_ui->horizontalLayout_mems->addWidget(m_memberBox);

    auto* menu = new QMenu(this);
    // Each action captures its level by value, so a click runs setPriority with the level the
    // entry was built for, not the loop's last value.
    for (int level = 0; level < 4; ++level) {
        QAction* a =
            kPriorityIcons[level]
                ? menu->addAction(QIcon(QString::fromLatin1(kPriorityIcons[level])), priorityText(level))
                : menu->addAction(priorityText(level));
        connect(a, &QAction::triggered, this, [this, level] { setPriority(level); });
    }
    m_ui->pushButton_Priority->setMenu(menu);

    // The period label stays hidden until showPeriod runs for the first time, from setTaskTime or
    // a confirmed repeat dialog.
    m_ui->PeriodLabel->hide();
    m_ui->forever_btn->hide();
    m_ui->pushButton_repeat->setVisible(mode != 1);
}

// The selectors are created without a parent, so Qt does not delete them along with this widget
// and they have to be released here. The QPointers turn null when their window is destroyed
// elsewhere, which keeps these calls from reaching a dead object.
CreateNewTaskTool::~CreateNewTaskTool() {
    if (m_uploadWindow)
        m_uploadWindow->deleteLater();
    if (m_managerSelector)
        m_managerSelector->deleteLater();
    if (m_memberSelector)
        m_memberSelector->deleteLater();
    delete m_ui;
}

// Searches the whole child tree by Qt object name; null when no push button has that name.
QPushButton* CreateNewTaskTool::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}
QString CreateNewTaskTool::endLabelText() const { return m_ui->EndTimeLabel->text(); }
QString CreateNewTaskTool::periodLabelText() const { return m_ui->PeriodLabel->text(); }
// Asks isHidden rather than isVisible: isVisible is also false while a parent window is not shown,
// whereas this reports only whether the label itself is hidden.
bool CreateNewTaskTool::isPeriodLabelVisible() const { return !m_ui->PeriodLabel->isHidden(); }

void CreateNewTaskTool::slotUserListMgrInitFinish() {
    for (UserListEditBox* box : {m_managerBox, m_memberBox})
        if (box)
            installUsers(box);
}

void CreateNewTaskTool::setPriority(int level) {
    if (level < 0 || level > 3)
        return;
    m_priority = level;
    m_ui->pushButton_Priority->setText(priorityText(level));
    m_ui->pushButton_Priority->setIcon(
        kPriorityIcons[level] ? QIcon(QString::fromLatin1(kPriorityIcons[level])) : QIcon());
}

void CreateNewTaskTool::setManagers(const QStringList& userIds) { m_managerBox->setUserIds(userIds); }
void CreateNewTaskTool::setMembers(const QStringList& userIds) { m_memberBox->setUserIds(userIds); }

// Builds a fresh TaskFinishTime and replaces the stored one whole, so nothing of an earlier task's
// timing is left over. A missing start, end, rule or reminder keeps the default of its fields.
void CreateNewTaskTool::setTaskTime(const QDateTime& start, const QDateTime& end,
                                    const QString& cronExpression, qint64 lifecycle, int remindTime,
                                    int remindRange) {
    TaskFinishTime t;
    t.hasStart = start.isValid();
    if (t.hasStart)
        t.startTime = start;
    t.hasEnd = !TaskFinishTime::isNoEnd(end);
    if (t.hasEnd)
        t.endTime = end;
    QString text;
    // The description doubles as the validity check: a rule that does not parse returns false, and
    // the task is then treated as having no cycle.
    if (!cronExpression.isEmpty() && describeCronExpression(cronExpression, text, lifecycle)) {
        t.hasCycle = true;
        t.cronExpression = cronExpression;
        t.cycleText = text;
        t.lifeCycle = lifecycle;
    }
    // A remind time of 0 stands for no reminder; the range is then ignored.
    if (remindTime != 0) {
        t.isNotice = true;
        t.noticeTime = remindTime;
        t.noticeRange = remindRange;
    }
    // Has to run before m_timing is replaced, because it compares the new end with the stored one;
    // afterwards the two would always match and a stale mark would stay.
    dropShortcutMarkUnlessEnd(t.hasEnd, t.endTime);
    m_timing = t;
    showEndTime();
    showPeriod();
}

void CreateNewTaskTool::dropShortcutMarkUnlessEnd(bool hasEnd, const QDateTime& end) {
    // Two missing ends count as equal whatever their endTime holds. With a stored end of Friday
    // 18:00, a new end of Friday 18:00 keeps the mark, while Friday 19:00 or no end clears all
    // four buttons.
    if (hasEnd == m_timing.hasEnd && (!hasEnd || end == m_timing.endTime))
        return;
    for (QPushButton* b : {m_ui->thisWeek_btn, m_ui->thisMonth_btn, m_ui->thisQuarter_btn, m_ui->forever_btn})
        b->setChecked(false);
}

void CreateNewTaskTool::showEndTime() {
    m_ui->EndTimeLabel->setText(m_timing.hasEnd ? m_timing.endTime.toString(QStringLiteral("yyyy-MM-dd h:mm"))
                                                : QString());
}

// Shows the label even when there is no cycle; its text is then empty.
void CreateNewTaskTool::showPeriod() {
    m_ui->PeriodLabel->show();
    m_ui->PeriodLabel->setText(m_timing.hasCycle ? m_timing.cycleText : QString());
}

// Allows one window per box: a second click brings the open selector forward, restoring it first
// if minimized. Otherwise a new one starts from the ids now in the box. The selector is passed by
// reference so that the new window is stored in the right member.
void CreateNewTaskTool::openSelector(QPointer<ES_EmployeeSelect>& selector, UserListEditBox* box,
                                     bool principals) {
    if (selector) {
        if (selector->windowState() & Qt::WindowMinimized)
            selector->showNormal();
        selector->raise();
        selector->activateWindow();
        return;
    }
    QStringList ids;
    box->getUserIds(ids);
    QList<ES_EmployeeDataStr> chosen;
    // Only the id is filled in; the other fields keep their defaults.
    for (const QString& id : ids) {
        ES_EmployeeDataStr e;
        e.id = id;
        chosen << e;
    }
    selector = new ES_EmployeeSelect(2, m_stores, nullptr);
    selector->setChosenEmployees(chosen);
    if (principals) {
        connect(selector, &ES_EmployeeSelect::sigChosenEmployees, this,
                &CreateNewTaskTool::slotGetMgrEmployees);
        connect(selector, &ES_EmployeeSelect::sigRelease, this, &CreateNewTaskTool::slotCloseAddManage);
    } else {
        connect(selector, &ES_EmployeeSelect::sigChosenEmployees, this,
                &CreateNewTaskTool::slotGetMemEmployees);
        connect(selector, &ES_EmployeeSelect::sigRelease, this, &CreateNewTaskTool::slotCloseAddCopy);
    }
    selector->show();
}

void CreateNewTaskTool::on_pushButton_selectMgrs_clicked() {
    openSelector(m_managerSelector, m_managerBox, true);
}
void CreateNewTaskTool::on_pushButton_selectMems_clicked() {
    openSelector(m_memberSelector, m_memberBox, false);
}

namespace {
QStringList idsOf(const QList<ES_EmployeeDataStr>& list) {
    QStringList ids;
    for (const ES_EmployeeDataStr& e : list)
        ids << e.id;
    return ids;
}

// Called from slots that the selector's own signals trigger, so the window must outlive the
// emission: deleteLater postpones its end to the event loop. Clearing the pointer at once lets the
// next click open a new selector instead of raising the one about to go.
void release(QPointer<ES_EmployeeSelect>& selector) {
    if (selector)
        selector->deleteLater();
    selector = nullptr;
}
} // namespace

void CreateNewTaskTool::slotGetMgrEmployees(QList<ES_EmployeeDataStr>& list) {
    m_managerBox->setUserIds(idsOf(list));
    release(m_managerSelector);
}

void CreateNewTaskTool::slotCloseAddManage() { release(m_managerSelector); }

void CreateNewTaskTool::slotGetMemEmployees(QList<ES_EmployeeDataStr>& list) {
    m_memberBox->setUserIds(idsOf(list));
    release(m_memberSelector);
}

void CreateNewTaskTool::slotCloseAddCopy() { release(m_memberSelector); }

// Clears all four marks before setting one, so at most one shortcut is marked. Start time and
// cycle are not touched.
void CreateNewTaskTool::takeShortcut(QPushButton* pressed, const QDateTime& end) {
    for (QPushButton* b : {m_ui->thisWeek_btn, m_ui->thisMonth_btn, m_ui->thisQuarter_btn, m_ui->forever_btn})
        b->setChecked(false);
    pressed->setChecked(true);
    m_timing.hasEnd = true;
    m_timing.endTime = end;
    showEndTime();
}

// The on_..._clicked slots have no connect call here; the setupUi code generated by uic links them
// by object name, so renaming a control in the form without its slot silently cuts the link.
void CreateNewTaskTool::on_thisWeek_btn_clicked() {
    takeShortcut(m_ui->thisWeek_btn, TaskEndShortcuts::thisFriday(TaskClock::now()));
}
void CreateNewTaskTool::on_thisMonth_btn_clicked() {
    takeShortcut(m_ui->thisMonth_btn, TaskEndShortcuts::monthEnd(TaskClock::now()));
}
void CreateNewTaskTool::on_thisQuarter_btn_clicked() {
    takeShortcut(m_ui->thisQuarter_btn, TaskEndShortcuts::quarterEnd(TaskClock::now()));
}
void CreateNewTaskTool::on_forever_btn_clicked() {
    takeShortcut(m_ui->forever_btn, TaskFinishTime::neverEnding());
}

// The dialog has no parent and deletes itself on close, so no pointer to it is kept. open()
// returns at once, which is why connecting after it still catches the confirmation.
void CreateNewTaskTool::openTimeDialog(bool repeat) {
    auto* dialog = new Set_task_finish_time(m_timing, 1, nullptr);
    dialog->setBackgroundRole(QPalette::Window);
    dialog->setAutoFillBackground(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setRepeatMode(repeat);
    dialog->open();
    connect(dialog, &Set_task_finish_time::sig_confirmDateTime, this,
            &CreateNewTaskTool::setTimeConfirmedHandle);
}

void CreateNewTaskTool::on_setEndTime_btn_clicked() { openTimeDialog(false); }
void CreateNewTaskTool::on_pushButton_repeat_clicked() { openTimeDialog(true); }

void CreateNewTaskTool::setTimeConfirmedHandle(TaskFinishTime t) {
    // sender() identifies the dialog and with it the mode. It is null when the slot is called as a
    // plain function, and then nothing changes.
    auto* dialog = qobject_cast<Set_task_finish_time*>(sender());
    if (!dialog)
        return;
    // Takes over only the half of the timing that the dialog's mode covers, start and end or the
    // cycle, so confirming an end does not overwrite a repeat rule set meanwhile, and the other
    // way round.
    if (!dialog->isRepeatMode()) {
        dropShortcutMarkUnlessEnd(t.hasEnd, t.endTime);
        m_timing.hasStart = t.hasStart;
        m_timing.startTime = t.startTime;
        m_timing.startText = t.startText;
        m_timing.hasEnd = t.hasEnd;
        m_timing.endTime = t.endTime;
        m_timing.endText = t.endText;
        showEndTime();
    } else {
        m_timing.hasCycle = t.hasCycle;
        m_timing.cronExpression = t.cronExpression;
        m_timing.cycleText = t.cycleText;
        m_timing.lifeCycle = t.lifeCycle;
        showPeriod();
    }
}

void CreateNewTaskTool::on_addAttach_Btn_clicked() {
    // With files already attached, or the list open, the button shows the list; the file dialog
    // comes up only for the first files.
    if (!m_attachments.isEmpty() || m_uploadWindow) {
        openUploadWidget(QStringList());
        return;
    }
    // "*": a filter of "*.*" hides the files without a dot in their name.
    const QStringList files =
        filePicker()
            ? filePicker()(this)
            : QFileDialog::getOpenFileNames(this, tr("打开文件"), getOpenFilePath(), tr("All Files (*)"));
    if (files.isEmpty())
        return;
    setOpenFilePath(files.first());
    openUploadWidget(files);
}

void CreateNewTaskTool::openUploadWidget(const QStringList& filePaths) {
    // Reuses the open window, or makes one from the current m_attachments. Files are added after
    // either path, so an empty path list just shows the window.
    if (m_uploadWindow) {
        if (m_uploadWindow->windowState() & Qt::WindowMinimized)
            m_uploadWindow->showNormal();
        m_uploadWindow->activateWindow();
        m_uploadWindow->raise();
    } else {
        m_uploadWindow =
            AttachWindow::make(QStringLiteral("createnewtask"), m_attachments, false, 0, m_attachmentOpener);
        if (!m_uploadWindow)
            return;
        connect(m_uploadWindow, &AttachWindow::closeWidget, this,
                &CreateNewTaskTool::handleCloseUploadWidget);
        m_uploadWindow->show();
    }
    if (!filePaths.isEmpty())
        m_uploadWindow->addLargeFiles(filePaths);
}

void CreateNewTaskTool::handleCloseUploadWidget() {
    if (!m_uploadWindow)
        return;
    // The list must be read before the window is released. Once the pointer is null, a second call
    // returns early and cannot replace the list again.
    m_attachments = m_uploadWindow->getAttachList();
    m_uploadWindow->deleteLater();
    m_uploadWindow = nullptr;
    showAttachmentCount();
}

void CreateNewTaskTool::setAttachments(const QList<AttachItemInfo>& list) {
    m_attachments = list;
    showAttachmentCount();
}

void CreateNewTaskTool::showAttachmentCount() {
    m_ui->addAttach_Btn->setText(m_attachments.isEmpty()
                                     ? QStringLiteral(" 添加附件")
                                     : QStringLiteral(" 共") + QString::number(m_attachments.size()) +
                                           QStringLiteral("个附件"));
}

void CreateNewTaskTool::setPrivateMode(bool on) {
    m_managerBox->setEnabled(!on);
    m_memberBox->setEnabled(!on);
    m_ui->pushButton_selectMgrs->setEnabled(!on);
    m_ui->pushButton_selectMems->setEnabled(!on);
    // Leaving private mode enables the controls again but keeps the user id added here.
    if (on)
        m_managerBox->addUserIds({getUserId()});
}

// Fills what both record types have in common. Without an end or a cycle the matching record
// fields are left as the caller passed them. A false return can leave the record partly filled.
template <class Record> bool CreateNewTaskTool::fillCommon(Record& out) {
    QStringList partners;
    m_memberBox->getUserIds(partners);
    out.partnerIds = partners;
    out.planStartDate = m_timing.hasStart ? m_timing.startTime : TaskClock::now();
    if (m_timing.hasEnd)
        out.planEndDate = m_timing.endTime;
    out.priority = m_priority;
    if (m_timing.hasCycle) {
        out.cronExpression = m_timing.cronExpression;
        out.lifecycle = m_timing.lifeCycle;
    }
    if (m_uploadWindow) {
        // It asks first while files still upload; staying open stops the submit.
        m_uploadWindow->close();
        // Closing may already have run handleCloseUploadWidget through closeWidget and nulled the
        // pointer, hence the second null test. If not, the call below takes the list over.
        if (m_uploadWindow && m_uploadWindow->isVisible())
            return false;
        handleCloseUploadWidget();
    }
    // Cleared first so that submitting again with the same record does not list an id twice.
    out.attachmentIds.clear();
    for (const AttachItemInfo& a : qAsConst(m_attachments))
        out.attachmentIds << a.id;
    return true;
}

// The people typed into the two boxes and not picked go with the task too, or the submit stops
// and says which text names nobody or several.
bool CreateNewTaskTool::settleTypedPeople() {
    const QString title = QStringLiteral("阔文任务管理软件");
    // Stops at the first box that fails, so the copy-to box is not settled while the principals
    // are still unclear.
    return m_managerBox->settleTypedNames(title) && m_memberBox->settleTypedNames(title);
}

bool CreateNewTaskTool::fillCreateData(TaskCreateRecord& out) {
    // Must come before getUserIds, so that names typed but not picked are among the ids read and
    // count toward the limit on cyclic tasks.
    if (!settleTypedPeople())
        return false;
    QStringList managers;
    m_managerBox->getUserIds(managers);
    out.managerIds = managers;
    if (m_timing.hasCycle && managers.size() > 1) {
        execOkBoxForObject(this, QStringLiteral("阔文任务管理软件"),
                           QStringLiteral("不能创建多个人的周期任务。"), 1);
        return false;
    }
    return fillCommon(out);
}

// Has no check for several principals with a cycle; in mode 1 the box itself is set to a single
// user.
bool CreateNewTaskTool::fillModifyData(TaskModifyRecord& out) {
    if (!settleTypedPeople())
        return false;
    QStringList managers;
    m_managerBox->getUserIds(managers);
    out.managerIds = managers;
    return fillCommon(out);
}

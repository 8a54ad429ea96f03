#include "task/dialogs/SimplifyCreateNewTaskWid.h"

#include "app/CommonUtils.h"
#include "task/dialogs/PrioritySelectWid.h"
#include "task/dialogs/StaffSelectWid.h"
#include "task/dialogs/TaskClock.h"
#include "task/dialogs/TimeSelectWid.h"
#include "ui/frame/MessageBoxes.h"
#include "ui_SimplifyCreateNewTaskWid.h"

SimplifyCreateNewTaskWid::SimplifyCreateNewTaskWid(const QModelIndex& index, const SimpCNTInteractStru& data,
                                                   UserStoreSource& stores, QWidget* parent)
    : ComWidget(parent), m_ui(new Ui::SimplifyCreateNewTaskWid), m_index(index), m_data(data) {
    m_ui->setupUi(centralWidget());
    QMetaObject::connectSlotsByName(this);
    setTitleButtonVisible(0, false);
    setTitleButtonVisible(1, false);
    setTitleButtonVisible(2, false);
    setTitleButtonVisible(3, true);
    setWinTitle(tr("填写详细说明"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    setFixedSize(clampToScreen(300, 320));
    m_ui->scntw_theme_lineEdit->setText(data.theme);
    m_ui->scntw_details_textEdit->setPlainText(data.details);
    m_staff = new StaffSelectWid(stores, this);
    m_staff->setStaff(data.staff);
    m_ui->scntw_principalselect_layout->addWidget(m_staff);
    m_time = new TimeSelectWid(data.finishTime, this);
    m_ui->scntw_cuttimeselect_layout->addWidget(m_time);
    m_priority = new PrioritySelectWid(data.level, this);
    m_ui->scntw_priorityselect_layout->addWidget(m_priority);
}

SimplifyCreateNewTaskWid::~SimplifyCreateNewTaskWid() {
    m_staff->deleteLater();
    m_time->deleteLater();
    m_priority->deleteLater();
    delete m_ui;
}

QString SimplifyCreateNewTaskWid::getTheme() const { return m_ui->scntw_theme_lineEdit->text(); }
void SimplifyCreateNewTaskWid::setTheme(const QString& theme) { m_ui->scntw_theme_lineEdit->setText(theme); }
QString SimplifyCreateNewTaskWid::getDetails() const { return m_ui->scntw_details_textEdit->toPlainText(); }
void SimplifyCreateNewTaskWid::setDetails(const QString& details) {
    m_ui->scntw_details_textEdit->setPlainText(details);
}
StaffSelectStru SimplifyCreateNewTaskWid::getStaff() const { return m_staff->getStaff(); }
void SimplifyCreateNewTaskWid::setStaff(const StaffSelectStru& staff) { m_staff->setStaff(staff); }
TaskFinishTime SimplifyCreateNewTaskWid::getFinishTime() const { return m_time->getFinishTime(); }
int SimplifyCreateNewTaskWid::getLevel() const { return m_priority->getLevel(); }

void SimplifyCreateNewTaskWid::on_scntw_submit_pb_clicked() {
    if (!m_staff->settleTypedPeople(QStringLiteral("创建任务")))
        return;
    m_data.theme = getTheme();
    m_data.details = getDetails();
    m_data.staff = getStaff();
    m_data.finishTime = getFinishTime();
    m_data.level = getLevel();
    if (m_data.theme.isEmpty()) {
        execOkBoxForObject(this, QStringLiteral("创建任务"), QStringLiteral("主题不能为空！"), 1);
        return;
    }
    if (m_data.staff.managerId.isEmpty()) {
        execCloseBox(this, QStringLiteral("创建任务"), QStringLiteral("负责人不能为空！"), 1);
        return;
    }
    if (!m_data.finishTime.hasEnd || !m_data.finishTime.endTime.isValid()) {
        execOkBoxForObject(
            this, QStringLiteral("创建任务"),
            QStringLiteral("您尚未填写计划完成时间。 企业执行力依赖于严格的质量控制、时间管理，"
                           "计划完成时间对任务的达成至关重要！"),
            1);
        return;
    }
    if (!(TaskClock::now() < m_data.finishTime.endTime) &&
        askYesNoBox(this, QStringLiteral("提示"), QStringLiteral("截止时间已经过期了哦！是否提交？"),
                    QStringLiteral("确定"), QStringLiteral("取消"), 3))
        return;
    emit sigSubmit(m_index, m_data);
}

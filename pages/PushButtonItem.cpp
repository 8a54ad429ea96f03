/*
 * Shows one module of the collapsed column as an icon and turns mouse events into signals. Name
 * and icon come from one table keyed by the module type, apart from CheckNewTask, which both
 * lookups answer before they search it. A press sets a flag, and the release decides whether it
 * was a click.
 */
#include "pages/PushButtonItem.h"

#include <QIcon>
#include <QMouseEvent>

namespace {
struct ButtonRow {
    CheckType type;
    const char* name;
    const char* icon; // file name under :/public/, "H" before ".png" when highlighted
};
// A type without a row here gets an empty name and an empty icon path, so its button shows no
// picture.
const ButtonRow kRows[] = {
    {CheckTask, "任务", "opw_task"},
    {CheckDocuCenter, "文档中心", "opw_docuCenter"},
    {CheckWorkAttendance, "人事行政", "opw_workAttendance"},
    {CheckSystemManage, "系统管理", "opw_systemManage"},
    {CheckWorkSummary, "工作总结", "opw_workSummary"},
    {CheckPostBar, "同事圈", "opw_postBar"},
    {CheckExaminationManage, "考核管理", "opw_objManage"},
    {CheckEmailBox, "简邮 [Beta]", "opw_emailBox"},
    {CheckProject, "项目", "opw_project"},
    {CheckReimburse, "财务审批", "opw_reimburse"},
    {CheckCRM, "CRM [Beta]", "opw_crm"},
    {CheckContacts, "联系人", "opw_latestContacts"},
};
} // namespace

QString PushButtonItem::nameOf(CheckType type) {
    if (type == CheckNewTask)
        return QStringLiteral("新建任务");
    for (const ButtonRow& r : kRows)
        if (r.type == type)
            return QString::fromUtf8(r.name);
    return QString();
}

// iconOf(CheckTask, true) gives ":/public/opw_taskH.png", and with false ":/public/opw_task.png".
// CheckNewTask has a single picture, so highlighting does not change it.
QString PushButtonItem::iconOf(CheckType type, bool highlighted) {
    if (type == CheckNewTask)
        return QStringLiteral(":/task/addMgrs.png");
    for (const ButtonRow& r : kRows)
        if (r.type == type)
            return QStringLiteral(":/public/%1%2.png")
                .arg(QLatin1String(r.icon), highlighted ? QStringLiteral("H") : QString());
    return QString();
}

PushButtonItem::PushButtonItem(CheckType type, QWidget* parent)
    : QLabel(parent), m_type(type), m_name(nameOf(type)) {
    setAlignment(Qt::AlignCenter);
    setFixedHeight(26);
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("line"));
    // Its colour comes from the column's sheet.
    m_line->hide();
    setItemStyle(1);
}

void PushButtonItem::setItemStyle(int state) {
    if (state != 0 && state != 1)
        return;
    m_state = state;
    setPixmap(QIcon(iconOf(m_type, state == 0)).pixmap(18, 18, QIcon::Normal, QIcon::Off));
}

void PushButtonItem::mousePressEvent(QMouseEvent* event) {
    // The column sees the same press through its event filter and arms its drag from it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click needs a left press and a left release inside the button; letting go outside sends
// nothing. The base handler still runs after the signal, so a slot must not delete the item
// directly.
void PushButtonItem::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    if (click)
        emit sigClicked(m_type);
    QLabel::mouseReleaseEvent(event);
}

void PushButtonItem::enterEvent(QEvent* event) {
    emit sigTooltipShow();
    QLabel::enterEvent(event);
}

void PushButtonItem::leaveEvent(QEvent* event) {
    emit sigLeave();
    QLabel::leaveEvent(event);
}

void PushButtonItem::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    m_line->setFixedWidth(qMax(0, width() - 6));
    m_line->move(3, height() - 1);
}

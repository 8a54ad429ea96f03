/*
 * Shows a task's status and progress as an SVG badge. Each setter stores its value in the
 * TaskStatusInfo first and then reloads the picture named by iconPath(), so the order matters.
 */
#include "diagram/TaskStatusItem.h"

#include <QGraphicsSceneMouseEvent>

TaskStatusItem::TaskStatusItem(SpearItem* spear, TaskStatus status, int progress)
    : SvgItem(nullptr), m_spear(spear), m_info(std::make_unique<TaskStatusInfo>(status, progress)) {
    setSvgFile(m_info->iconPath());
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

TaskStatusItem::~TaskStatusItem() = default;

// 0 is also the value of TaskStatusUnknown.
int TaskStatusItem::status() const { return m_info ? m_info->status() : 0; }
int TaskStatusItem::progress() const { return m_info ? m_info->progress() : 0; }
// The badge keeps ownership; a change made through this pointer reaches the picture at the next
// updateStatusIcon().
TaskStatusInfo* TaskStatusItem::statusInfo() const { return m_info.get(); }

void TaskStatusItem::setStatus(TaskStatus status) {
    m_info->setStatus(status);
    updateStatusIcon();
}

void TaskStatusItem::setProgress(int progress) {
    m_info->setProgress(progress);
    updateStatusIcon();
}

void TaskStatusItem::updateStatusIcon() {
    setSvgFile(m_info->iconPath());
    update();
}

// Adds no entries to the menu.
void TaskStatusItem::createPopMenu(QMenu*, QSignalMapper*) {}

void TaskStatusItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // The press belongs to the spear beneath: it selects and drags it.
    if (boundingRect().contains(event->pos()))
        event->ignore();
}

#pragma once
// The status badge of a spear: the picture of its node's task status and progress.
#include <memory>

#include "diagram/SvgItem.h"
#include "diagram/TaskStatusInfo.h"

class QMenu;
class QSignalMapper;
class SpearItem;

class QQUORCORE_EXPORT TaskStatusItem : public SvgItem {
    Q_OBJECT
public:
    TaskStatusItem(SpearItem* spear, TaskStatus status, int progress);
    ~TaskStatusItem() override;

    int status() const;
    int progress() const;
    void setStatus(TaskStatus status);
    void setProgress(int progress);
    void updateStatusIcon();
    TaskStatusInfo* statusInfo() const;
    void createPopMenu(QMenu* menu, QSignalMapper* mapper);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    SpearItem* m_spear = nullptr;
    std::unique_ptr<TaskStatusInfo> m_info;
};

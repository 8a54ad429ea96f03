#pragma once
// The operate panel's needs, met by the subsystems above it: the mail controller's box commands
// and the task pages' subordinate list.

#include "pages/PanelOps.h"

class WorkplacePanelOps : public PanelOps {
public:
    void mailCommand(int command) override;
    QWidget*
    makeSubordinatePopup(QWidget* parent,
                         std::function<void(const QString& name, const QString& uid)> chosen) override;
};

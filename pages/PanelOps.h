#pragma once
// What the operate panel needs of subsystems above it: the mail controller's box commands and
// the subordinate selector of the task pages. The program's owner implements it and gives it to
// the panel; a panel without it logs each such step and does nothing.

#include <QString>

#include <functional>

class QWidget;

class PanelOps {
public:
    virtual ~PanelOps() = default;
    // Mail box commands: 1 mark all read, 2 clear the inbox, 3 sent, 4 drafts, 5 rubbish,
    // 6 deleted.
    virtual void mailCommand(int command) = 0;
    // A popup (parent `parent`) that calls `chosen(name, uid)` when the user picks a subordinate;
    // null when there is none to show.
    virtual QWidget*
    makeSubordinatePopup(QWidget* parent,
                         std::function<void(const QString& name, const QString& uid)> chosen) = 0;
};

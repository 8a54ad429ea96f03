#pragma once
// Services of subsystems not built here that the operate panel and its menus call: the mail
// controller's box commands and the subordinate selector of the task pages. Each owner installs
// its function at start-up; an empty hook makes the step a logged no-op.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct PanelHooks {
    // Mail box commands: 1 mark all read, 2 clear the inbox, 3 sent, 4 drafts, 5 rubbish,
    // 6 deleted.
    std::function<void(int command)> mailCommand;
    // The subordinate selector: a popup (parent `parent`) that calls `chosen(name, uid)` when the
    // user picks someone. Empty: no popup.
    std::function<QWidget*(QWidget* parent, std::function<void(const QString& name, const QString& uid)> chosen)>
        makeSubordinatePopup;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static PanelHooks& instance();
};

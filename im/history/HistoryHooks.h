#pragma once
// What the history window uses of subsystems built elsewhere: the recent conversations of the
// contacts hub and the deletion of a conversation's records (server first, then the store) by
// the standalone windows' manager, which confirms and later reports success through
// Message_manager::slotDelRecordSuccessUpdate. While a hook is empty the list stays empty and
// deletion is logged and skipped. The export dialog defaults to the real one.

#include "app/CommonTypes.h"
#include "app/ContactsHooks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct HistoryHooks {
    // In the order of the recent-conversation list.
    std::function<QList<DirectoryItem>()> latelyUsers;
    // Joined groups and groups the user has left.
    std::function<QList<DirectoryItem>()> latelyGroups;
    std::function<void(const QString& chatObjId, UserChatWidgetType type)> deleteAllChatRecords;
    // Empty when the dialog was not accepted.
    std::function<QString(QWidget* parent, const QString& initialPath)> exportFileName;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static HistoryHooks& instance();
    void restorePrompts();
};

#pragma once
// Reacts to application-wide events that concern several subsystems; today only the removal of
// a conversation from the recent-chat list, carried out through the operations it is given
// (none: nothing is removed).

#include "app/CommonTypes.h"

#include <QObject>
#include <QString>

class ConversationCloseOps;

class EventHandlingManager : public QObject {
    Q_OBJECT
public:
    // `ops` outlives the manager.
    explicit EventHandlingManager(ConversationCloseOps* ops, QObject* parent = nullptr);
    ~EventHandlingManager() override;
    static EventHandlingManager* instance();

public slots:
    void slotDeleteLatestTreeItem(QString id, UserChatWidgetType winType);

private:
    ConversationCloseOps* m_ops = nullptr;
};

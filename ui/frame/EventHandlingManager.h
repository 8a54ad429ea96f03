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
    // `ops` outlives the manager, or is taken back with setOps(nullptr) first.
    explicit EventHandlingManager(ConversationCloseOps* ops = nullptr, QObject* parent = nullptr);
    ~EventHandlingManager() override;
    static EventHandlingManager* instance();
    // The manager is made at sign-in, before the owner of the operations exists.
    void setOps(ConversationCloseOps* ops) { m_ops = ops; }

public slots:
    void slotDeleteLatestTreeItem(QString id, UserChatWidgetType winType);

private:
    ConversationCloseOps* m_ops = nullptr;
};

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
    // `ops` outlives the manager. It hears the signal hub of the moment, made before it.
    explicit EventHandlingManager(ConversationCloseOps* ops = nullptr, QObject* parent = nullptr);
    ~EventHandlingManager() override;
    static EventHandlingManager* instance();

public slots:
    void slotDeleteLatestTreeItem(QString id, UserChatWidgetType winType);

private:
    ConversationCloseOps* const m_ops;
};

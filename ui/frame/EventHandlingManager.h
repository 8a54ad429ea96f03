#pragma once
// Reacts to application-wide events that concern several subsystems; today only the removal of
// a conversation from the recent-chat list.

#include "app/CommonTypes.h"

#include <QObject>
#include <QString>

class EventHandlingManager : public QObject {
    Q_OBJECT
public:
    explicit EventHandlingManager(QObject* parent = nullptr);
    ~EventHandlingManager() override;
    static EventHandlingManager* instance();

public slots:
    void slotDeleteLatestTreeItem(QString id, UserChatWidgetType winType);
};

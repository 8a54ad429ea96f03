#pragma once
// Reacts to application-wide events that concern several subsystems; today only the removal of
// a conversation from the recent-chat list.

#include <QObject>
#include <QString>

class EventHandlingManager : public QObject {
    Q_OBJECT
public:
    explicit EventHandlingManager(QObject* parent = nullptr);
    ~EventHandlingManager() override;
    static EventHandlingManager* instance();

public slots:
    // type: the conversation type code (10001 one-to-one, 20001 group, ...).
    void slotDeleteLatestTreeItem(QString id, int winType);
};

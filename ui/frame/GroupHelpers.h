#pragma once
// One-shot helpers that dissolve a chat group or leave one through the messaging action they are
// given (a GroupOpMaker's) and report the outcome. The creator connects to sig_release right after
// construction and destroys the helper in its handler.

#include "app/CommonTypes.h"

#include <QObject>
#include <QString>

struct GroupOpResult {
    QString msg;
    bool isSucced = false;
};

// The messaging action behind a helper: sends the request for the group and calls the completion
// once, with the answer and the user pointer, when the matching answer arrives.
class GroupOpAction {
public:
    using Completion = void (*)(const GroupOpResult& result, void* user);
    virtual ~GroupOpAction();
    virtual void startAsync(const QString& groupId, Completion completion, void* user) = 0;
};

class DeleteGroup : public QObject {
    Q_OBJECT
public:
    // Takes the action; without one the helper says it failed.
    DeleteGroup(const QString& groupId, GroupOpAction* action);
    ~DeleteGroup() override;
    QString grpId() const { return m_groupId; }

    static void onCompleted(const GroupOpResult& result, void* user);

signals:
    void sig_release(QString GrpId, bool success);

private:
    QString m_groupId;
    GroupOpAction* m_action = nullptr;
};

// The type (the group's or that of the chat window asking) is handed back unchanged.
class ExitGroup : public QObject {
    Q_OBJECT
public:
    // Takes the action; without one the helper says it failed.
    ExitGroup(const QString& groupId, UserChatWidgetType type, GroupOpAction* action);
    ~ExitGroup() override;
    QString grpId() const { return m_groupId; }
    UserChatWidgetType type() const { return m_type; }

    static void onCompleted(const GroupOpResult& result, void* user);

signals:
    void sig_release(QString GrpId, UserChatWidgetType type, bool success);

private:
    QString m_groupId;
    UserChatWidgetType m_type;
    GroupOpAction* m_action = nullptr;
};

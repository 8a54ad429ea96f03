#pragma once
// Closing a recent conversation for tests: each step is recorded by name ("close", "delete",
// "remove"); the close answers `closeAnswer` for the conversation `keptId` and 1 for others.
#include "ui/frame/ConversationCloseOps.h"

#include <QStringList>

class FakeConversationCloseOps : public ConversationCloseOps {
public:
    int closeChatItem(const QString& id, UserChatWidgetType type) override {
        steps << QStringLiteral("close");
        return (id == keptId && type == keptType) ? closeAnswer : 1;
    }
    bool deleteChatContact(const QString&, UserChatWidgetType) override {
        steps << QStringLiteral("delete");
        return deleteSucceeds;
    }
    void removeLatelyNode(const QString&, UserChatWidgetType) override { steps << QStringLiteral("remove"); }

    QStringList steps;
    QString keptId;
    UserChatWidgetType keptType = USER_CHAT_WIDGET;
    int closeAnswer = 1;
    bool deleteSucceeds = true;
};

#pragma once
// What the chat manager asks of the one chat window about its open conversations: which are open,
// which is in view, opening, selecting and closing them, and bringing the window forward.

#include <QString>

class ChatCarrierTabs {
public:
    virtual ~ChatCarrierTabs() = default;

    virtual bool hasChat(int chatType, const QString& chatId) const = 0;
    // wasOpen tells whether the conversation had a tab; it becomes current unless keep-current.
    virtual void findOrAddChat(int chatType, const QString& chatId, bool& wasOpen) = 0;
    // Used only on a window just created: adds without checking, first tab becomes current.
    virtual void addAndSelectChat(int chatType, const QString& chatId) = 0;
    virtual bool keepCurrentChat() const = 0;
    virtual void setKeepCurrentChat(bool keep) = 0;
    // False, leaving the values as they were, when there is no current conversation.
    virtual bool currentChatObj(int& chatType, QString& chatId) const = 0;
    virtual bool isChatPageShown() const = 0;
    virtual void showChat(int chatType, const QString& chatId) = 0;
    virtual void selectChat(int chatType, const QString& chatId) = 0;
    virtual void bringToFront() = 0;
    virtual void closeItem(int chatType, const QString& chatId) = 0;
    // 2 when a one-to-one chat with running transfers was not closed.
    virtual int closeChat(const QString& chatId, int chatType) = 0;
};

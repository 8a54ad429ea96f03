#pragma once
// What the chat manager tells the one chat window when something its conversations show changed
// elsewhere: presences, head pictures and profiles, the own state, a group's details, and a
// screenshot taken by the hotkey.

#include <QString>

class ChatCarrierUpdates {
public:
    virtual ~ChatCarrierUpdates() = default;

    virtual void applyUserStatus(const QString& userId, int state, int deviceType) = 0;
    virtual void applyUserHeadImage(const QString& imagePath, const QString& userId) = 0;
    virtual void applyUserInfoUpdate(const QString& id) = 0;
    virtual void refreshOwnState() = 0;
    virtual void refreshGroupChatsOnOwnState(int state) = 0;
    virtual void refreshChatAfterGroupCheck(int chatType, const QString& chatId) = 0;
    virtual void updateTabItemInfo(int chatType, const QString& chatId) = 0;
    virtual void insertShotIntoCurrentChat() = 0;
};

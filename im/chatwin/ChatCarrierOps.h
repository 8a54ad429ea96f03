#pragma once
// What the chat manager asks of the one chat window. The window implements this next to its
// QWidget base; the manager never sees the window's class, so it can be tested with a recording
// fake.

#include "app/CommonTypes.h"
#include "app/MsgRecords.h"

#include <QString>

class ChatCarrierNotifier;
class QObject;
class QWidget;
class TransferWindowNotifier;

class ChatCarrierOps {
public:
    virtual ~ChatCarrierOps() = default;

    virtual QObject* carrierObject() = 0;
    virtual QWidget* carrierWidget() = 0;
    // Tells when the window has closed.
    virtual ChatCarrierNotifier* carrierNotifier() = 0;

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

    virtual void showRecvMsg(const MsgInformation& msg) = 0;
    virtual void showSysTip(const MsgInformation& msg) = 0;
    virtual void showSysNotice(const MsgInformation& msg) = 0;
    virtual void showCenterNotice(const MsgInformation& msg) = 0;
    virtual void applySendAck(const MsgInformation& msg) = 0;
    virtual void refreshSentMsg(const MsgInformation& msg) = 0;
    virtual void refreshUnreadNum(int chatType, const QString& chatId, const QString& text) = 0;
    virtual void refreshChatAfterGroupCheck(int chatType, const QString& chatId) = 0;
    virtual void updateTabItemInfo(int chatType, const QString& chatId) = 0;

    virtual void applyUserStatus(const QString& userId, int state, int deviceType) = 0;
    virtual void applyUserHeadImage(const QString& imagePath, const QString& userId) = 0;
    virtual void applyUserInfoUpdate(const QString& id) = 0;
    virtual void refreshOwnState() = 0;
    virtual void refreshGroupChatsOnOwnState(int state) = 0;
    virtual void insertShotIntoCurrentChat() = 0;
    // The conversation's history was deleted elsewhere: its open page drops its records.
    virtual void clearChatRecord(const QString& chatId) = 0;

    // The file-transfer panel whose vertical layout holds the chat's transfer list.
    virtual QWidget* fileTransferContainer() = 0;
    // What the window tells the transfer list: the conversation in view, a cancel of its peer's.
    virtual TransferWindowNotifier* transferNotifier() = 0;
    virtual void toggleFileTransferPanel(bool show) = 0;
    virtual void setFileTransferPanelVisible(bool visible) = 0;
};

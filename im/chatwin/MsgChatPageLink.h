#pragma once
// The chat window's link to a conversation page of the page library: forwards the window's
// calls and relays the page's signals in the window's terms.

#include "im/chatwin/ChatPageLink.h"

class MsgChatBaseControl;

class MsgChatPageLink : public ChatPageLink {
    Q_OBJECT
public:
    explicit MsgChatPageLink(MsgChatBaseControl* page);
    ~MsgChatPageLink() override;

    MsgChatBaseControl* chatPage() const { return m_chatPage; }

    int chatType() const override;
    QString chatObjId() const override;
    bool isContentLoaded() const override;
    void setFocusReset() override;
    void queueRecord(const MsgInformation& msg) override;
    void showChatRecord(const MsgInformation& msg) override;
    void showCenterNotice(const MsgInformation& msg) override;
    void showSendFailed(const MsgInformation& msg) override;
    void showSendAck(const MsgInformation& msg) override;
    void showSysTip(const MsgInformation& msg) override;
    void showSysNotice(const MsgInformation& msg) override;
    void refreshUnreadNum(const QString& text) override;
    void changeUserStatus(int state, int device, const QString& uid) override;
    void currentUserOffline() override;
    void changeUserHeadImage(const QString& path, const QString& uid) override;
    void setHeadSignText(const QString& text) override;
    void setHeadChatName(const QString& name) override;
    void updateMemberInfo(const MsgChatUserInfo& user) override;
    void updateGroupInfo(const MsgGroupChatInfo& info) override;
    void pasteScreenshot() override;
    void insertEmoticon(const QString& iconPath) override;
    void setSendKeyMode(int mode) override;
    void clearChatRecord() override;
    QPoint toolBarPos() const override;

private:
    MsgChatBaseControl* m_chatPage;
};

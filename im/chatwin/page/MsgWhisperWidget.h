#pragma once
// The page of a conversation with one colleague: presence tips, files and folders, the shake,
// the state after the peer left the company, and the customer-service variant.

#include "im/chatwin/page/MsgChatBaseControl.h"

class ChatServicePanel;
class QPushButton;
class QVBoxLayout;

class MsgWhisperWidget : public MsgChatBaseControl {
    Q_OBJECT
public:
    MsgWhisperWidget(const MsgChatUserInfo& info, ChatPageHead* head, ChatPageOps& ops,
                     const ChatViewContext& context, QWidget* parent = nullptr);
    ~MsgWhisperWidget() override;

    void changeUserStatus(int userState, int devType, QString userId) override;
    void setUserHeadImage(QString headImage, QString userId) override;
    void currentUserOffline() override;
    void changeUserHeadImage(QString headImage, QString userId) override;

    void updatePeerStateTip(int peerState);
    QPushButton* lockMark() const { return m_privateLock; }
    ChatServicePanel* customerServicePanel() const { return m_servicePanel; }

public slots:
    void handleSendFiles(QString path);
    void handleSendFileBtnClicked();
    void handleSendFolderBtnClicked();
    void handleSendFloder(QString path);
    void handleShakeBtnClicked();
    void handleUserLeave(QString uid);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 m_lastShakeMs = -1;
    QPushButton* m_privateLock = nullptr;
    ChatServicePanel* m_servicePanel = nullptr;
};

#pragma once
// Who has and who has not read one group message: two sections of round heads, filled from the
// server's answer and the contacts hub's names. One window serves every query; it shows itself
// once an answer has been drawn.

#include "app/CommonTypes.h"
#include "im/actions/ImActionRecords.h"
#include "im/chatwin/UserHead.h"
#include "ui/frame/ComWinWidget.h"

#include "ui/frame/GroupReadListWindow.h"
#include <QList>
#include <QStringList>

class ActIMGetUnreadUser;
class FlowLayout;
class QLabel;
class QWidget;

class ShowGroupMsgUnReadUserList : public ComWidget, public GroupReadListWindow {
    Q_OBJECT
public:
    explicit ShowGroupMsgUnReadUserList(QWidget* parent = nullptr);
    ~ShowGroupMsgUnReadUserList() override;

    bool queryUnreadUsers(const QString& msgId, const QString& chatObjId, UserChatWidgetType type);
    // It shows itself once the lists are in.
    void showReaders(const QString& msgId, const QString& chatObjId, int chatType) override;
    // Activated and raised; not shown before its lists are in.
    void raiseWindow() override;

    QString msgId() const { return m_msgId; }
    QString chatObjId() const { return m_chatObjId; }
    int chatType() const { return m_chatType; }
    QLabel* unreadLabel() const { return m_unreadLabel; }
    QLabel* readLabel() const { return m_readLabel; }
    QWidget* unreadArea() const { return m_unreadArea; }
    QWidget* readArea() const { return m_readArea; }
    const QList<UserHeadInfo>& unreadUsers() const { return m_unreadUsers; }
    const QList<UserHeadInfo>& readUsers() const { return m_readUsers; }
    FlowLayout* unreadLayout() const { return m_unreadLayout; }
    FlowLayout* readLayout() const { return m_readLayout; }

public slots:
    void slotActIMGetUnreadUserHandle(ActIMGetUnreadUserRsp rsp);
    void userListMgrInitFin(QStringList unreadUsers, QStringList readedUsers);

private:
    QString m_msgId;
    QString m_chatObjId;
    UserChatWidgetType m_chatType = GROUP_CHAT_WIDGET;
    QList<UserHeadInfo> m_unreadUsers;
    QList<UserHeadInfo> m_readUsers;
    QList<UserHead*> m_userHeads;
    ActIMGetUnreadUser* m_getUnreadUser = nullptr;
    FlowLayout* m_unreadLayout = nullptr;
    FlowLayout* m_readLayout = nullptr;
    QLabel* m_unreadLabel = nullptr;
    QLabel* m_readLabel = nullptr;
    QWidget* m_unreadArea = nullptr;
    QWidget* m_readArea = nullptr;
};

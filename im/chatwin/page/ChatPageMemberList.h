#pragma once
// What the group page asks of its member list. The list widget of the chat window derives from
// it and is made through ChatPageOps::createMemberList.

#include "im/chatwin/page/ChatPageRecords.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class ChatPageMemberList : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual QStringList memberIds() const = 0;
    virtual void setMembersHidden(bool hidden) = 0;
    virtual void setMemberOnlineState(int state, int deviceType, const QString& userId) = 0;
    virtual void setMemberHeadImage(const QString& headImage, const QString& userId) = 0;
    virtual void setAllMembersOffline() = 0;
    virtual void reloadMembers(const MsgGroupChatInfo& info) = 0;
    virtual void updateMemberInfo(const MsgChatUserInfo& user) = 0;

signals:
    void sigMemlistItemDoubleClicked(QString uid);
    // The members chosen in the selector, id to name.
    void sigGroupModifyMember(QMap<QString, QString> membersMap);
    void sigExitGroup();
    void sigDelGroup();
};

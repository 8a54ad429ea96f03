#pragma once
// What the group page asks of its member list. The list widget of the chat window implements
// it and is made through ChatPageOps::createMemberList.
//
// The object returned by memberObject() has the signals
//   sigMemlistItemDoubleClicked(QString uid)
//   sigGroupModifyMember(QMap<QString,QString> membersMap)
//   sigExitGroup()
//   sigDelGroup()

#include "im/chatwin/page/ChatPageRecords.h"

#include <QStringList>

class QObject;
class QWidget;

class ChatPageMemberList {
public:
    virtual ~ChatPageMemberList() = default;
    virtual QWidget* memberWidget() = 0;
    virtual QObject* memberObject() = 0;
    virtual QStringList memberIds() const = 0;
    virtual void setMembersHidden(bool hidden) = 0;
    virtual void setMemberOnlineState(int state, int deviceType, const QString& userId) = 0;
    virtual void setMemberHeadImage(const QString& headImage, const QString& userId) = 0;
    virtual void setAllMembersOffline() = 0;
    virtual void reloadMembers(const MsgGroupChatInfo& info) = 0;
    virtual void updateMemberInfo(const MsgChatUserInfo& user) = 0;
};

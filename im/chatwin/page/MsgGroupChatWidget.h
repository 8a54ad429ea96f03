#pragma once
// The page of a chat group or department: the member list beside the transcript, files through
// the server, leaving and dissolving, member editing, and the exited look of a conversation the
// user no longer belongs to. Department pages follow the organisation.

#include "im/chatwin/page/MsgChatBaseControl.h"

#include <QMap>

class ActGroupDetailMem;
class DeleteGroup;
class ExitGroup;
class GroupManager;
struct ActGroupDetailMemRsp;

class MsgGroupChatWidget : public MsgChatBaseControl {
    Q_OBJECT
public:
    MsgGroupChatWidget(const MsgGroupChatInfo& info, ChatPageHead* head, ChatPageOps& ops,
                       const ChatViewContext& context, QWidget* parent = nullptr);
    ~MsgGroupChatWidget() override;

    void changeUserStatus(int userState, int devType, QString userId) override;
    void setUserHeadImage(QString headImage, QString userId) override;
    void currentUserOffline() override;
    void changeUserHeadImage(QString headImage, QString userId) override;
    void updateGroupInfo(MsgGroupChatInfo info) override;
    void setGroupMemberState(MsgGroupChatInfo info, bool isMember) override;
    void updateMemberInfo(MsgChatUserInfo user) override;

    bool isExitedLook() const { return m_exited; }
    bool isDetailRequestRunning() const { return m_detailRequest != nullptr; }
    GroupManager* groupManager() const { return m_groupManager; }
    static void groupDetailForModifyCallback(const ActGroupDetailMemRsp* rsp, void* userData);
    void onGroupDetailForModify(const ActGroupDetailMemRsp& rsp);

public slots:
    void slotSendFileBtnClicked();
    void slotSendFile(QString filepath);
    void slotGroupModifyMember(QMap<QString, QString> membersMap);
    void on_groupOperateFinished(bool isSucceed, QString grpId) override;
    void slotExitGroup();
    void on_exitGroupRelease(QString grpid, UserChatWidgetType type, bool success);
    void slotDelGroup();
    void on_deleteGroupRelease(QString grpid, bool success);
    void updateGroupChatWidgetState(QString groupId);
    void slotUpdateDeptGroup();

private:
    void showExitedLook();
    void showNormalLook();

    ActGroupDetailMem* m_detailRequest = nullptr;
    GroupManager* m_groupManager = nullptr;
    DeleteGroup* m_deleteGroup = nullptr;
    ExitGroup* m_exitGroup = nullptr;
    bool m_exited = false;
};

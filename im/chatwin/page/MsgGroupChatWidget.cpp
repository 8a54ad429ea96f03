#include "im/chatwin/page/MsgGroupChatWidget.h"

#include "app/CommonHelpers.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatwin/page/ChatPageHead.h"
#include "im/chatwin/page/ChatPageMemberList.h"
#include "im/chatwin/page/ChatPageOps.h"
#include "im/chatwin/page/MsgChatBottomWidget.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgToolBarWidget.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/groupacts/EngineGroupOpMaker.h"
#include "im/groupacts/GroupActionRecords.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"
#include "ui/frame/GroupHelpers.h"
#include "ui/frame/MessageBoxes.h"

#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

namespace {
QLabel* lineLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFixedHeight(1);
    l->setStyleSheet(QStringLiteral("background:#e1e1e1;"));
    return l;
}

QSet<const void*>& liveGroupPages() {
    static QSet<const void*> pages;
    return pages;
}

bool groupRowDeleted(UserStoreSource& stores, const QString& groupId) {
    DBOrg* org = stores.orgDb();
    GroupDetailInfo detail;
    return org && org->getGroupDetail(groupId, detail) && detail.isDelete;
}
} // namespace

MsgGroupChatWidget::MsgGroupChatWidget(const MsgGroupChatInfo& info, ChatPageHead* head, ChatPageOps& ops,
                                       const ChatViewContext& context, QWidget* parent)
    : MsgChatBaseControl(head, ops, context, parent) {
    liveGroupPages().insert(this);
    setObjectName(QStringLiteral("MsgGroupChatWidget"));
    resize(716, 519);
    setMouseTracking(false);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mgcw_chat_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    layout->addWidget(frame);
    auto* chat = new QVBoxLayout(frame);
    chat->setObjectName(QStringLiteral("chatLayout"));
    chat->setSpacing(0);
    chat->setContentsMargins(0, 0, 0, 0);

    m_memberList = m_ops.createMemberList(info, m_stores);
    chat->addWidget(lineLabel(frame, "mgcw_uplinelabel"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_content);
    if (m_memberList)
        row->addWidget(m_memberList);
    chat->addLayout(row);
    chat->addWidget(lineLabel(frame, "mgcw_lowerlinelabel"));
    chat->addWidget(m_toolBar);
    chat->addWidget(m_editor);
    chat->addWidget(m_bottom);

    setChatType(UserChatWidgetType(info.chatType));
    setChatObjId(info.id);
    m_toolBar->setPeerButtonsVisible(false);

    connect(m_toolBar, &MsgToolBarWidget::sendFileBtnClicked, this,
            &MsgGroupChatWidget::slotSendFileBtnClicked);
    if (ChatPageMemberList* list = m_memberList) {
        connect(list, &ChatPageMemberList::sigMemlistItemDoubleClicked, this,
                &MsgGroupChatWidget::sigUserItemClicked);
        connect(list, &ChatPageMemberList::sigGroupModifyMember, this,
                &MsgGroupChatWidget::slotGroupModifyMember);
        connect(list, &ChatPageMemberList::sigExitGroup, this, &MsgGroupChatWidget::slotExitGroup);
        connect(list, &ChatPageMemberList::sigDelGroup, this, &MsgGroupChatWidget::slotDelGroup);
    }
    connect(m_editor, &MsgEditorWidget::sigMsgEditorFilesSend, this, &MsgGroupChatWidget::slotSendFile);

    if (info.chatType == DEPT_CHAT_WIDGET) {
        Im_UserListManager* hub = Im_UserListManager::instance();
        Im_DirItem* dept = hub ? hub->findDeptItem(info.id) : nullptr;
        if (dept) {
            QStringList ids;
            dept->collectUserIds(ids);
            if (!ids.contains(getUserId()))
                setGroupMemberState(info, false);
            connect(hub, &Im_UserListManager::sigUpdateOrgGroup, this,
                    &MsgGroupChatWidget::slotUpdateDeptGroup);
        }
    } else {
        updateGroupChatWidgetState(info.id);
    }
}

MsgGroupChatWidget::~MsgGroupChatWidget() {
    liveGroupPages().remove(this);
    delete m_groupManager;
    if (m_deleteGroup)
        m_deleteGroup->deleteLater();
    if (m_exitGroup)
        m_exitGroup->deleteLater();
    // The running detail request finishes on its own; its answer finds no page.
    if (m_detailRequest)
        m_detailRequest->deleteLater();
    // The member list widget is a child of the page; the interface object goes with it.
    m_memberList = nullptr;
}

void MsgGroupChatWidget::showExitedLook() {
    m_exited = true;
    m_content->showTip(true, QStringLiteral("您已退出该群，无法再发送消息。"));
    if (m_memberList)
        m_memberList->setMembersHidden(true);
    m_editor->disableInput(QStringLiteral("无法发送消息"));
    m_toolBar->hideActionButtons();
    m_bottom->setSendButtonsVisible(false);
}

void MsgGroupChatWidget::showNormalLook() {
    m_exited = false;
    m_content->showTip(false, QString());
    if (m_memberList)
        m_memberList->setMembersHidden(false);
    m_editor->enableInput();
    m_toolBar->showBasicButtons();
    m_bottom->setSendButtonsVisible(true);
}

void MsgGroupChatWidget::changeUserStatus(int userState, int devType, QString userId) {
    if (m_memberList)
        m_memberList->setMemberOnlineState(userState, devType, userId);
    MsgChatBaseControl::changeUserStatus(userState, devType, userId);
}

void MsgGroupChatWidget::setUserHeadImage(QString headImage, QString userId) {
    if (m_memberList)
        m_memberList->setMemberHeadImage(headImage, userId);
}

void MsgGroupChatWidget::currentUserOffline() {
    if (m_memberList)
        m_memberList->setAllMembersOffline();
}

void MsgGroupChatWidget::changeUserHeadImage(QString headImage, QString userId) {
    setUserHeadImage(headImage, userId);
}

void MsgGroupChatWidget::updateGroupInfo(MsgGroupChatInfo info) {
    if (m_memberList)
        m_memberList->reloadMembers(info);
    if (groupRowDeleted(m_stores, info.id))
        updateGroupChatWidgetState(info.id);
    else
        showNormalLook();
}

void MsgGroupChatWidget::setGroupMemberState(MsgGroupChatInfo info, bool isMember) {
    if (m_memberList)
        m_memberList->reloadMembers(info);
    if (isMember)
        showNormalLook();
    else
        showExitedLook();
}

void MsgGroupChatWidget::updateMemberInfo(MsgChatUserInfo user) {
    if (m_memberList)
        m_memberList->updateMemberInfo(user);
}

void MsgGroupChatWidget::updateGroupChatWidgetState(QString groupId) {
    if (groupRowDeleted(m_stores, groupId))
        showExitedLook();
}

void MsgGroupChatWidget::slotExitGroup() {
    if (m_exitGroup)
        return;
    m_exitGroup = new ExitGroup(m_chatObjId, m_chatType, EngineGroupOpMaker().makeQuit());
    connect(m_exitGroup, &ExitGroup::sig_release, this, &MsgGroupChatWidget::on_exitGroupRelease);
}

void MsgGroupChatWidget::on_exitGroupRelease(QString grpid, UserChatWidgetType, bool success) {
    if (m_exitGroup) {
        m_exitGroup->deleteLater();
        m_exitGroup = nullptr;
    }
    if (success)
        updateGroupChatWidgetState(grpid);
    else
        execOneButtonBox(nullptr, QStringLiteral("提示"), QStringLiteral("退出群组失败"),
                         QStringLiteral("确定"), 0);
}

void MsgGroupChatWidget::slotDelGroup() {
    if (m_deleteGroup)
        return;
    m_deleteGroup = new DeleteGroup(m_chatObjId, EngineGroupOpMaker().makeDelete());
    connect(m_deleteGroup, &DeleteGroup::sig_release, this, &MsgGroupChatWidget::on_deleteGroupRelease);
}

void MsgGroupChatWidget::on_deleteGroupRelease(QString grpid, bool success) {
    if (m_deleteGroup) {
        m_deleteGroup->deleteLater();
        m_deleteGroup = nullptr;
    }
    if (success)
        updateGroupChatWidgetState(grpid);
    else
        execOneButtonBox(this, QStringLiteral("提示"), QStringLiteral("解散群失败"), QStringLiteral("确定"),
                         0);
}

void MsgGroupChatWidget::slotGroupModifyMember(QMap<QString, QString>) {
    if (m_detailRequest)
        return;
    if (m_groupManager) {
        m_groupManager->showOperateWindow();
        return;
    }
    m_detailRequest = new ActGroupDetailMem;
    m_detailRequest->startAsync(m_chatObjId, 2, &MsgGroupChatWidget::groupDetailForModifyCallback, this);
}

void MsgGroupChatWidget::groupDetailForModifyCallback(const ActGroupDetailMemRsp* rsp, void* userData) {
    // A page closed while its request ran is not called back.
    if (rsp && userData && liveGroupPages().contains(userData))
        static_cast<MsgGroupChatWidget*>(userData)->onGroupDetailForModify(*rsp);
}

void MsgGroupChatWidget::onGroupDetailForModify(const ActGroupDetailMemRsp& rsp) {
    if (rsp.isSucceed && !rsp.members.isEmpty()) {
        if (m_groupManager) {
            m_groupManager->showOperateWindow();
        } else {
            m_groupManager =
                new GroupManager(rsp.detail, rsp.members, GroupManager::ModeManage, false, nullptr);
            connect(m_groupManager, &GroupManager::sig_groupOperateFinished, this,
                    &MsgGroupChatWidget::on_groupOperateFinished);
            m_groupManager->start();
        }
    } else {
        execOneButtonBox(this, QStringLiteral("提示"), QStringLiteral("群组信息获取失败：") + rsp.msg,
                         QStringLiteral("关闭"), 0);
    }
    if (m_detailRequest) {
        m_detailRequest->deleteLater();
        m_detailRequest = nullptr;
    }
}

void MsgGroupChatWidget::on_groupOperateFinished(bool, QString) {
    if (m_groupManager && sender() == m_groupManager) {
        m_groupManager->deleteLater();
        m_groupManager = nullptr;
        return;
    }
    MsgChatBaseControl::on_groupOperateFinished(false, QString());
}

void MsgGroupChatWidget::slotSendFileBtnClicked() {
    const QStringList files = QFileDialog::getOpenFileNames(this, QStringLiteral("选择发送文件"),
                                                            getOpenFilePath(), QStringLiteral("*"));
    if (files.isEmpty())
        return;
    setOpenFilePath(files.first());
    for (const QString& f : files)
        slotSendFile(f);
}

void MsgGroupChatWidget::slotSendFile(QString filepath) {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigSendOfflineFiles(m_chatObjId, filepath,
                                      FileTransferObjectType(chatTypeToKind(m_chatType)));
}

void MsgGroupChatWidget::slotUpdateDeptGroup() {
    Im_UserListManager* hub = Im_UserListManager::instance();
    Im_DirItem* dept = hub ? hub->findDeptItem(m_chatObjId) : nullptr;
    if (!dept)
        return;
    MsgGroupChatInfo info;
    info.chatType = DEPT_CHAT_WIDGET;
    info.id = m_chatObjId;
    info.name = dept->name();
    const QString logo = getCompanyLogo();
    info.headImage = (m_chatObjId == getCompanyId() && logo != QLatin1String(":/public/DefaultLogo.png"))
                         ? logo
                         : QStringLiteral(":/defaultHeadImg/DeptGroup.png");
    if (m_headInfo) {
        m_headInfo->setChatName(info.name);
        m_headInfo->updateHeadImage(info.headImage);
    }
    QStringList ids;
    dept->collectUserIds(ids);
    for (const QString& id : ids) {
        Im_UserItemData* u = hub->findUserItem(id);
        if (!u)
            continue;
        MsgGroupMemberInfo m;
        m.role = 2;
        m.name = u->name();
        m.pinyin = u->namePinyin();
        m.userId = u->id();
        m.headImage = u->headImage();
        m.phoneOnline = u->isMobileInstalled();
        m.signature = u->signature();
        m.ordinal = u->level();
        m.onlineState = u->presence();
        m.deviceType = u->presenceDevice();
        info.members.insert(memberSortKey(2, m.onlineState, m.pinyin), m);
    }
    setGroupMemberState(info, ids.contains(getUserId()));
}

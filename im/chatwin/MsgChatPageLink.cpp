#include "im/chatwin/MsgChatPageLink.h"

#include "im/chatwin/MsgHeadInfoWidget.h"
#include "im/chatwin/page/MsgChatBaseControl.h"

MsgChatPageLink::MsgChatPageLink(MsgChatBaseControl* page) : ChatPageLink(page), m_chatPage(page) {
    connect(page, &MsgChatBaseControl::sigCloseBtnClick, this,
            [this](UserChatWidgetType type, QString uid) { emit sigCloseBtnClick(type, uid); });
    connect(page, &MsgChatBaseControl::sigUserItemClicked, this, &ChatPageLink::sigUserItemClicked);
    connect(page, &MsgChatBaseControl::sigEmoticonBtnClicked, this, &ChatPageLink::sigEmoticonBtnClicked);
    connect(page, &MsgChatBaseControl::sigShakeWidget, this, &ChatPageLink::sigShakeWidget);
    connect(page, &MsgChatBaseControl::sigChatBtmSendkeyChanged, this,
            [this](ESendShortcutKeyType mode) { emit sigChatBtmSendkeyChanged(mode); });
}

MsgChatPageLink::~MsgChatPageLink() = default;

int MsgChatPageLink::chatType() const { return m_chatPage->chatType(); }
QString MsgChatPageLink::chatObjId() const { return m_chatPage->chatObjId(); }
bool MsgChatPageLink::isContentLoaded() const { return m_chatPage->isContentLoaded(); }
void MsgChatPageLink::setFocusReset() { m_chatPage->setFocusReset(); }
void MsgChatPageLink::queueRecord(const MsgInformation& msg) { m_chatPage->queueRecord(msg); }
void MsgChatPageLink::showChatRecord(const MsgInformation& msg) { m_chatPage->showChatRecord(msg); }
void MsgChatPageLink::showCenterNotice(const MsgInformation& msg) { m_chatPage->showCenterNotice(msg); }
void MsgChatPageLink::showSendFailed(const MsgInformation& msg) { m_chatPage->showSendFailed(msg); }
void MsgChatPageLink::showSendAck(const MsgInformation& msg) { m_chatPage->showSendAck(msg); }
void MsgChatPageLink::showSysTip(const MsgInformation& msg) { m_chatPage->showSysTip(msg); }
void MsgChatPageLink::showSysNotice(const MsgInformation& msg) { m_chatPage->showSysNotice(msg); }
// The page asks the server for the counts itself; the manager's text is not needed.
void MsgChatPageLink::refreshUnreadNum(const QString&) { m_chatPage->refreshUnreadNum(); }
void MsgChatPageLink::changeUserStatus(int state, int device, const QString& uid) {
    m_chatPage->changeUserStatus(state, device, uid);
}
void MsgChatPageLink::currentUserOffline() { m_chatPage->currentUserOffline(); }
void MsgChatPageLink::changeUserHeadImage(const QString& path, const QString& uid) {
    m_chatPage->changeUserHeadImage(path, uid);
}
void MsgChatPageLink::setHeadSignText(const QString& text) { m_chatPage->setHeadSignText(text); }
void MsgChatPageLink::setHeadChatName(const QString& name) { m_chatPage->setHeadChatName(name); }
void MsgChatPageLink::updateMemberInfo(const MsgChatUserInfo& user) { m_chatPage->updateMemberInfo(user); }
void MsgChatPageLink::updateGroupInfo(const MsgGroupChatInfo& info) { m_chatPage->updateGroupInfo(info); }
void MsgChatPageLink::pasteScreenshot() { m_chatPage->pasteScreenshot(); }
void MsgChatPageLink::insertEmoticon(const QString& iconPath) { m_chatPage->insertEmoticon(iconPath); }
void MsgChatPageLink::setSendKeyMode(int mode) { m_chatPage->setSendKeyMode(ESendShortcutKeyType(mode)); }
void MsgChatPageLink::clearChatRecord() { m_chatPage->clearChatRecord(); }
QPoint MsgChatPageLink::toolBarPos() const { return m_chatPage->toolBarPos(); }

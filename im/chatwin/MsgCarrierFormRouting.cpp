// The chat manager's hand-over of records and updates into the open conversations.
#include "im/chatwin/MsgCarrierForm.h"

#include "app/CommonHelpers.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatwin/ChatGroupInfo.h"
#include "im/chatwin/ChatPageLink.h"
#include "im/chatwin/ChatWindowOps.h"

#include <QStackedWidget>

QList<ChatPageLink*> MsgCarrierForm::pageLinks() const {
    QList<ChatPageLink*> links;
    for (int i = 0; i < m_pageStack->count(); ++i)
        if (ChatPageLink* link = ChatPageLink::of(m_pageStack->widget(i)))
            links << link;
    return links;
}

ChatPageLink* MsgCarrierForm::linkOf(const MsgInformation& msg) const {
    MsgChatEntry* e = findChat(msg.chatObjId, msg.chatType);
    return e ? e->link.data() : nullptr;
}

void MsgCarrierForm::flash(const MsgInformation& msg, bool honourReadMark) {
    if (hasSessionSetting(msg.chatObjId, msg.chatType))
        return;
    if (honourReadMark && msg.isReaded)
        return;
    flashWindowIfInactive(this, 0);
}

void MsgCarrierForm::showRecvMsg(const MsgInformation& msg) {
    if (ChatPageLink* page = linkOf(msg)) {
        if (page->transcript()->isContentLoaded())
            page->transcript()->showChatRecord(msg);
        else
            page->transcript()->queueRecord(msg);
    }
    flash(msg, true);
}

void MsgCarrierForm::showCenterNotice(const MsgInformation& msg) {
    if (ChatPageLink* page = linkOf(msg)) {
        if (page->transcript()->isContentLoaded())
            page->transcript()->showCenterNotice(msg);
        else
            page->transcript()->queueRecord(msg);
    }
    flash(msg, true);
}

void MsgCarrierForm::refreshSentMsg(const MsgInformation& msg) {
    if (ChatPageLink* page = linkOf(msg)) {
        if (page->transcript()->isContentLoaded())
            page->transcript()->showSendFailed(msg);
        else
            page->transcript()->queueRecord(msg);
    }
    flash(msg, true);
}

void MsgCarrierForm::applySendAck(const MsgInformation& msg) {
    ChatPageLink* page = linkOf(msg);
    if (!page)
        return;
    if (page->transcript()->isContentLoaded())
        page->transcript()->showSendAck(msg);
    else
        page->transcript()->queueRecord(msg);
}

void MsgCarrierForm::showSysTip(const MsgInformation& msg) {
    ChatPageLink* page = linkOf(msg);
    if (!page)
        return;
    if (page->transcript()->isContentLoaded())
        page->transcript()->showSysTip(msg);
    else
        page->transcript()->queueRecord(msg);
    flash(msg, false);
    if (isActiveWindow() && m_shakeStep > 11)
        startShake();
}

void MsgCarrierForm::showSysNotice(const MsgInformation& msg) {
    ChatPageLink* page = linkOf(msg);
    if (!page)
        return;
    if (!page->transcript()->isContentLoaded())
        page->transcript()->queueRecord(msg);
    else if (msg.msgType == MSG_TRANSFER)
        page->transcript()->showChatRecord(msg);
    else
        page->transcript()->showSysNotice(msg);
    flash(msg, false);
}

void MsgCarrierForm::refreshUnreadNum(int chatType, const QString& chatId) {
    if (MsgChatEntry* e = findChat(chatId, chatType))
        if (e->link)
            e->link->transcript()->refreshUnreadNum();
}

void MsgCarrierForm::applyUserStatus(const QString& userId, int state, int deviceType) {
    for (ChatPageLink* page : pageLinks()) {
        const int t = page->chatType();
        if ((t == 10001 && page->chatObjId() == userId) || t == 20001 || t == 20002)
            page->people()->changeUserStatus(state, deviceType, userId);
    }
}

void MsgCarrierForm::refreshOwnState() {
    for (ChatPageLink* page : pageLinks())
        page->people()->currentUserOffline();
}

void MsgCarrierForm::refreshGroupChatsOnOwnState(int state) {
    const QString me = getUserId();
    for (ChatPageLink* page : pageLinks())
        if (page->chatType() == 20001 || page->chatType() == 20002)
            page->people()->changeUserStatus(state, 1, me);
}

void MsgCarrierForm::applyUserHeadImage(const QString& imagePath, const QString& userId) {
    for (ChatPageLink* page : pageLinks()) {
        const int t = page->chatType();
        if ((t == 10001 && page->chatObjId() == userId) || t == 20001 || t == 20002)
            page->people()->changeUserHeadImage(imagePath, userId);
    }
}

void MsgCarrierForm::insertShotIntoCurrentChat() {
    if (!isActiveWindow())
        return;
    if (ChatPageLink* page = ChatPageLink::of(m_pageStack->currentWidget()))
        page->input()->pasteScreenshot();
}

void MsgCarrierForm::applyUserInfoUpdate(const QString& id) {
    Im_UserListManager* hub = Im_UserListManager::instance();
    Im_UserItemData* item = hub ? hub->findUserItem(id) : nullptr;
    if (!item)
        return;
    for (ChatPageLink* page : pageLinks()) {
        const int t = page->chatType();
        if (t == 10001 && page->chatObjId() == id) {
            page->people()->changeUserHeadImage(item->headImage(), id);
            page->people()->setHeadSignText(item->signature());
            page->people()->setHeadChatName(item->name());
            updateWinTitle();
        } else if (t == 20001 || t == 20002) {
            MsgChatUserInfo user;
            user.name = item->name();
            user.pinyin = item->namePinyin();
            user.userId = id;
            user.headImage = item->headImage();
            user.phoneOnline = item->isMobileInstalled();
            user.signature = item->signature();
            user.ordinal = item->level();
            user.onlineState = item->presence();
            user.deviceType = item->presenceDevice();
            page->people()->updateMemberInfo(user);
        }
    }
}

void MsgCarrierForm::refreshGroupInfo(int chatType, const QString& chatId) {
    MsgChatEntry* e = findChat(chatId, chatType);
    if (!e)
        return;
    MsgGroupChatInfo info;
    fillGroupChatInfo(info, chatType, chatId);
    // The cached record gives no creation time here; the page keeps its own.
    info.createTime = QDateTime();
    if (e->link)
        e->link->people()->updateGroupInfo(info);
}

void MsgCarrierForm::updateTabItemInfo(int chatType, const QString& chatId) {
    refreshGroupInfo(chatType, chatId);
}

void MsgCarrierForm::refreshChatAfterGroupCheck(int chatType, const QString& chatId) {
    int i = 0;
    if (!indexOfChat(i, chatType, chatId))
        return;
    ChatGroupInfo cached;
    m_windowOps.groupInfoFor(chatId, cached);
    if (ChatPageLink* page = m_entries.at(i)->link)
        page->people()->setHeadChatName(cached.name);
    updateWinTitle();
    refreshGroupInfo(chatType, chatId);
}

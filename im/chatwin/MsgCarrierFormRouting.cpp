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

// Routes one record to its conversation. True means it was delivered or put in the waiting list;
// false means the conversation is not open or its page is blank. The tip and notice methods rely
// on that difference.
bool MsgCarrierForm::handOver(RecordOp op, const MsgInformation& msg) {
    MsgChatEntry* e = findChat(msg.chatObjId, msg.chatType);
    if (!e)
        return false;
    // Tested before the link, because the link is also null for a page not made yet, and such a
    // record has to be kept, not refused.
    if (!e->made) {
        // Kept as a copy until the page is made, then handed over as it would be now.
        e->waiting.append(qMakePair(int(op), msg));
        return true;
    }
    if (!e->link)
        return false;
    deliver(e->link, op, msg);
    return true;
}

// The operation comes as an int because the waiting list stores it that way. Nothing is drawn
// until the transcript has loaded; before that the record goes into the transcript's own queue,
// whatever the operation.
void MsgCarrierForm::deliver(ChatPageLink* page, int op, const MsgInformation& msg) {
    if (!page->transcript()->isContentLoaded()) {
        page->transcript()->queueRecord(msg);
        return;
    }
    switch (op) {
    case RecvOp:
        page->transcript()->showChatRecord(msg);
        break;
    case CenterOp:
        page->transcript()->showCenterNotice(msg);
        break;
    case SentFailedOp:
        page->transcript()->showSendFailed(msg);
        break;
    case AckOp:
        page->transcript()->showSendAck(msg);
        break;
    case SysTipOp:
        page->transcript()->showSysTip(msg);
        break;
    case SysNoticeOp:
        // A transfer record is drawn as an ordinary chat record although it arrives as a notice.
        if (msg.msgType == MSG_TRANSFER)
            page->transcript()->showChatRecord(msg);
        else
            page->transcript()->showSysNotice(msg);
        break;
    default:
        break;
    }
}

// Draws attention to the window for a record, unless the conversation has a session setting. With
// honourReadMark, a record already marked as read doesn't flash either.
void MsgCarrierForm::flash(const MsgInformation& msg, bool honourReadMark) {
    if (hasSessionSetting(msg.chatObjId, msg.chatType))
        return;
    if (honourReadMark && msg.isReaded)
        return;
    flashWindowIfInactive(this, 0);
}

void MsgCarrierForm::showRecvMsg(const MsgInformation& msg) {
    // The result is not used: the window flashes even when no open conversation took the record,
    // unlike in showSysTip() and showSysNotice().
    handOver(RecvOp, msg);
    flash(msg, true);
}

void MsgCarrierForm::showCenterNotice(const MsgInformation& msg) {
    handOver(CenterOp, msg);
    flash(msg, true);
}

void MsgCarrierForm::refreshSentMsg(const MsgInformation& msg) {
    handOver(SentFailedOp, msg);
    flash(msg, true);
}

void MsgCarrierForm::applySendAck(const MsgInformation& msg) { handOver(AckOp, msg); }

// A tip kept for a page not made yet counts as taken too, so it can flash or shake the window
// before it is drawn. The read mark is ignored.
void MsgCarrierForm::showSysTip(const MsgInformation& msg) {
    if (!handOver(SysTipOp, msg))
        return;
    flash(msg, false);
    // Above 11 no shake is running; startShake() doesn't test this itself.
    if (isActiveWindow() && m_shakeStep > 11)
        startShake();
}

void MsgCarrierForm::showSysNotice(const MsgInformation& msg) {
    if (!handOver(SysNoticeOp, msg))
        return;
    flash(msg, false);
}

// A conversation whose page is not made yet needs none of the updates below: its header and page
// are made from what the hub and the group cache hold when it is first shown, and the page asks
// for its unread counts once its transcript has loaded.
void MsgCarrierForm::refreshUnreadNum(int chatType, const QString& chatId) {
    if (MsgChatEntry* e = findChat(chatId, chatType))
        if (e->link)
            e->link->transcript()->refreshUnreadNum();
}

void MsgCarrierForm::applyUserStatus(const QString& userId, int state, int deviceType) {
    for (ChatPageLink* page : pageLinks()) {
        const int t = page->chatType();
        // A 10001 page is about one person, so it is told only of that person. Pages of types
        // 20001 and 20002 are told of every user, as membership is not checked here.
        if ((t == 10001 && page->chatObjId() == userId) || t == 20001 || t == 20002)
            page->people()->changeUserStatus(state, deviceType, userId);
    }
}

void MsgCarrierForm::refreshOwnState() {
    for (ChatPageLink* page : pageLinks())
        page->people()->currentUserOffline();
}

// Updates the user's own entry on the pages of types 20001 and 20002. A 10001 page is skipped
// because its id is that of the other person.
void MsgCarrierForm::refreshGroupChatsOnOwnState(int state) {
    const QString me = getUserId();
    for (ChatPageLink* page : pageLinks())
        if (page->chatType() == 20001 || page->chatType() == 20002)
            page->people()->changeUserStatus(state, 1, me);
}

void MsgCarrierForm::applyUserHeadImage(const QString& imagePath, const QString& userId) {
    for (ChatPageLink* page : pageLinks()) {
        // Messages drawn before the picture came would keep the old head beside the new one.
        page->transcript()->showSenderHead(imagePath, userId);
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

// Copies what the hub holds about the user into the open pages; a user unknown to the hub changes
// nothing.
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
            // Follows the header's new name, so that the window title is renewed after it.
            updateWinTitle();
        } else if (t == 20001 || t == 20002) {
            // Fills the same nine fields that copyUserIntoMember() copies. The role is not among
            // them.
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

// Rebuilds the group record and passes it to the page. A conversation that is not open is left out
// before any record is built.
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

// Runs only for an open conversation: the cached name goes to the header first, then the title and
// the rest of the group information are renewed. The title is updated even when there is no link.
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

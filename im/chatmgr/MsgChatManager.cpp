/*
 * Holds the chat window, the group cache and the pending group lookups, and turns incoming signals
 * into calls on them. A request to open a person, department or app is checked against the
 * directory and acted on at once; a group that is not cached first goes through a lookup, whose
 * answer fills the cache and then resumes what was waiting. Records queued on a lookup are routed
 * or forwarded after that. Events that merely refresh the window are dropped while none is open.
 * Closing the window cancels the lookups and empties the cache, so group details live no longer
 * than the window they were fetched for.
 */
#include "im/chatmgr/MsgChatManager.h"

#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/HubChatDirectory.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatmgr/ChatMgrLog.h"
#include "im/chatmgr/ChatNoticePopup.h"
#include "im/chatview/MsgShotImgDownload.h"
#include "im/chatwin/ChatCarrierNotifier.h"
#include "im/chatwin/ChatCarrierRecords.h"
#include "im/chatwin/ChatCarrierTabs.h"
#include "im/chatwin/ChatCarrierUpdates.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/groupacts/GroupActionRecords.h"
#include "im/sync/NoticePopup.h"
#include "sync/ImSyncMngr.h"
#include "transfer/Downloader.h"
#include "ui/frame/ComWinWidget.h"
#include "ui/frame/MessageBoxes.h"
#include "zul/ZulMsgManager.h"

#include <QWidget>

namespace {
// What instance() returns: the manager constructed last, or null once that one is destroyed.
MsgChatManager* g_msgChatManager = nullptr;
} // namespace

// The pointers are kept, not owned, except for the fallback directory made below. The signals are
// connected last because the slots use m_directory without a null check.
MsgChatManager::MsgChatManager(ChatNoticeOps* notices, const ChatViewContext& window, ChatPageOps* pageOps,
                               ChatWindowOps* windowOps, const Sources& sources, IconDownloads* icons,
                               ChatDirectory* directory, ChatSender* sender, QObject* parent)
    : QObject(parent), m_noticeOps(notices), m_window(window), m_pageOps(pageOps), m_windowOps(windowOps),
      m_sources(sources), m_chatWinRequests(window.stores, icons), m_directoryLookup(window.directory),
      m_directory(directory), m_sender(sender) {
    // m_hubDirectory owns the fallback and m_directory merely points to it, so the rest of the
    // class need not know which of the two it uses.
    if (!m_directory) {
        m_hubDirectory = std::make_unique<HubChatDirectory>();
        m_directory = m_hubDirectory.get();
    }
    g_msgChatManager = this;
    connectSources();
}

MsgChatManager::~MsgChatManager() {
    // Deleted now, not later: an answer taken before deferred deletions run would call back into
    // this manager. A download detaches its items as it goes.
    qDeleteAll(m_imgDownloads);
    m_imgDownloads.clear();
    // Letting each request go keeps a late answer from calling into a destroyed manager. Unlike
    // clearGroupLookups, this path reports no lost forwards.
    for (GroupDetailLookup* l : m_lookups)
        deleteLookup(l);
    m_lookups.clear();
    m_groupCache.clear();
    for (ChatNoticePopup* n : m_notices)
        n->popup()->deleteLater();
    m_notices.clear();
    // If a newer manager has registered itself meanwhile, its entry must survive the end of this
    // one.
    if (g_msgChatManager == this)
        g_msgChatManager = nullptr;
}

MsgChatManager* MsgChatManager::instance() { return g_msgChatManager; }

// A sender given to the constructor wins over the engine. The result is null when neither exists,
// so callers must check it.
ChatSender* MsgChatManager::chatSender() const {
    if (m_sender)
        return m_sender;
    return m_sources.engine;
}

// Each source may be null and is then skipped. With this as receiver or context object, Qt drops
// the connections, lambdas included, when the manager is destroyed.
void MsgChatManager::connectSources() {
    if (Im_UserListManager* hub = m_sources.contacts) {
        connect(hub, &Im_UserListManager::sigOpenImChat, this, &MsgChatManager::slotOpenImChat);
        // The lambda turns the enum of the signal into the int that the slot takes.
        connect(hub, &Im_UserListManager::sigChatTo, this,
                [this](UserChatWidgetType type, QString id) { recvShowUserChatWinSig(type, id); });
        connect(hub, &Im_UserListManager::sigInitFinish, this, &MsgChatManager::recvOrgTreeInitFinish);
        connect(hub, &Im_UserListManager::sigUpdateOrgGroup, this, &MsgChatManager::slotUpdateDeptGroup);
    }
    if (ImSyncMngr* sync = m_sources.sync)
        connect(sync, &ImSyncMngr::sigRecvMsg, this, &MsgChatManager::slotRecvMsg);
    if (ZulMsgManager* engine = m_sources.engine) {
        connect(engine, &ZulMsgManager::sigRemindMsg, this, &MsgChatManager::slotRecvRemindMsg);
        // The lambda drops the fourth argument of the signal, which the slot has no use for.
        connect(engine, &ZulMsgManager::sigChangeUserSatus, this,
                [this](QString uid, int state, int devtp, bool) { recvChangeUserSatus(uid, state, devtp); });
        connect(engine, &ZulMsgManager::sigUserChatResp, this, &MsgChatManager::slotUserChatResp);
        connect(engine, &ZulMsgManager::sigGroupChatResp, this, &MsgChatManager::slotGroupChatResp);
        connect(engine, &ZulMsgManager::sigDeptChatResp, this, &MsgChatManager::slotDeptChatResp);
    }
    if (Qv_PublicSignal* hub = m_sources.hub) {
        connect(hub, &Qv_PublicSignal::sigUserMsgSendFail, this, &MsgChatManager::slotUserMsgSendFail);
        connect(hub, &Qv_PublicSignal::sigGroupMsgSendFail, this, &MsgChatManager::slotGroupMsgSendFail);
        connect(hub, &Qv_PublicSignal::sigUserStatusChange, this,
                &MsgChatManager::recvCurrentUserChangeState);
        connect(hub, &Qv_PublicSignal::sigHotkeyCutscreenDone, this,
                &MsgChatManager::slotHotkeyCutscreenDone);
        connect(hub, &Qv_PublicSignal::sigOpenChatWin, this,
                [this](UserChatWidgetType type, QString id) { slotShowUserChatWin(type, id); });
        connect(hub, &Qv_PublicSignal::sigFileOnlineTransfer, this, &MsgChatManager::slotFileOnlineTransfer);
        connect(hub, &Qv_PublicSignal::sigFileOfflineTransfer, this,
                &MsgChatManager::slotFileOfflineTransfer);
        connect(hub, &Qv_PublicSignal::sigNoShowFileOnlineTransfer, this,
                &MsgChatManager::slotNoShowOnlineTransfer);
        connect(hub, &Qv_PublicSignal::sigNoShowFileOfflineTransfer, this,
                &MsgChatManager::slotNoShowOfflineTransfer);
        connect(hub, &Qv_PublicSignal::sigGroupChange, this, &MsgChatManager::slotGroupChange);
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &MsgChatManager::slotUserInfoUpdate);
        connect(hub, &Qv_PublicSignal::sigDlImgInTextMsg, this, &MsgChatManager::slotDlImgInTextMsg);
        connect(hub, &Qv_PublicSignal::sigChatObjMsgReaded, this, &MsgChatManager::slotChatObjMsgReaded);
        // This signal ends in opening a conversation: the slot takes the id first and hands both
        // values on to slotShowUserChatWin in the other order.
        connect(hub, &Qv_PublicSignal::sigUserOnLine, this, &MsgChatManager::slotNoticeMessageClick);
        connect(hub, &Qv_PublicSignal::sigRefreshMsgUnreadNum, this,
                &MsgChatManager::slotRefreshMsgUnreadNum);
    }
    if (Downloader* downloads = m_sources.downloads)
        connect(downloads, &Downloader::userHeadicoDlFinish, this,
                &MsgChatManager::recvOtherUserHeadImgChange);
}

// Points into m_windows, so the result must not be held across a call that may close the window;
// fetch it again afterwards.
const ChatCarrier* MsgChatManager::carrierForm() const {
    return m_windows.isEmpty() ? nullptr : &m_windows.constFirst();
}

ChatCarrierRecords* MsgChatManager::carrierRecords() const {
    return m_windows.isEmpty() ? nullptr : m_windows.constFirst().records;
}

// Reads the cache alone: a miss starts no lookup and leaves out as it was.
bool MsgChatManager::groupInfoFor(const QString& id, ChatGroupInfo& out) const {
    const auto it = m_groupCache.constFind(id);
    if (it == m_groupCache.constEnd())
        return false;
    out = it.value();
    return true;
}

// Returns 1 for an index without a window, otherwise what closeChat returns. With one window open,
// 0 is the one index accepted.
int MsgChatManager::closeChatItem(const QString& id, int kind, int index) {
    if (index < 0 || index >= m_windows.size())
        return 1;
    return m_windows.at(index).tabs->closeChat(id, kind);
}

// Both outputs are reset before the window is looked for, so after a false return they hold
// USER_CHAT_WIDGET and an empty id, not old values of the caller.
bool MsgChatManager::currentChat(int& kind, QString& id) const {
    kind = USER_CHAT_WIDGET;
    id.clear();
    const ChatCarrier* w = carrierForm();
    if (!w)
        return false;
    w->tabs->currentChatObj(kind, id);
    return true;
}

// Works for every kind of conversation; id and kind must both match.
bool MsgChatManager::isCurrentWhisperWith(const QString& id, int kind) const {
    int curKind = USER_CHAT_WIDGET;
    QString curId;
    return currentChat(curKind, curId) && curId == id && curKind == kind;
}

bool MsgChatManager::isChatOpen(int kind, const QString& id) const {
    const ChatCarrier* w = carrierForm();
    return w && w->tabs->hasChat(kind, id);
}

// The window must be the active one and the conversation its current one. The result of
// currentChat can be ignored because the window was checked just above.
bool MsgChatManager::isChatInFront(int kind, const QString& id) const {
    const ChatCarrier* w = carrierForm();
    if (!w || !w->widget || !w->widget->isActiveWindow())
        return false;
    int curKind = USER_CHAT_WIDGET;
    QString curId;
    currentChat(curKind, curId);
    return curId == id && curKind == kind;
}

// A true isChatInFront implies an open window, which is why carrierForm() is dereferenced
// unchecked; the order of the two tests matters.
bool MsgChatManager::isChatInView(int kind, const QString& id) const {
    return isChatInFront(kind, id) && carrierForm()->tabs->isChatPageShown();
}

// 0 means that nothing is pending, as no LookupPurpose has that value.
int MsgChatManager::lookupPurpose(const QString& groupId) const {
    GroupDetailLookup* l = findLookup(groupId);
    return l ? l->purpose : 0;
}

// An origin other than sync or early is not held back, so its count is 0.
int MsgChatManager::heldCount(MsgOriginProperty origin) const {
    return origin == MSG_ORIGIN_SYNC    ? m_heldSync.size()
           : origin == MSG_ORIGIN_EARLY ? m_heldEarly.size()
                                        : 0;
}

// --- The chat window ---

ChatCarrier MsgChatManager::makeCarrierForm() {
    // The empty carrier has a null widget, which createCarrier takes as "no window".
    if (!m_pageOps || !m_windowOps)
        return {};
    return ChatCarrier::of(
        new MsgCarrierForm(*m_pageOps, *m_windowOps, m_chatWinRequests, m_window, nullptr));
}

// To be called when no window is open: carrierForm() reads the first entry, so a second window
// would be out of reach. The returned pointer is to the copy in the list, since the local one ends
// with this call.
const ChatCarrier* MsgChatManager::createCarrier() {
    const ChatCarrier made = makeCarrierForm();
    if (!made.widget)
        return nullptr;
    m_windows.append(made);
    made.widget->resize(kWindowWidth, kWindowHeight);
    connect(made.notifier, &ChatCarrierNotifier::closed, this, &MsgChatManager::closeCarrierForm);
    return carrierForm();
}

void MsgChatManager::restoreIfMinimized() {
    const ChatCarrier* w = carrierForm();
    QWidget* widget = w ? w->widget : nullptr;
    if (!widget || !widget->isMinimized())
        return;
    // The frameless base restores its own geometry; QWidget::showNormal is not virtual.
    if (auto* frame = qobject_cast<ComWinWidget*>(widget))
        frame->showNormal();
    else
        widget->showNormal();
}

// Brings up the window without choosing a conversation. Until the directory is loaded the user
// gets a message box and no window is made.
void MsgChatManager::slotOpenImChat() {
    if (!m_directory->isLoaded()) {
        execOkBoxForObject(nullptr, tr("提示"), tr("数据未加载完成，请稍后再试"), 1);
        return;
    }
    const ChatCarrier* w = carrierForm();
    if (!w) {
        w = createCarrier();
        if (!w)
            return;
        if (QWidget* widget = w->widget)
            widget->show();
    }
    w->tabs->bringToFront();
}

// Expects an id that the caller has already verified, by directory or group cache. A new window
// gets its conversation before it is shown; an open one just switches to it. A minimised window
// stays so unless the caller adds restoreIfMinimized().
void MsgChatManager::openChat(int kind, const QString& id) {
    const ChatCarrier* w = carrierForm();
    if (!w) {
        w = createCarrier();
        if (!w)
            return;
        w->tabs->showChat(kind, id);
        if (QWidget* widget = w->widget) {
            widget->resize(kWindowWidth, kWindowHeight);
            widget->show();
        }
    } else {
        w->tabs->selectChat(kind, id);
    }
    // Comes after the conversation has been shown or selected, on both paths.
    w->records->refreshUnreadNum(kind, id);
    if (!w->tabs->keepCurrentChat())
        w->tabs->setKeepCurrentChat(true);
    m_directory->selectLatelyEntry(id, kind);
}

// An open window gains the conversation if it lacks it and reports through wasOpen whether it was
// there. A new window starts minimised, whereas openChat shows it at normal size.
void MsgChatManager::showChatWinForRecvChatMsg(int kind, const QString& id, bool& wasOpen) {
    if (const ChatCarrier* w = carrierForm()) {
        w->tabs->findOrAddChat(kind, id, wasOpen);
        return;
    }
    chatmgrlog::info()->print(3, "[im] showChatWinForRecvChatMsg create carrierForm");
    // Set before the window is made, so the caller reads false even when none could be made.
    wasOpen = false;
    const ChatCarrier* w = createCarrier();
    if (!w)
        return;
    w->tabs->addAndSelectChat(kind, id);
    if (QWidget* widget = w->widget) {
        widget->resize(kWindowWidth, kWindowHeight);
        widget->showMinimized();
    }
}

// Runs from the closed signal of the window's own notifier, hence deleteLater rather than a direct
// delete.
void MsgChatManager::closeCarrierForm() {
    // Must come first: an answer to a pending open request would otherwise reach openChat and make
    // a new window right after this one closed.
    clearGroupLookups(tr("聊天窗口已关闭"));
    m_groupCache.clear();
    if (m_windows.isEmpty())
        return;
    // Taking the entry off the list makes carrierForm() null at once, while the widget itself
    // lives until the event loop deletes it.
    m_windows.takeFirst().widget->deleteLater();
}

// --- Requests to open a conversation ---

namespace {
// Calls tr() through the class so that these texts share its translation context.
void showOpenFailure() {
    const QString title = MsgChatManager::tr("打开聊天对话框提示");
    const QString text = MsgChatManager::tr("该员工已离职或状态异常。");
    execOkBoxForObject(nullptr, title, text, 1);
}
} // namespace

// Null is passed for the output because the question is merely whether the id exists. An unknown
// person, department or app, or an unlisted type, falls through to the failure box. An uncached
// group is no failure: the window opens when its details arrive.
void MsgChatManager::recvShowUserChatWinSig(int type, QString id) {
    switch (type) {
    case USER_CHAT_WIDGET:
        if (m_directory->getUser(id, nullptr))
            return openChat(type, id);
        break;
    case GROUP_CHAT_WIDGET:
        if (m_groupCache.contains(id))
            openChat(type, id);
        else
            requestGroupDetail(LookupOpenFromHub, id);
        return;
    case DEPT_CHAT_WIDGET:
        if (m_directory->findDept(id, nullptr))
            return openChat(type, id);
        break;
    case APP_CHAT_WIDGET:
        if (m_directory->findOA(id, nullptr))
            return openChat(type, id);
        break;
    default:
        break;
    }
    showOpenFailure();
}

// Same checks as recvShowUserChatWinSig, but the window is also restored if minimised. For an
// uncached group the purpose LookupOpenFromSignal carries that difference over to
// onGroupDetailReady.
void MsgChatManager::slotShowUserChatWin(int type, QString id) {
    bool known = false;
    switch (type) {
    case USER_CHAT_WIDGET:
        known = m_directory->getUser(id, nullptr);
        break;
    case GROUP_CHAT_WIDGET:
        if (!m_groupCache.contains(id)) {
            requestGroupDetail(LookupOpenFromSignal, id);
            return;
        }
        known = true;
        break;
    case DEPT_CHAT_WIDGET:
        known = m_directory->findDept(id, nullptr);
        break;
    case APP_CHAT_WIDGET:
        known = m_directory->findOA(id, nullptr);
        break;
    default:
        break;
    }
    if (!known) {
        showOpenFailure();
        return;
    }
    openChat(type, id);
    restoreIfMinimized();
}

void MsgChatManager::slotNoticeMessageClick(QString id, int type) { slotShowUserChatWin(type, id); }

// --- Group cache and lookups ---

MsgChatManager::GroupDetailLookup* MsgChatManager::findLookup(const QString& groupId) const {
    // There is one lookup per group at most, because createLookup is called just after this search
    // has found nothing; the first match is therefore the right one.
    for (GroupDetailLookup* l : m_lookups) {
        if (l->groupId == groupId)
            return l;
    }
    return nullptr;
}

// The caller must have made sure that findLookup finds none. The raw pointer belongs to the
// manager until deleteLookup.
MsgChatManager::GroupDetailLookup* MsgChatManager::createLookup(int purpose, const QString& groupId) {
    auto* lookup = new GroupDetailLookup;
    lookup->groupId = groupId;
    lookup->purpose = purpose;
    // Appended before the start: a request may answer before it returns.
    m_lookups.append(lookup);
    return lookup;
}

// While a lookup for the group is pending, a second request is dropped and the purpose of the
// first stands.
void MsgChatManager::requestGroupDetail(int purpose, const QString& groupId) {
    if (findLookup(groupId))
        return;
    startLookup(createLookup(purpose, groupId));
}

void MsgChatManager::startLookup(GroupDetailLookup* lookup) {
    // Copied because the answer may arrive inside startGroupDetail and delete the lookup together
    // with its string.
    const QString groupId = lookup->groupId;
    RunningRequest action = startGroupDetail(groupId, &MsgChatManager::groupDetailCallback, this);
    // Compares pointers without touching the object, which may already be freed here.
    if (m_lookups.contains(lookup))
        lookup->action = action;
    else
        action.release(); // answered at once; the lookup is already gone
}

// Holds a record until the details of its group are known. A lookup already pending keeps its
// purpose, yet the record is not lost: onGroupDetailReady empties all three lists whatever the
// purpose. With LookupOpenFromHub pending, for example, a synced record is routed right after the
// conversation opens.
void MsgChatManager::queueRecordForGroup(int purpose, const QString& groupId, const ActRecordInfo& record,
                                         int origin) {
    GroupDetailLookup* lookup = findLookup(groupId);
    const bool isNew = !lookup;
    if (isNew)
        lookup = createLookup(purpose, groupId);
    if (purpose == LookupReceived) {
        if (origin == MSG_ORIGIN_SYNC)
            lookup->recvSync.append(record);
        else if (origin == MSG_ORIGIN_EARLY)
            lookup->recvEarly.append(record);
    } else if (purpose == LookupForward) {
        lookup->forwards.append(record);
    }
    // Started after the record is queued: an answer given at once would otherwise find the lists
    // empty and delete the lookup.
    if (isNew)
        startLookup(lookup);
}

RunningRequest MsgChatManager::startGroupDetail(const QString& groupId, GroupDetailCallback callback,
                                                void* context) {
    auto* act = new ActGroupDetailMem;
    act->startAsync(groupId, 2, callback, context);
    return RunningRequest(act);
}

// The request takes a plain function, so the manager travels as context; startLookup passes this,
// which makes the cast valid.
void MsgChatManager::groupDetailCallback(const ActGroupDetailMemRsp* reply, void* context) {
    if (context && reply)
        static_cast<MsgChatManager*>(context)->onGroupDetailResult(*reply);
}

void MsgChatManager::onGroupDetailResult(const ActGroupDetailMemRsp& reply) {
    if (!reply.isSucceed) {
        dropGroupLookup(reply.groupId, tr("获取群组信息失败"));
        return;
    }
    ChatGroupInfo group;
    group.members = reply.members;
    // If the detail carries no id, the group is filed under the id that was asked for.
    group.id = reply.detail.id.isEmpty() ? reply.groupId : reply.detail.id;
    group.name = reply.detail.name;
    group.summary = reply.detail.summary;
    group.createTime = reply.detail.createDate;
    group.headImage = QStringLiteral(":/defaultHeadImg/Group.png");
    group.chatType = GROUP_CHAT_WIDGET;
    // Replaces an older entry, which is how a changed group gets its new name and members. It is
    // done before the signal and the routing below, so that groupInfoFor already finds the group
    // there.
    m_groupCache.insert(group.id, group);
    if (Qv_PublicSignal* hub = m_sources.hub)
        emit hub->sigLocalGroupAddToUserListMgr(group.id);
    onGroupDetailReady(group);
}

void MsgChatManager::onGroupDetailReady(const ChatGroupInfo& group) {
    GroupDetailLookup* lookup = findLookup(group.id);
    if (!lookup)
        return;
    // Off the list first: what is routed below may ask for the same group again.
    m_lookups.removeOne(lookup);
    const ChatCarrier* w = carrierForm();
    // LookupReceived and LookupForward reach the default branch: their work lies in the lists
    // below.
    switch (lookup->purpose) {
    case LookupOpenFromHub:
        openChat(group.chatType, group.id);
        break;
    case LookupOpenFromSignal:
        openChat(group.chatType, group.id);
        restoreIfMinimized();
        break;
    case LookupGroupChanged:
        if (w)
            w->updates->updateTabItemInfo(group.chatType, group.id);
        break;
    case LookupGroupChecked:
        if (w)
            w->updates->refreshChatAfterGroupCheck(group.chatType, group.id);
        break;
    default:
        break;
    }
    // Any conversation to be opened is open by now. Synced records go first, then early ones, then
    // forwards. As the lookup is off m_lookups, a window closed during these calls cannot free it
    // under the loops.
    for (const ActRecordInfo& r : qAsConst(lookup->recvSync))
        routeGroupRecord(r, group, MSG_ORIGIN_SYNC);
    for (const ActRecordInfo& r : qAsConst(lookup->recvEarly))
        routeGroupRecord(r, group, MSG_ORIGIN_EARLY);
    for (const ActRecordInfo& r : qAsConst(lookup->forwards))
        sendForwardedRecord(r, group.id, group.chatType);
    deleteLookup(lookup);
}

// Leaves m_lookups alone: the caller removes the pointer or clears the list, or a freed lookup
// would stay findable.
void MsgChatManager::deleteLookup(GroupDetailLookup* lookup) {
    // Possibly inside the request's own callback: deleted once it has returned.
    lookup->action.release();
    delete lookup;
}

// The reason is passed on just when forwards were waiting; otherwise the lookup goes silently.
void MsgChatManager::dropGroupLookup(const QString& groupId, const QString& why) {
    GroupDetailLookup* lookup = findLookup(groupId);
    if (!lookup)
        return;
    m_lookups.removeOne(lookup);
    // Received records are stored already and show when the conversation opens; forwards would
    // be lost without a word.
    const bool lostForwards = !lookup->forwards.isEmpty();
    deleteLookup(lookup);
    if (lostForwards)
        reportForwardFailure(why);
}

// However many lookups held forwards, the user gets a single report. The list is emptied before
// the first delete, so it holds no freed pointers at any time.
void MsgChatManager::clearGroupLookups(const QString& why) {
    bool lostForwards = false;
    const QList<GroupDetailLookup*> lookups = m_lookups;
    m_lookups.clear();
    for (GroupDetailLookup* l : lookups) {
        lostForwards = lostForwards || !l->forwards.isEmpty();
        deleteLookup(l);
    }
    if (lostForwards)
        reportForwardFailure(why);
}

// Types 0 and 1 fetch the details again and differ in what the window refreshes afterwards; the
// old cache entry serves until the answer. Type 2 closes the conversation and forgets the group.
// For an id that is not cached, type 2 alone has an effect, and then for a department the
// directory knows.
void MsgChatManager::slotGroupChange(int type, QString id) {
    const ChatCarrier* w = carrierForm();
    const auto it = m_groupCache.constFind(id);
    if (it != m_groupCache.constEnd()) {
        if (type == 0) {
            requestGroupDetail(LookupGroupChanged, id);
        } else if (type == 1) {
            requestGroupDetail(LookupGroupChecked, id);
        } else if (type == 2) {
            if (w)
                w->tabs->closeItem(it.value().chatType, it.value().id);
            // Has to follow closeItem, whose arguments are read through the iterator that this
            // removal invalidates.
            m_groupCache.remove(id);
        }
        return;
    }
    if (type == 2 && w && m_directory->findDept(id, nullptr))
        w->tabs->closeItem(DEPT_CHAT_WIDGET, id);
}

// --- Events passed to the window ---

void MsgChatManager::recvChangeUserSatus(QString uid, int userstate, int devtp) {
    // Without a window the change is dropped; the manager stores no presence itself.
    if (const ChatCarrier* w = carrierForm())
        w->updates->applyUserStatus(uid, userstate, devtp);
}

void MsgChatManager::recvCurrentUserChangeState(UserStatus state) {
    const ChatCarrier* w = carrierForm();
    if (!w)
        return;
    // State 0 takes the refresh without a value; any other, such as 2, is handed to the group
    // conversations as its number.
    if (int(state) == 0)
        w->updates->refreshOwnState();
    else
        w->updates->refreshGroupChatsOnOwnState(int(state));
}

void MsgChatManager::recvOtherUserHeadImgChange(QString userId, DownloadRsp rsp) {
    // Prefers realPath and falls back to savePath when that is empty.
    if (const ChatCarrier* w = carrierForm())
        w->updates->applyUserHeadImage(rsp.realPath.isEmpty() ? rsp.savePath : rsp.realPath, userId);
}

void MsgChatManager::slotUserInfoUpdate(QString id) {
    if (const ChatCarrier* w = carrierForm())
        w->updates->applyUserInfoUpdate(id);
}

void MsgChatManager::slotHotkeyCutscreenDone() {
    // The shot goes to whichever conversation is current at this moment.
    if (const ChatCarrier* w = carrierForm())
        w->updates->insertShotIntoCurrentChat();
}

void MsgChatManager::slotChatRecordDeleted(QString chatId) {
    // Clears what the window shows; this slot itself touches no store.
    if (const ChatCarrier* w = carrierForm())
        w->records->clearChatRecord(chatId);
}

// --- Images of received text messages ---

void MsgChatManager::slotDlImgInTextMsg(const MsgInformation& msginfo) {
    // The message id is the key, so a repeated signal for a message still being fetched starts
    // nothing. Once the download is finished and removed, the same message can be fetched again.
    for (MsgShotImgDownload* d : qAsConst(m_imgDownloads)) {
        if (d->key() == msginfo.msgId)
            return;
    }
    // The display HTML, already cut to the allow-list: a tag the transcript never shows is never
    // fetched, and the scan does not run over the whole raw body.
    auto* download = new MsgShotImgDownload(m_window.pictures, msginfo.displayHtml, msginfo.msgId,
                                            &MsgChatManager::imgDownloadFinished, this, 1);
    // Listed before the start, so that a download finishing at once would still be found and
    // removed.
    m_imgDownloads.append(download);
    download->start();
}

// The rewritten HTML is not needed: the transcripts hear from the picture queue when a picture
// is in the image cache, and draw cached pictures from there.
void MsgChatManager::imgDownloadFinished(const QString& key, const QString&, void* context) {
    if (context)
        static_cast<MsgChatManager*>(context)->removeImgDownload(key);
}

// Called from the download's own finish callback, so the object is deleted later, after that call
// has returned. Keys are unique in the list, and an unknown key changes nothing.
void MsgChatManager::removeImgDownload(const QString& key) {
    for (int i = 0; i < m_imgDownloads.size(); ++i) {
        if (m_imgDownloads.at(i)->key() == key) {
            m_imgDownloads.takeAt(i)->deleteLater();
            return;
        }
    }
}

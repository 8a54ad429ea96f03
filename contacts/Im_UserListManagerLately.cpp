// The recent-chat list: one ordered list under the hub's root, shown by the three recent views.

#include "contacts/Im_AppItem.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItemWrapper.h"
#include "contacts/Im_UserListManager.h"

#include "contacts/ChatLatelyListView.h"
#include "contacts/Im_ContactsListView.h"
#include "contacts/Im_GroupListView.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserOrgTreeView.h"

#include "contacts/ChatLatelyListView.h"
#include "contacts/Im_DepartmentDataManager.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_GroupDataManager.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_OADataManager.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/LatelyListNode.h"
#include "contacts/LatelyListRoot.h"
#include "im/actions/ImActionRecords.h"
#include "im/store/DBChatContact.h"
#include "storage/UserStoreSource.h"

namespace {
// Keeps the recent chats as child nodes of m_latelyRoot, where a node's position is its row in the
// recent views. A node holds a chat id, a chat type and an unread count; names and last-message
// text belong to the user, group, department or OA object and are looked up when needed. An
// incoming message is first stored on that object, then its entry is moved or inserted at the
// front, or, for a mere update, appended if absent. List changes made here are bracketed by the
// matching Im_LatelyListModel calls, and the views are told after the list has changed.
LatelyListNode* asNode(LatelyListBase* b) {
    return b && !b->isRoot ? static_cast<LatelyListNode*>(b) : nullptr;
}

// The stored recent-conversation row; without one, a row of this id and kind with no unread.
ActContactInfo recentContact(UserStoreSource& stores, const QString& id, int type) {
    ActContactInfo row;
    // Filled in before the lookup because the result of getContact() is not checked: without a
    // chat store the row still names the right chat.
    row.id = id;
    row.groupType = type;
    if (DBChatContact* db = stores.chatContactDb())
        db->getContact(id, type, row);
    return row;
}
} // namespace

int Im_UserListManager::latelyCount() const { return m_latelyRoot->children.size(); }

// With an empty list, id and type are left untouched, so the caller has to test the result before
// using them.
bool Im_UserListManager::firstLatelyEntry(QString& id, int& type) const {
    LatelyListNode* first =
        m_latelyRoot->children.isEmpty() ? nullptr : asNode(m_latelyRoot->children.first());
    if (!first)
        return false;
    id = first->chatObjectId();
    type = first->chatType();
    return true;
}

// Matches id and chat type together. The id alone is not enough: the company's department item and
// the notice account made in loadInitialData() both use getCompanyId() as their id and differ by
// type. Returns a row counted from 0, or -1 when the chat has no entry.
int Im_UserListManager::latelyRowOf(const QString& id, int type) const {
    for (int i = 0; i < m_latelyRoot->children.size(); ++i) {
        LatelyListNode* n = asNode(m_latelyRoot->children.at(i));
        if (n && n->chatObjectId() == id && n->chatType() == type)
            return i;
    }
    return -1;
}

LatelyListNode* Im_UserListManager::findLatelyNode(const QString& id, int type) const {
    const int row = latelyRowOf(id, type);
    return row < 0 ? nullptr : asNode(m_latelyRoot->children.at(row));
}

void Im_UserListManager::selectLatelyEntry(const QString& id, int type) {
    const int row = latelyRowOf(id, type);
    if (row < 0)
        return;
    if (m_chatLatelyView)
        m_chatLatelyView->selectRow(row);
    if (m_latelyView)
        m_latelyView->selectRow(row);
}

void Im_UserListManager::removeLatelyNode(const QString& id, int type) {
    const int row = latelyRowOf(id, type);
    if (row < 0)
        return;
    LatelyListBase* node = m_latelyRoot->children.at(row);
    Im_LatelyListModel::aboutToRemove(m_latelyRoot, row);
    m_latelyRoot->children.removeAt(row);
    Im_LatelyListModel::removed(m_latelyRoot);
    notifyLatelyRowRemoved(row);
    // Freed last, because the model and the views may refer to the node until they have been told
    // that its row is gone.
    delete node;
}

// Entries whose id yields no user are left out, so the result keeps the list's order but can be
// shorter than latelyCount().
QList<Im_UserItemData*> Im_UserListManager::latelyUserItems() const {
    QList<Im_UserItemData*> out;
    for (LatelyListBase* b : m_latelyRoot->children)
        if (LatelyListNode* n = asNode(b))
            if (Im_UserItemData* u = getUserItem(n->chatObjectId()))
                out.append(u);
    return out;
}

QList<Im_GroupItem*> Im_UserListManager::latelyGroupItems() const {
    QList<Im_GroupItem*> out;
    for (LatelyListBase* b : m_latelyRoot->children)
        if (LatelyListNode* n = asNode(b))
            if (Im_GroupItem* g = getGroupItem(n->chatObjectId()))
                out.append(g);
    return out;
}

// Stores the text on the object that owns the chat and reports whether that object was found.
// False, for an unknown id or another chat type, stops both message slots before they touch the
// list, so no entry appears for a chat that has nothing to show.
bool Im_UserListManager::recordLastMessage(const QString& uid, int type, const QString& senderId,
                                           const QString& body, int msgType) {
    switch (type) {
    case USER_CHAT_WIDGET: {
        Im_UserItemData* user = getUserItem(uid);
        if (!user)
            return false;
        m_userStore->setUserLastMessage(m_directoryLookup, user, uid, type, senderId, body, msgType);
        return true;
    }
    case GROUP_CHAT_WIDGET: {
        Im_GroupItem* group = getGroupItem(uid);
        if (!group)
            return false;
        setGroupLastMessage(m_directoryLookup, group, uid, type, senderId, body, msgType);
        return true;
    }
    case DEPT_CHAT_WIDGET: {
        Im_DirItem* dept = findDeptItem(uid);
        if (!dept)
            return false;
        setDeptLastMessage(m_directoryLookup, dept, uid, type, senderId, body, msgType);
        return true;
    }
    case APP_CHAT_WIDGET: {
        Im_OAItem* oa = findOAItem(uid);
        if (!oa)
            return false;
        setOALastMessage(m_directoryLookup, oa, uid, type, senderId, body, msgType);
        return true;
    }
    default:
        return false;
    }
}

void Im_UserListManager::onLastSimpleChatMsg(QString uid, UserChatWidgetType type, QString senderId,
                                             QString msgBody, UserChatMsgType msgType, bool markSelect) {
    if (!recordLastMessage(uid, type, senderId, msgBody, msgType))
        return;
    // Comes after the recording, so that the row shown at the front already has the new text
    // behind it.
    moveLatelyToFront(type, uid, markSelect);
    // A joined group also has a row in tree slot 2, which the recent-list model does not cover, so
    // that row is reported separately.
    if (type == GROUP_CHAT_WIDGET)
        if (Im_GroupItem* g = findGroupItem(uid))
            Im_DirTreeModel::changed(2, g);
}

void Im_UserListManager::onUpdateLastChatMsg(QString uid, UserChatWidgetType chatObjType, QString senderId,
                                             QString msgBody, UserChatMsgType msgType) {
    if (!recordLastMessage(uid, chatObjType, senderId, msgBody, msgType))
        return;
    // Keeps the order, unlike onLastSimpleChatMsg(): an existing entry stays at its row and a
    // missing one goes to the end.
    ensureLatelyEntry(chatObjType, uid);
    if (chatObjType == GROUP_CHAT_WIDGET)
        if (Im_GroupItem* g = findGroupItem(uid))
            Im_DirTreeModel::changed(2, g);
    resetLatelyViews();
}

void Im_UserListManager::moveLatelyToFront(int type, const QString& id, bool markSelect) {
    if (!findChatObject(type, id))
        return;
    const int row = latelyRowOf(id, type);
    if (row >= 0) {
        // The list holds pointers, so node stays valid across the move, while row keeps the old
        // position that the views are given.
        LatelyListBase* node = m_latelyRoot->children.at(row);
        // An entry at row 3 goes to 0, and the former rows 0 to 2 become 1 to 3. When
        // aboutToMove() returns false no move has been announced, so moved() must not follow; row
        // 0 is reported as changed instead, which still gets its new text drawn.
        const bool moving = Im_LatelyListModel::aboutToMove(m_latelyRoot, row, 0);
        m_latelyRoot->children.move(row, 0);
        if (moving)
            Im_LatelyListModel::moved(m_latelyRoot);
        else
            Im_LatelyListModel::changed(m_latelyRoot, 0);
        if (m_latelyView)
            m_latelyView->on_userMoveToFrist(asNode(node), row);
        if (m_singleLatelyView)
            m_singleLatelyView->on_userMoveToFrist(asNode(node), row);
        if (m_chatLatelyView)
            m_chatLatelyView->on_userMoveToFrist(asNode(node), row, markSelect);
        return;
    }
    // Read before the insert is announced, so that nothing comes between the announcement and the
    // prepend. The new entry starts with the unread count of the stored row.
    const ActContactInfo contact = recentContact(m_stores, id, type);
    Im_LatelyListModel::aboutToInsert(m_latelyRoot, 0);
    m_latelyRoot->children.prepend(new LatelyListNode(id, type, contact.msgNum));
    Im_LatelyListModel::inserted(m_latelyRoot);
    if (m_latelyView)
        m_latelyView->on_itemInsertToFrist();
    if (m_singleLatelyView)
        m_singleLatelyView->on_itemInsertToFrist();
    if (m_chatLatelyView)
        m_chatLatelyView->on_itemInsertToFrist(markSelect);
}

void Im_UserListManager::ensureLatelyEntry(int type, const QString& id) {
    Im_Item* object = findChatObject(type, id);
    if (!object)
        return;
    if (latelyRowOf(id, type) < 0) {
        const ActContactInfo contact = recentContact(m_stores, id, type);
        // A list of 5 gets its new node at row 5, so the size before the append is the row to
        // announce. The check above also matters here: appendLatelyNode() refuses a duplicate, and
        // the announced row would then not exist.
        const int row = m_latelyRoot->children.size();
        Im_LatelyListModel::aboutToInsert(m_latelyRoot, row);
        appendLatelyNode(id, type, contact.msgNum);
        Im_LatelyListModel::inserted(m_latelyRoot);
    }
    // Runs for an entry that was already there too, since the text on its object may have changed.
    refreshLatelyRows(object);
}

void Im_UserListManager::notifyLatelyRowRemoved(int row) {
    if (row < 0)
        return;
    if (m_latelyView)
        m_latelyView->on_itemRemove(row);
    if (m_singleLatelyView)
        m_singleLatelyView->on_itemRemove(row);
    if (m_chatLatelyView)
        m_chatLatelyView->on_itemRemove(row);
}

void Im_UserListManager::resetLatelyViews() { Im_LatelyListModel::resetAll(m_latelyRoot); }

void Im_UserListManager::refreshChatObjectRows(int type, const QString& id) {
    if (Im_Item* object = findChatObject(type, id))
        refreshLatelyRows(object);
}

void Im_UserListManager::slotLatelyUnreadNumChange(UserChatWidgetType type, QString chatObjId) {
    LatelyListNode* node = findLatelyNode(chatObjId, type);
    if (!node)
        return;
    // The signal carries no number. The count is read back from the chat store, which therefore
    // has to hold the new value before this slot runs.
    node->setUnreadCount(recentContact(m_stores, chatObjId, type).msgNum);
    refreshChatObjectRows(type, chatObjId);
}

void Im_UserListManager::slotRecvContactInfo(const QList<IMSyncContactInfo>& listContactInfo,
                                             const QList<IMSyncReadedInfo>& listReadedInfo) {
    const auto apply = [this](const QString& id, int type, int count) {
        LatelyListNode* node = findLatelyNode(id, type);
        // Chats without an entry are not added here, and an unchanged count returns before any row
        // is refreshed.
        if (!node || node->unreadCount() == count)
            return;
        node->setUnreadCount(count);
        node->setBadgeEnabled(true);
        refreshChatObjectRows(type, id);
    };
    for (const IMSyncContactInfo& c : listContactInfo)
        apply(c.id, c.groupType, c.msgNum);
    // Read states are applied after the contacts, so they win for a chat named in both lists: 4
    // from the contact and then 0 from the read state leaves 0.
    for (const IMSyncReadedInfo& r : listReadedInfo)
        apply(r.contactId, r.sessionType, r.unreadNum);
}

// Changes the mark on the chat object and nothing else; the stored session setting is the business
// of whoever announces the change, as setNoDisturbFor() does.
void Im_UserListManager::slotSessionNoDisturbChanged(QString contactId, UserChatWidgetType contactType,
                                                     bool isNoDisturb) {
    Im_Item* object = nullptr;
    switch (contactType) {
    case USER_CHAT_WIDGET:
    case GROUP_CHAT_WIDGET:
    case DEPT_CHAT_WIDGET:
    case APP_CHAT_WIDGET:
        object = findChatObject(contactType, contactId);
        break;
    default:
        break;
    }
    if (object)
        object->setNoDisturb(isNoDisturb);
}

void Im_UserListManager::slotSessionSettingChanged(QList<SettingContactInfo> settings) {
    // The contact type arrives as a plain number. A value outside the four chat types ends in the
    // default branch of the slot and changes nothing.
    for (const SettingContactInfo& s : settings)
        slotSessionNoDisturbChanged(s.contactId, UserChatWidgetType(s.contactType), s.isNoDisturb);
}

// The hub's views: made on demand over the hub's roots, embedded and destroyed by the widgets
// that show them.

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
#include "contacts/Im_ContactsListView.h"
#include "contacts/Im_DepartmentDataManager.h"
#include "contacts/Im_GroupDataManager.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_GroupListView.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_SingleLatelyListDelegate.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserOrgTreeView.h"

// Each view is made only if its pointer is empty, so repeated calls add nothing. The two list
// views made here and the chat list all show the same m_latelyRoot, so one change to that root
// concerns three views.
void Im_UserListManager::createListViews() {
    orgTreeView();
    contactsListView();
    groupListView();
    if (!m_latelyView) {
        m_latelyView = new Im_LatelyListView;
        m_latelyView->setRoot(m_latelyRoot);
    }
    if (!m_singleLatelyView) {
        m_singleLatelyView = new Im_LatelyListView;
        // setItemDelegate does not delete the delegate it replaces, so the old one is freed by
        // hand first. The new one is a child of the view and goes with it.
        delete m_singleLatelyView->itemDelegate();
        m_singleLatelyView->setItemDelegate(new Im_SingleLatelyListDelegate(m_singleLatelyView));
        m_singleLatelyView->setRoot(m_latelyRoot);
    }
    chatLatelyListView();
}

// The pointer is stored before refreshDeptRows and restoreExpandedDepts run, so a nested call to
// this method returns the same view instead of making a second. The root comes first because both
// steps concern its rows.
Im_UserOrgTreeView* Im_UserListManager::orgTreeView() {
    if (!m_orgTreeView) {
        m_orgTreeView = new Im_UserOrgTreeView;
        m_orgTreeView->setRoot(m_orgRoot);
        refreshDeptRows();
        restoreExpandedDepts();
    }
    return m_orgTreeView;
}

Im_ContactsListView* Im_UserListManager::contactsListView() {
    if (!m_contactsView) {
        m_contactsView = new Im_ContactsListView;
        m_contactsView->setRoot(m_contactsRoot);
        // expandAll opens only rows the model already has, so it must follow setRoot.
        m_contactsView->expandAll();
    }
    return m_contactsView;
}

Im_GroupListView* Im_UserListManager::groupListView() {
    if (!m_groupView) {
        m_groupView = new Im_GroupListView;
        m_groupView->setRoot(m_groupsRoot);
    }
    return m_groupView;
}

ChatLatelyListView* Im_UserListManager::chatLatelyListView() {
    if (!m_chatLatelyView) {
        m_chatLatelyView = new ChatLatelyListView;
        m_chatLatelyView->setRoot(m_latelyRoot);
    }
    return m_chatLatelyView;
}

// Unlike the accessors above, this one and the next create nothing: they return null until
// createListViews has run.
Im_LatelyListView* Im_UserListManager::latelyListView() const { return m_latelyView; }

Im_LatelyListView* Im_UserListManager::singleLatelyListView() const { return m_singleLatelyView; }

// Drops pointers and deletes no view. The departments let go of their row widgets first, since
// those widgets belong to the tree being given up. The next call to an accessor such as
// orgTreeView builds a new view.
void Im_UserListManager::releaseListViews() {
    for (Im_DirItem* d : m_deptStore->allDepts())
        d->setItemWidget(nullptr);
    m_chatLatelyView = nullptr;
    m_orgTreeView = nullptr;
    m_contactsView = nullptr;
    m_groupView = nullptr;
}

// The same item can have a row in all three recent-chat views, so each existing one is asked to
// refresh it.
void Im_UserListManager::refreshLatelyRows(Im_Item* item) {
    if (!item)
        return;
    if (m_latelyView)
        m_latelyView->refreshItem(item);
    if (m_singleLatelyView)
        m_singleLatelyView->refreshItem(item);
    if (m_chatLatelyView)
        m_chatLatelyView->refreshItem(item);
}

// Only repaints the visible area; row order and heights are not recalculated. The casts give the
// three views one common pointer type for the loop, and a missing view comes through as null and
// is skipped.
void Im_UserListManager::relayoutLatelyViews() {
    for (QTreeView* v :
         {static_cast<QTreeView*>(m_latelyView.data()), static_cast<QTreeView*>(m_singleLatelyView.data()),
          static_cast<QTreeView*>(m_chatLatelyView.data())})
        if (v)
            v->viewport()->update();
}

// The contacts and group views are not repainted here.
void Im_UserListManager::relayoutViews() {
    if (m_orgTreeView)
        m_orgTreeView->viewport()->update();
    relayoutLatelyViews();
}

// For any kind other than user, directory or company the item stays null and is still passed on to
// selectItem, which scrolls only when it gets a valid index.
void Im_UserListManager::selectUserOrDept(const QString& id, int kind) {
    Im_Item* item = nullptr;
    if (kind == IM_KIND_USER)
        item = m_userStore->findUser(id);
    else if (kind == IM_KIND_DIR || kind == IM_KIND_COMPANY)
        item = findDeptItem(id);
    if (m_orgTreeView)
        m_orgTreeView->selectItem(item);
}

// An unknown id or a group whose type is not 1 leaves the current selection as it is.
void Im_UserListManager::selectGroup(const QString& groupId) {
    Im_GroupItem* group = findGroupItem(groupId);
    if (group && group->groupType() == 1 && m_groupView)
        m_groupView->selectItem(group);
}

/*
 * Builds the client's directory hub, answers lookups by id and tears everything down again. The
 * constructor makes one store per kind of item and four hidden roots, subscribes to the signal hub
 * and then publishes the object through instance(). Lookups go to the store of their kind, with
 * fallbacks for retired groups and the company. The row primitives at the end change a directory
 * root's children and announce the change to the tree models, so code that adds or moves rows
 * should go through them. Stores own the items, roots only arrange them, and teardown follows that
 * split.
 */
#include "contacts/Im_UserListManager.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_AppItem.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItemWrapper.h"

#include "contacts/ChatLatelyListView.h"
#include "contacts/Im_ContactsListView.h"
#include "contacts/Im_GroupListView.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserOrgTreeView.h"

#include "app/Qv_PublicSignal.h"
#include "contacts/Im_AppDataManager.h"
#include "contacts/Im_ContactDataManager.h"
#include "contacts/Im_DepartmentDataManager.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_GroupDataManager.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_OADataManager.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserItemWrapper.h"
#include "contacts/LatelyListNode.h"
#include "contacts/LatelyListRoot.h"
#include "contacts/OrgUpdateCompare.h"
#include "contacts/ServerHubRequests.h"
#include "storage/UserStoreSource.h"
#include "ui/frame/GroupHelpers.h"

#include <QElapsedTimer>
#include <QThread>

namespace {
// Not an owner: set as the constructor's last step and cleared by the destructor.
Im_UserListManager* g_hub = nullptr;
}

Im_UserListManager::Im_UserListManager(ContactsHubOps* ops, DirectoryLookup& directory,
                                       UserStoreSource& stores, HubRequests* requests,
                                       CacheRelease* beforeTrim, QObject* parent)
    : QObject(parent), m_ops(ops), m_directoryLookup(directory), m_stores(stores), m_beforeTrim(beforeTrim) {
    // Requests passed in stay the caller's. Those made here belong to m_ownRequests, which is
    // destroyed only after the destructor's body, so they still exist while the running requests
    // are released there.
    if (!requests) {
        m_ownRequests = std::make_unique<ServerHubRequests>(stores, nullptr);
        requests = m_ownRequests.get();
    }
    m_requests = requests;
    // The stores below are still null here, so the comparison object may keep the hub pointer but
    // must not look anything up through it while being constructed.
    m_orgCompare = new OrgUpdateCompare(this, stores);
    m_userStore = new Im_UserDataManager(ops);
    m_groupStore = new Im_GroupDataManager;
    m_deptStore = new Im_DepartmentDataManager;
    m_contactStore = new Im_ContactDataManager;
    m_appStore = new Im_AppDataManager;
    m_oaStore = new Im_OADataManager;
    m_orgRoot = new Im_DirItem(QString(), QStringLiteral("root"), 0, false);
    m_contactsRoot = new Im_DirItem(QString(), QStringLiteral("root"), 0, false);
    m_groupsRoot = new Im_DirItem(QString(), QStringLiteral("root"), 0, false);
    m_latelyRoot = new LatelyListRoot;

    // Without a signal hub the object still answers lookups; it just receives no pushed changes.
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(hub, &Qv_PublicSignal::sigUpdateCompanyInfo, this, &Im_UserListManager::on_CompanyNameUpdate);
        connect(hub, &Qv_PublicSignal::sigUserStatusChange, this, &Im_UserListManager::on_changeOnline);
        connect(hub, &Qv_PublicSignal::sigCurrSignChange, this, &Im_UserListManager::on_CurrSignUpdate);
        connect(hub, &Qv_PublicSignal::sigGroupChangeToUserListMgr, this, &Im_UserListManager::onGroupChange);
        connect(hub, &Qv_PublicSignal::sigLocalGroupAddToUserListMgr, this,
                &Im_UserListManager::slotAddGroupFromLocal);
        connect(hub, &Qv_PublicSignal::sigGroupDeleteToUserListMgr, this, &Im_UserListManager::onGroupDelete);
        connect(hub, &Qv_PublicSignal::sigPushOrgTOperate, this, &Im_UserListManager::slotOrgTGet);
        connect(hub, &Qv_PublicSignal::sigLastSimpleChatMsg, this, &Im_UserListManager::onLastSimpleChatMsg);
        connect(hub, &Qv_PublicSignal::sigUpdateSimpleChatMsg, this,
                &Im_UserListManager::onUpdateLastChatMsg);
        connect(hub, &Qv_PublicSignal::sigGroupChange, this, &Im_UserListManager::on_getGroupChange);
        connect(hub, &Qv_PublicSignal::sigSessionSettingChanged, this,
                &Im_UserListManager::slotSessionSettingChanged);
        connect(hub, &Qv_PublicSignal::sigSessionNoDisturbChanged, this,
                &Im_UserListManager::slotSessionNoDisturbChanged);
        connect(hub, &Qv_PublicSignal::sigUnreadMsgNumUpdate, this,
                &Im_UserListManager::slotLatelyUnreadNumChange);
    }
    // Published last, so nobody gets a half-built hub from instance(). A second hub would take the
    // place of the first.
    g_hub = this;
}

Im_UserListManager::~Im_UserListManager() {
    // If a later hub has replaced this one, its pointer must stay.
    if (g_hub == this)
        g_hub = nullptr;
    // Requests are let go before any store is deleted, because their completions work on the
    // stores and roots.
    for (RunningRequest* request :
         {&m_orgAction, &m_groupListAction, &m_appListAction, &m_groupDetailAction, &m_companyAction})
        request->release();
    for (RunningRequest& action : m_orgPushActions)
        action.release();
    m_orgPushActions.clear();
    // A running pass reads only its snapshot and the store; wait for it to hand the object back.
    QElapsedTimer waited;
    waited.start();
    // Polls every 2 ms for at most 10 seconds, with the calling thread blocked. Sleeping does not
    // run the event loop, so queued signals are not delivered meanwhile.
    while (m_orgCompare->isBusy() && waited.elapsed() < 10000)
        QThread::msleep(2);
    // After a wait that ran out, the deletion is left to the event loop instead of being done
    // here.
    if (m_orgCompare->isBusy())
        m_orgCompare->deleteLater();
    else
        delete m_orgCompare;
    // The windows go through deleteLater, so one whose own signal is still on the call stack is
    // not destroyed underneath it.
    if (m_deleteGroup)
        m_deleteGroup->deleteLater();
    if (m_exitGroup)
        m_exitGroup->deleteLater();
    if (m_discussManager)
        m_discussManager->deleteLater();
    // The roots own none of their children: the stores delete the items.
    for (Im_DirItem* root : {m_orgRoot, m_contactsRoot, m_groupsRoot})
        Im_DirTreeModel::forgetRoot(root);
    delete m_orgRoot;
    delete m_contactsRoot;
    delete m_groupsRoot;
    Im_LatelyListModel::forgetRoot(m_latelyRoot);
    // Unlike the directory items, recent-chat nodes belong to no store, so they are deleted here,
    // before the root whose list holds them.
    qDeleteAll(m_latelyRoot->children);
    delete m_latelyRoot;
    delete m_userStore;
    delete m_groupStore;
    delete m_deptStore;
    delete m_contactStore;
    delete m_oaStore;
    delete m_appStore;
    m_orgPushQueue.clear();
}

Im_UserListManager* Im_UserListManager::instance() { return g_hub; }

Im_UserItemData* Im_UserListManager::findUserItem(const QString& id) const {
    return m_userStore->findUser(id);
}

// Const only for the hub itself: an unknown id can add a user to the store. Use findUserItem to
// test whether a user is known.
Im_UserItemData* Im_UserListManager::getUserItem(const QString& id) const {
    return m_userStore->getOrCreateUser(id);
}

Im_UserItemData* Im_UserListManager::findUserItemByMail(const QString& mail) const {
    return m_userStore->findUserByMailAddress(mail);
}

Im_GroupItem* Im_UserListManager::findGroupItem(const QString& id) const {
    return m_groupStore->findGroup(id);
}

// The joined item wins over a retired one of the same id. The fallback lets a recent chat still
// show a group the user has left.
Im_GroupItem* Im_UserListManager::getGroupItem(const QString& id) const {
    if (Im_GroupItem* g = m_groupStore->findGroup(id))
        return g;
    return m_groupStore->findRetiredGroup(id);
}

Im_DirItem* Im_UserListManager::findDeptItemById(const QString& id) const {
    return m_deptStore->findDept(id);
}

// The company is the first child of the organisation root and is looked for separately, so its id
// resolves here even when the department store does not know it.
Im_DirItem* Im_UserListManager::findDeptItem(const QString& id) const {
    if (Im_DirItem* d = m_deptStore->findDept(id))
        return d;
    Im_DirItem* company = companyRootItem();
    return company && company->id() == id ? company : nullptr;
}

// Relies on the company staying at row 0. The kind check is what permits the cast, and anything
// else in that place gives null.
Im_DirItem* Im_UserListManager::companyRootItem() const {
    Im_Item* first = m_orgRoot->childAt(0);
    return first && first->kind() == IM_KIND_COMPANY ? static_cast<Im_DirItem*>(first) : nullptr;
}

Im_OAItem* Im_UserListManager::findOAItem(const QString& id) const { return m_oaStore->find(id); }

Im_AppItem* Im_UserListManager::findAppItem(const QString& id) const { return m_appStore->find(id); }

// Maps a chat's type and id to its item. An unknown user id may produce a placeholder, an unknown
// group id gives null, and a department chat may also name the company. A new chat type needs its
// own case, or it resolves to null.
Im_Item* Im_UserListManager::findChatObject(int chatType, const QString& id) const {
    switch (chatType) {
    case USER_CHAT_WIDGET:
        return getUserItem(id);
    case GROUP_CHAT_WIDGET:
        return getGroupItem(id);
    case DEPT_CHAT_WIDGET:
        return findDeptItem(id);
    case APP_CHAT_WIDGET:
        return findOAItem(id);
    default:
        return nullptr;
    }
}

const QMap<QString, Im_UserItemData*>& Im_UserListManager::allUserItems() const {
    return m_userStore->allUsers();
}

const QMap<QString, Im_UserItemData*>& Im_UserListManager::userSearchKeys() const {
    return m_userStore->keptUsers();
}

const QMap<QString, Im_UserItemData*>& Im_UserListManager::userSearchKeys2() const {
    return m_userStore->placeholderUsers();
}

const QMap<QString, Im_GroupItem*>& Im_UserListManager::allGroupItems() const {
    return m_groupStore->joinedGroups();
}

const QMap<QString, Im_GroupItem*>& Im_UserListManager::retiredGroupItems() const {
    return m_groupStore->retiredGroups();
}

const QMap<QString, Im_DirItem*>& Im_UserListManager::allDeptItems() const { return m_deptStore->allDepts(); }

// Returned by value, unlike the other maps, so a caller's changes to it do not reach the store.
QMap<QString, Im_OAItem*> Im_UserListManager::allOAItems() const {
    return m_oaStore ? m_oaStore->allOAItems() : QMap<QString, Im_OAItem*>();
}

// Does not try the company root; collectDeptUserIdsFallback does. In both, an id that is not found
// leaves the list as it was.
void Im_UserListManager::collectDeptUserIds(const QString& deptId, QStringList& ids) const {
    if (Im_DirItem* d = findDeptItemById(deptId))
        d->collectUserIds(ids);
}

void Im_UserListManager::collectDeptUserIdsFallback(const QString& deptId, QStringList& ids) const {
    if (Im_DirItem* d = findDeptItem(deptId))
        d->collectUserIds(ids);
}

// Collects the department's whole id list on each call, so for many users of one department it is
// cheaper to collect once and test against that list.
bool Im_UserListManager::isUserInDept(const QString& deptId, const QString& userId) const {
    Im_DirItem* d = findDeptItemById(deptId);
    if (!d)
        return false;
    QStringList ids;
    d->collectUserIds(ids);
    return ids.contains(userId);
}

void Im_UserListManager::collectUsersByMode(QList<Im_UserItemData*>& list, int mode) const {
    if (m_userStore)
        m_userStore->usersSortedByPinyin(list, mode);
}

// Answered through the organisation database, not from the tree. An empty id leaves the list
// untouched.
void Im_UserListManager::usersManagedBy(const QString& userId, QList<Im_UserItemData*>& list) const {
    if (!userId.isEmpty())
        m_userStore->usersManagedByFromStore(m_stores.orgDb(), userId, list);
}

Im_GroupItem* Im_UserListManager::firstGroupItem() const {
    Im_Item* first = m_groupsRoot->childAt(0);
    return first && first->kind() == IM_KIND_GROUP ? static_cast<Im_GroupItem*>(first) : nullptr;
}

// Inserts the row and notifies the models, but leaves the item's parent alone; placeItem sets
// both. Returns the new row, or -1 on a null argument.
int Im_UserListManager::insertChildRow(Im_DirItem* dept, Im_Item* item, int slot) {
    if (!dept || !item)
        return -1;
    // The row has to be known before the insertion because the models are told first.
    // insertChildSorted is not given it, so both must arrive at the same place: if 2 is announced,
    // the item has to land at 2.
    const int row = dept->sortedPosition(item);
    Im_DirTreeModel::aboutToInsert(slot, dept, row);
    dept->insertChildSorted(item, slot);
    Im_DirTreeModel::inserted(slot, dept, row);
    return row;
}

// An item that is not a child gives -1 without notifying the models, so removing it twice does not
// announce a row that is not there.
int Im_UserListManager::removeChildRow(Im_DirItem* dept, Im_Item* item, int slot) {
    if (!dept || !item)
        return -1;
    const int row = dept->indexOfChild(item);
    if (row < 0)
        return -1;
    Im_DirTreeModel::aboutToRemove(slot, dept, row);
    dept->removeChild(item, slot);
    Im_DirTreeModel::removed(slot, dept, row);
    return row;
}

// The parent is set before the row appears, so a view reacting to the insertion can already walk
// up from the item.
void Im_UserListManager::placeItem(Im_DirItem* dept, Im_Item* item, int slot) {
    if (!dept || !item)
        return;
    item->setParentItem(slot, dept);
    insertChildRow(dept, item, slot);
}

// Mirrors placeItem: the row goes while the parent is still set, then the parent is cleared. It is
// cleared even when the department is null or did not hold the item.
void Im_UserListManager::unplaceItem(Im_DirItem* dept, Im_Item* item, int slot) {
    if (dept && item)
        removeChildRow(dept, item, slot);
    if (item)
        item->setParentItem(slot, nullptr);
}

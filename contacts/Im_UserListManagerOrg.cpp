// Organisation changes: the push queue, reloads through the comparison worker, and the company,
// head image, signature and administrator updates.

#include "app/FileLogger.h"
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
#include "contacts/Im_UserDirItemWidget.h"
#include "contacts/Im_UserOrgTreeView.h"

#include "app/Pinyin.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Im_DepartmentDataManager.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserDirItemWidget.h"
#include "contacts/Im_UserItemWrapper.h"
#include "contacts/Im_UserOrgTreeView.h"
#include "contacts/LatelyListNode.h"
#include "contacts/OrgUpdateCompare.h"
#include "org/ActCompanyGetMy.h"
#include "org/ActOrgGet.h"
#include "org/DBOrg.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "storage/UserStoreSource.h"

#include <QDebug>
#include <QTimer>

namespace {
// Linear search by id. The first match wins, and -1 tells the caller that the record is absent, so
// check the result before using it as an index.
int indexOfDeptRecord(const QList<DeptInfo>& records, const QString& id) {
    for (int i = 0; i < records.size(); ++i)
        if (records.at(i).id == id)
            return i;
    return -1;
}

// Slot 0 is the parent link used for organisation placement throughout these methods. The kind
// check guards the static_cast: an item that is null, unplaced, or under a parent of another kind
// gives nullptr, which callers read as "not placed in the organisation".
Im_DirItem* parentDirOf(Im_Item* item) {
    Im_Item* p = item ? item->parentItem(0) : nullptr;
    return p && (p->kind() == IM_KIND_DIR || p->kind() == IM_KIND_COMPANY) ? static_cast<Im_DirItem*>(p)
                                                                           : nullptr;
}
} // namespace

// A push that arrives before the organisation is ready is dropped, not stored. Later ones join the
// end of the queue, so they are applied in order of arrival.
void Im_UserListManager::slotOrgTGet(const OrgPushParam& orgPushStr) {
    qvLog()->print(3, "[Contacts] organisation update pushed");
    if (!m_orgReady)
        return;
    m_orgPushQueue.append(orgPushStr);
    processNextOrgPush();
}

// Runs one push at a time. m_orgPushBusy stays set from here until the push has been applied, so a
// call in between returns at once and the push waits in the queue. The flag is cleared in
// onOrgPushFetched, or in slotOrgUpdComFinish for operation 8.
void Im_UserListManager::processNextOrgPush() {
    if (m_orgPushBusy)
        return;
    m_orgPushBusy = true;
    if (m_orgPushQueue.isEmpty()) {
        m_orgPushBusy = false;
        return;
    }
    const OrgPushParam push = m_orgPushQueue.takeFirst();
    QPointer<Im_UserListManager> self(this);
    // The callback has to know its own request, but the handle exists only once startOrgRequest
    // returns. The shared holder starts empty and is filled afterwards. The callback tests it
    // before use, which also covers an answer that comes before it is filled.
    auto own = std::make_shared<RunningRequest>();
    m_pushRequestRunning = true;
    RunningRequest request = startOrgRequest(1, [self, push, own](const ActOrgGetRsp& r) {
        if (!self)
            return;
        // The push's own request is done; a reload still in flight is left alone.
        if (*own) {
            self->m_orgPushActions.removeOne(*own);
            own->release();
        }
        self->onOrgPushFetched(r, push);
    });
    *own = request;
    if (request)
        m_orgPushActions.append(request);
}

// Applies the push once its request has answered. Most operations finish inside the switch, and
// the queue moves on from here. Operation 8 only starts a comparison, so the queue stays held
// until slotOrgUpdComFinish. With 8 and then 1 queued, the user update of 1 waits for the
// comparison to end.
void Im_UserListManager::onOrgPushFetched(const ActOrgGetRsp& result, const OrgPushParam& push) {
    // Cleared before the switch: slotOrgUpdComFinish refuses to free the queue while this flag is
    // set, and operation 8 relies on it to do so.
    m_pushRequestRunning = false;
    switch (push.operation) {
    case 0:
        slotAddUserItemToMagr(push.userId);
        break;
    case 1:
        updateUserFromDb(push.userId);
        break;
    case 2:
        rebuildUserPlacement(push.userId);
        break;
    case 4:
        slotAddDeptToMagr(push.targetId);
        break;
    case 5:
        slotDelDeptFromMagr(push.targetId);
        break;
    case 6:
        updateDeptFromRecord(result, push.targetId);
        break;
    case 7:
        moveUsersBetweenDepts(push.sourceType, push.targetType, push.sourceId, push.targetId, push.userIds);
        break;
    case 8:
        m_orgCompare->addPending();
        startOrgCompare();
        break;
    default:
        break;
    }
    emit sigcompanyTotalAndOnlineNum(m_orgRoot);
    // An unknown operation code also passes through here, so it cannot block the pushes behind it.
    if (push.operation != 8) {
        m_orgPushBusy = false;
        processNextOrgPush();
    }
    emit sigUpdateOrgGroup();
}

// Starts a reload outside the push queue. Any earlier reload handle is released first, because
// m_orgAction holds just one.
void Im_UserListManager::slotUpdateData() {
    m_orgAction.release();
    QPointer<Im_UserListManager> self(this);
    auto own = std::make_shared<RunningRequest>();
    RunningRequest request = startOrgRequest(1, [self, own](const ActOrgGetRsp&) {
        if (!self)
            return;
        // A newer reload may have replaced m_orgAction in the meantime. Only the request that is
        // still the current one may release it, otherwise the newer one would lose its handle.
        if (*own && self->m_orgAction == *own)
            self->m_orgAction.release();
        self->onOrgReloaded();
    });
    *own = request;
    m_orgAction = request;
}

void Im_UserListManager::onOrgReloaded() {
    if (!m_orgCompare)
        return;
    m_orgCompare->addPending();
    startOrgCompare();
}

// Hands the users and departments now in the stores to the comparison. A pending entry is added
// before each new request for a pass; the repeat in slotOrgUpdComFinish adds none, as it works off
// those already counted.
void Im_UserListManager::startOrgCompare() {
    if (m_orgCompare)
        m_orgCompare->startCompare(m_userStore->allUsers(), m_deptStore->allDepts());
}

// End of one comparison pass. Changes that were announced during the pass show up as a pending
// count above zero and start another pass, so sigOrgReloadFinish goes out and the queue is freed
// only after the last one.
void Im_UserListManager::slotOrgUpdComFinish() {
    emit sigcompanyTotalAndOnlineNum(m_orgRoot);
    if (m_orgCompare->pendingCount() > 0) {
        startOrgCompare();
        return;
    }
    emit sigOrgReloadFinish();
    // A reload's pass may end while a push's own request runs; that push still holds the queue.
    if (m_pushRequestRunning)
        return;
    m_orgPushBusy = false;
    processNextOrgPush();
}

// Adds a user from the local database. Status 1 means the person is not to be shown, so nothing is
// created. For a user who is already there only the data is refreshed; the department rows stay as
// they are.
void Im_UserListManager::slotAddUserItemToMagr(QString userid) {
    DBOrg* db = m_stores.orgDb();
    PersonInfo person;
    if (!db || !db->getPerson(userid, person))
        return;
    QList<DeptInfo> depts;
    db->getDeptsOfUser(userid, depts);
    if (person.status == 1)
        return;
    if (Im_UserItemData* existing = findUserItem(userid)) {
        // A repeated add: the user is already shown; bring its data up to date.
        m_userStore->updateUserFromRecord(existing, person);
        Im_DirTreeModel::changed(0, existing);
        return;
    }
    if (Im_UserItemData* kept = m_userStore->findKeptUser(userid)) {
        // Back in the organisation: the kept item of a recent chat is replaced by a new one.
        m_userStore->removeKeptUser(kept);
        delete kept;
    }
    if (Im_UserItemData* user = m_userStore->createUser(person))
        placeUserInDepts(depts, user);
}

// Gives the user one row per known department. The first takes the user item itself, each further
// one a wrapper around it. With departments A, B and C where B is unknown, A gets the item and C a
// wrapper. An empty list puts the user directly under the company.
void Im_UserListManager::placeUserInDepts(const QList<DeptInfo>& records, Im_UserItemData* user) {
    Im_DirItem* company = companyRootItem();
    if (!company || !user)
        return;
    if (records.isEmpty()) {
        placeItem(company, user, 0);
        countMemberIn(company, user);
        return;
    }
    int i = 0;
    for (const DeptInfo& r : records) {
        Im_DirItem* dept = findDeptItemById(r.id);
        // A record may name the company itself, which is not found as a department, so its id is
        // compared separately. An unknown target is skipped, as is one that already holds the
        // user's own row.
        Im_DirItem* target = dept ? dept : (r.id == company->id() ? company : nullptr);
        if (!target || target->indexOfChild(user) >= 0)
            continue;
        Im_UserItem* row = user;
        if (i > 0) {
            auto* wrapper = new Im_UserItemWrapper(user);
            user->wrappers().append(wrapper);
            row = wrapper;
        }
        // Counts placements, not records. Skipped records leave it at 0, so the user's own row
        // still goes to the first department that is really found.
        ++i;
        placeItem(target, row, 0);
        countMemberIn(target, row);
    }
}

// Brings one user in line with the database: removed for status 1, refreshed if present, created
// and placed if not. The department list is used only for a new user; a present one keeps its
// rows, and changed departments are the job of rebuildUserPlacement.
void Im_UserListManager::updateUserFromDb(const QString& userId) {
    DBOrg* db = m_stores.orgDb();
    PersonInfo person;
    if (!db || !db->getPerson(userId, person))
        return;
    QList<DeptInfo> depts;
    db->getDeptsOfUser(userId, depts);
    // The signed-in user's details are also held by this manager and in the account table, so both
    // copies follow the change.
    if (userId == getUserId()) {
        setUserName(person.name);
        setUserSex(person.sex);
        setUserSignature(person.signature);
        setUserAuxText(person.email);
        setUserHeadIco(person.headImagePath);
        if (DBUsers* users = DBManager::instance()->userDb()) {
            DBUserInfo account;
            // The account is read before it is saved, so the fields not assigned below keep their
            // stored values.
            if (users->getUserById(userId, account)) {
                account.mail = person.email;
                account.phone = person.cellphone;
                account.name = person.name;
                account.userIcon = person.headImagePath;
                users->saveUser(account);
            }
        }
    }
    Im_UserItemData* user = findUserItem(userId);
    if (person.status == 1) {
        if (!user)
            return;
        // Done before the removal because releaseUserItem may keep this item for a conversation,
        // which then shows the latest data.
        m_userStore->updateUserFromRecord(user, person);
        detachUserFromDepts(user);
        releaseUserItem(user);
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigUserLeave(userId);
        return;
    }
    if (user) {
        m_userStore->updateUserFromRecord(user, person);
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigUserInfoUpdate(userId);
        Im_DirTreeModel::changed(0, user);
        // Each wrapper is a row of its own in another department, so it needs its own change
        // notice even though the data is shared.
        for (Im_UserItemWrapper* w : user->wrappers())
            Im_DirTreeModel::changed(0, w);
        refreshLatelyRows(user);
        return;
    }
    if (Im_UserItemData* kept = m_userStore->findKeptUser(userId)) {
        m_userStore->removeKeptUser(kept);
        delete kept;
    }
    if (Im_UserItemData* created = m_userStore->createUser(person))
        placeUserInDepts(depts, created);
}

// Replaces the user item with a new one placed by the current department records. A user who is
// not shown is left alone, and with status 1 the method stops after the removal.
void Im_UserListManager::rebuildUserPlacement(const QString& userId) {
    DBOrg* db = m_stores.orgDb();
    PersonInfo person;
    if (!db || !db->getPerson(userId, person))
        return;
    QList<DeptInfo> depts;
    db->getDeptsOfUser(userId, depts);
    Im_UserItemData* old = findUserItem(userId);
    if (!old)
        return;
    // Read now, because releaseUserItem may delete the old item.
    const int presence = old->presence();
    const int device = old->presenceDevice();
    detachUserFromDepts(old);
    releaseUserItem(old);
    if (person.status == 1)
        return;
    // The release just above may itself have moved the old item to the kept users, when a chat
    // with this person is listed. It must go before the new item takes over the same id.
    if (Im_UserItemData* kept = m_userStore->findKeptUser(userId)) {
        m_userStore->removeKeptUser(kept);
        delete kept;
    }
    Im_UserItemData* user = m_userStore->createUser(person);
    if (!user)
        return;
    // The presence goes back before placing, so that the online counters count the user in.
    user->setPresence(presence);
    user->setPresenceDevice(device);
    placeUserInDepts(depts, user);
}

// Takes every row of the user out of the tree: wrappers first, then its own. Each is counted out
// while its parent is still known. The wrappers stay in the user's list with no parent. Call this
// before releaseUserItem, which may free the user.
void Im_UserListManager::detachUserFromDepts(Im_UserItemData* user) {
    if (!user || !findUserItem(user->id()))
        return;
    for (Im_UserItemWrapper* w : user->wrappers()) {
        if (Im_DirItem* parent = parentDirOf(w)) {
            countMemberOut(parent, w);
            removeChildRow(parent, w, 0);
            w->setParentItem(0, nullptr);
        }
    }
    if (Im_DirItem* parent = parentDirOf(user)) {
        countMemberOut(parent, user);
        removeChildRow(parent, user, 0);
        user->setParentItem(0, nullptr);
    }
}

// Takes over the item: afterwards it is either a kept user or deleted, so the caller must not use
// the pointer again. Its rows must have been detached before, or the tree would point at freed
// memory. An id that already has a kept user does not get a second one.
void Im_UserListManager::releaseUserItem(Im_UserItemData* user) {
    if (!user)
        return;
    m_userStore->removeItem(user);
    if (findLatelyNode(user->id(), USER_CHAT_WIDGET) && !m_userStore->findKeptUser(user->id()))
        m_userStore->addKeptUser(user); // the conversation keeps its name and head image
    else
        delete user;
}

void Im_UserListManager::slotDelUserItemFromOrg(QString userid) {
    Im_UserItemData* user = findUserItem(userid);
    if (!user)
        return;
    detachUserFromDepts(user);
    releaseUserItem(user);
}

// Shows the user in one more department. Nothing happens if the user or department is unknown, or
// if the user's own row is already there.
void Im_UserListManager::slotAddUserWrapperItemToMagr(QString userid, QString parentId) {
    Im_UserItemData* user = findUserItem(userid);
    Im_DirItem* dept = findDeptItemById(parentId);
    if (!user || !dept || dept->indexOfChild(user) >= 0)
        return;
    if (!parentDirOf(user)) {
        // An unplaced user takes the department with its own row.
        placeItem(dept, user, 0);
        countMemberIn(dept, user);
        return;
    }
    auto* wrapper = new Im_UserItemWrapper(user);
    // The user's list is how the other methods find this row again when they refresh, move or
    // detach it, so each wrapper must be entered there.
    user->wrappers().append(wrapper);
    placeItem(dept, wrapper, 0);
    countMemberIn(dept, wrapper);
}

// Removes only the wrapper row in the given department; the user's own row is not considered, even
// if it sits there.
void Im_UserListManager::slotDelUserWrapperItemFromOrg(QString userid, QString deptId) {
    Im_UserItemData* user = findUserItem(userid);
    if (!user)
        return;
    for (Im_UserItemWrapper* w : user->wrappers()) {
        Im_DirItem* parent = parentDirOf(w);
        const QString at = parent ? parent->id() : QString();
        if (at != deptId)
            continue;
        if (parent)
            countMemberOut(parent, w);
        unplaceItem(parent, w, 0);
        user->wrappers().removeOne(w);
        delete w;
        // Leaving at once matters: the list being looped over has just been changed.
        return;
    }
}

// Moves the same row object, so pointers to it stay valid. It is counted out while still in the
// old department and counted in once it is in the new one.
void Im_UserListManager::moveRow(Im_DirItem* from, Im_DirItem* to, Im_UserItem* row) {
    countMemberOut(from, row);
    unplaceItem(from, row, 0);
    placeItem(to, row, 0);
    countMemberIn(to, row);
}

// The kind "comp" selects the company root and the id is then ignored; any other kind is looked up
// as a department. Users who already have their own row in the target are skipped.
void Im_UserListManager::moveUsersBetweenDepts(const QString& sourceKind, const QString& targetKind,
                                               const QString& sourceId, const QString& targetId,
                                               const QStringList& ids) {
    Im_DirItem* source = sourceKind == QLatin1String("comp") ? companyRootItem() : findDeptItemById(sourceId);
    Im_DirItem* target = targetKind == QLatin1String("comp") ? companyRootItem() : findDeptItemById(targetId);
    if (!source || !target || source == target)
        return;
    for (const QString& id : ids) {
        Im_UserItemData* user = findUserItem(id);
        if (!user || target->indexOfChild(user) >= 0)
            continue;
        // The user's own row moves if it is in the source, otherwise the first wrapper found
        // there. For a user with the own row in A and a wrapper in B, a move from B to C takes the
        // wrapper and leaves A unchanged.
        if (parentDirOf(user) == source) {
            moveRow(source, target, user);
            continue;
        }
        for (Im_UserItemWrapper* w : user->wrappers()) {
            if (parentDirOf(w) == source) {
                moveRow(source, target, w);
                break;
            }
        }
    }
}

// Loads the whole tree although one department is wanted, because its level is worked out from the
// full list. An id missing from the list ends the call without a signal.
void Im_UserListManager::slotAddDeptToMagr(QString depid) {
    DBOrg* db = m_stores.orgDb();
    QList<DeptInfo> depts;
    QList<PersonInfo> persons;
    DeptMemHash mems;
    if (!db || !db->loadOrgTree(depts, persons, mems))
        return;
    const int i = indexOfDeptRecord(depts, depid);
    if (i < 0)
        return;
    if (m_deptStore->createDept(depts.at(i), deptLevel(depid, depts)))
        relinkDept(depts.at(i));
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigDeptInfoUpdate(depid);
}

// Hangs an unplaced department below the parent its record names; no parent id, or the company's,
// means the company root. One that already has a parent is left alone, so a move must call
// detachDept first. If the parent is unknown, the department stays unplaced.
void Im_UserListManager::relinkDept(const DeptInfo& record) {
    Im_DirItem* company = companyRootItem();
    Im_DirItem* dept = findDeptItemById(record.id);
    if (!company || !dept || parentDirOf(dept))
        return;
    Im_DirItem* parent = (record.parentId.isEmpty() || record.parentId == company->id())
                             ? company
                             : findDeptItemById(record.parentId);
    // Walks from the new parent up to the top. If A is to go below B while B is itself below A,
    // the walk from B reaches A and the link is refused, which keeps the tree free of loops.
    for (Im_Item* up = parent; up; up = up->parentItem(0))
        if (up == dept)
            return; // would sit below itself
    if (!parent)
        return;
    placeItem(parent, dept, 0);
    // The department may already hold users and sub-departments, so the counts of its whole
    // subtree are added, not just one entry.
    addSubtreeCounts(dept);
}

// Counterpart of relinkDept. The subtree's counts come off while the parent link still exists, and
// only then is the link cut. Children stay attached to the department.
void Im_UserListManager::detachDept(Im_DirItem* dept) {
    Im_DirItem* parent = parentDirOf(dept);
    if (!parent)
        return;
    subtractSubtreeCounts(dept);
    removeChildRow(parent, dept, 0);
    dept->setParentItem(0, nullptr);
}

void Im_UserListManager::slotDelDeptFromMagr(QString depid) {
    Im_DirItem* dept = findDeptItemById(depid);
    if (dept) {
        detachDept(dept);
        // Nothing may point at the freed department: its rows leave it first, sub-departments
        // with their own subtrees, users counted out.
        while (dept->childCount() > 0) {
            // Children are only unplaced here, not deleted: users remain in their store, and
            // sub-departments keep their own contents. Each turn takes out the last child, which
            // is what ends the loop.
            Im_Item* child = dept->childAt(dept->childCount() - 1);
            if (child->kind() == IM_KIND_USER) {
                auto* row = static_cast<Im_UserItem*>(child);
                countMemberOut(dept, row);
                unplaceItem(dept, row, 0);
            } else {
                if (child->kind() == IM_KIND_DIR)
                    subtractSubtreeCounts(static_cast<Im_DirItem*>(child));
                unplaceItem(dept, child, 0);
            }
        }
        if (dept->itemWidget()) {
            delete dept->itemWidget();
            dept->setItemWidget(nullptr);
        }
        m_deptStore->deleteDept(dept);
    }
    // This also runs when the department was not found. The expanded state is restored last, after
    // the reset and the row refresh.
    Im_DirTreeModel::resetSlot(0);
    refreshDeptRows();
    restoreExpandedDepts();
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigDeptInfoUpdate(depid);
}

// Handles both a rename and a move, using the records that came with the push. The department is
// detached before the change and linked again after it, so its counts leave the old ancestors and
// reach the new ones.
void Im_UserListManager::updateDeptFromRecord(const ActOrgGetRsp& result, const QString& deptId) {
    const int i = indexOfDeptRecord(result.depts, deptId);
    if (i < 0)
        return;
    Im_DirItem* dept = findDeptItemById(deptId);
    if (!dept)
        return;
    const DeptInfo& record = result.depts.at(i);
    detachDept(dept);
    dept->setName(record.name);
    dept->setNamePinyin(toPinyin(record.name));
    dept->setNameInitials(toPinyinInitials(record.name));
    dept->setLevel(deptLevel(deptId, result.depts));
    dept->setExpanded(record.isOpen);
    relinkDept(record);
    dept->refreshItemWidget();
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigDeptInfoUpdate(deptId);
}

void Im_UserListManager::on_CompanyNameUpdate() {
    QPointer<Im_UserListManager> self(this);
    // Only one company request is tracked, so an earlier handle is released before the new one is
    // stored.
    m_companyAction.release();
    m_companyAction = m_requests->requestCompany([self](bool ok, const CompanyInfo& c) {
        if (self)
            self->slotUpdateCompanyInfo(ok, c);
    });
}

void Im_UserListManager::slotUpdateCompanyInfo(bool ok, const CompanyInfo& company) {
    if (ok) {
        setCompanyId(company.uuid);
        setCompanyLogo(company.logo_file);
        setCompanyName(company.name);
        if (Im_DirItem* root = companyRootItem()) {
            // The root is taken out under its old id and added again under the new one, so that
            // the store's entry matches the changed id.
            m_deptStore->removeCompany(root);
            root->setId(company.uuid);
            m_deptStore->addCompany(root);
            root->setName(company.name);
            root->setNamePinyin(toPinyin(company.name));
            root->setNameInitials(toPinyinInitials(company.name));
            Im_DirTreeModel::changed(0, root);
            refreshLatelyRows(root);
        }
    }
    // Sent even when the request failed; in that case the company data is unchanged.
    emit sigUpdateOrgGroup();
}

// The company root's row and its recent-chat rows are told to redraw with the new logo. The first
// argument is not used.
void Im_UserListManager::on_CompanyImgUpdate(QString, QString savedPath) {
    setCompanyLogo(savedPath);
    if (Im_DirItem* root = companyRootItem()) {
        Im_DirTreeModel::changed(0, root);
        refreshLatelyRows(root);
    }
    emit sigUpdateOrgGroup();
    emit sigCompanyLogoLoadFinish();
}

void Im_UserListManager::on_HeadImgUpdate(QString userId, QString fileText) {
    if (userId == getUserId())
        setUserHeadIco(fileText);
    if (Im_UserItemData* user = findUserItem(userId))
        user->setHeadImage(fileText);
    // A first sign-in brings every person's picture, one every few milliseconds: the views are
    // drawn again once for what arrived in a fifth of a second, not once for each.
    if (!m_headRepaintDue) {
        m_headRepaintDue = true;
        // Pictures arriving at 0, 50 and 190 ms share the redraw at 200 ms; one at 210 ms starts a
        // new wait. The flag is cleared before the redraw so that later pictures can start the
        // next timer. Passing this as context drops the timer if the manager is destroyed.
        QTimer::singleShot(200, this, [this] {
            m_headRepaintDue = false;
            relayoutViews();
        });
    }
    // Not held back like the redraw: listeners hear of each picture at once, even for a user who
    // has no item here.
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigUserInfoUpdate(userId);
}

// Changes the signature on the signed-in user's own item, if there is one.
void Im_UserListManager::on_CurrSignUpdate(QString sign) {
    if (Im_UserItemData* user = findUserItem(getUserId()))
        user->setSignature(sign);
    relayoutViews();
}

// Only sets the administrator mark; users absent from the list keep the mark they have. Ids
// without an item are passed over, and the views are laid out once after the loop.
void Im_UserListManager::createIsManager(const QStringList& manager) {
    for (const QString& id : manager)
        if (Im_UserItemData* user = findUserItem(id))
            user->setAdmin(true);
    relayoutViews();
}

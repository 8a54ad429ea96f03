// Group changes: details fetched after a change, joining, leaving, dissolving, and the new-group
// and department-discussion windows.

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

#include "app/Qv_PublicSignal.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_GroupDataManager.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_GroupListView.h"
#include "contacts/LatelyListNode.h"
#include "im/groupacts/GroupActionRecords.h"
#include "im/store/DBChatContact.h"
#include "storage/UserStoreSource.h"

namespace {
const QString kGroupHead = QStringLiteral(":/defaultHeadImg/Group.png");

// A pushed group detail reaches the signal hub's listeners in the detail request's own form.
void relayGroupDetail(const HubGroupDetail& d) {
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (!hub)
        return;
    ActGroupDetailMemRsp rsp;
    rsp.isSucceed = d.success;
    rsp.groupId = d.id;
    rsp.detail.id = d.id;
    rsp.detail.name = d.name;
    rsp.detail.type = d.groupType;
    rsp.detail.isDelete = d.deleted;
    for (const QString& id : d.memberIds)
        rsp.members.append(GroupMemberInfo{d.id, id, GROUP_ROLE_MEMBER});
    emit hub->sig_getPushGroupChange(rsp);
}
} // namespace

// The QPointer turns an answer that arrives after the hub is gone into a no-op. The answer may
// concern a joined group or a new one; onGroupDetailPushed decides which.
void Im_UserListManager::onGroupChange(QString id) {
    QPointer<Im_UserListManager> self(this);
    m_requests
        ->requestGroupDetail(id, 1,
                             [self](const HubGroupDetail& d) {
                                 if (self)
                                     self->onGroupDetailPushed(d);
                             })
        .releaseWith(this);
}

void Im_UserListManager::slotAddGroupFromLocal(QString id) {
    // Looks at joined groups only, so a retired group passes and can be joined again.
    if (findGroupItem(id))
        return;
    QPointer<Im_UserListManager> self(this);
    m_requests
        ->requestGroupDetail(id, 0,
                             [self](const HubGroupDetail& d) {
                                 if (self)
                                     self->onGroupDetailPushed(d);
                             })
        .releaseWith(this);
}

// Only groups of type 1 are given a row, so a group without one is normal here and is left alone.
void Im_UserListManager::removeGroupRow(Im_GroupItem* group) {
    if (!group || !m_groupsRoot->containsChild(group))
        return;
    unplaceItem(m_groupsRoot, group, 2);
    if (m_groupView)
        m_groupView->afterRowRemoved();
}

// Expects a group already taken out of the tree and the joined store. It is kept as retired if a
// recent chat still needs it and no retired item has its id; otherwise it is deleted, so callers
// must not use the pointer afterwards.
void Im_UserListManager::retireOrDelete(Im_GroupItem* group) {
    if (findLatelyNode(group->id(), GROUP_CHAT_WIDGET) && !m_groupStore->containsRetiredGroup(group->id()))
        m_groupStore->addRetiredGroup(group);
    else
        delete group;
}

// Brings the hub in line with one fetched detail. A joined group that was dissolved, or whose
// member list lacks the signed-in user, is dropped; one still joined is renamed; an unknown one
// that is not dissolved is added. A failed answer changes nothing.
void Im_UserListManager::onGroupDetailPushed(const HubGroupDetail& detail) {
    if (!detail.success)
        return;
    // Relayed before the stores change, so a directly connected listener that asks the hub still
    // finds the old name or membership.
    relayGroupDetail(detail);
    Im_GroupItem* group = m_groupStore->findGroup(detail.id);
    if (group) {
        const bool member = detail.memberIds.contains(getUserId());
        if (detail.deleted || !member) {
            removeGroupRow(group);
            // Takes the item out of the store without deleting it; retireOrDelete settles its fate
            // next.
            m_groupStore->removeItemById(detail.id);
            retireOrDelete(group);
        } else {
            group->setName(detail.name);
            if (group->groupType() == 1)
                Im_DirTreeModel::changed(2, group);
        }
    } else if (!detail.deleted) {
        Im_GroupItem* joined = createGroupItem(detail.id, detail.name, detail.groupType, kGroupHead);
        joined->setNoDisturb(hasSessionSetting(detail.id, GROUP_CHAT_WIDGET));
        m_groupStore->addItem(joined);
        // The new item is already in the store when the retired one goes, so a lookup by this id
        // finds a group throughout.
        if (Im_GroupItem* retired = m_groupStore->findRetiredGroup(detail.id)) {
            m_groupStore->removeRetiredGroup(retired);
            delete retired;
        }
        if (joined->groupType() == 1)
            placeItem(m_groupsRoot, joined, 2);
    }
    // Checked after the change, so getGroupItem yields whichever item now stands for the id:
    // joined, or retired after leaving.
    if (findLatelyNode(detail.id, GROUP_CHAT_WIDGET))
        if (Im_GroupItem* g = getGroupItem(detail.id))
            refreshLatelyRows(g);
    // The hub listens to this signal too, but on_getGroupChange acts only on type 2, so sending 1
    // does not come back as a removal.
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigGroupChange(1, detail.id);
}

// Unlike retireOrDelete, this retires the group even when no recent chat refers to it.
void Im_UserListManager::onGroupDelete(QString id) {
    Im_GroupItem* group = m_groupStore->findGroup(id);
    if (!group)
        return;
    removeGroupRow(group);
    m_groupStore->removeItemById(id);
    if (!m_groupStore->containsRetiredGroup(id))
        m_groupStore->addRetiredGroup(group);
    else
        delete group; // the retired map keeps its own item of this id
}

void Im_UserListManager::on_getGroupChange(int type, QString id) {
    if (type != 2)
        return;
    // Without a database the entry still leaves the list on screen.
    if (DBChatContact* db = m_stores.chatContactDb())
        db->deleteContact(id, GROUP_CHAT_WIDGET);
    removeLatelyNode(id, GROUP_CHAT_WIDGET);
}

void Im_UserListManager::createGroupWindow() {
    GroupDetailInfo record;
    record.type = 1;
    QList<GroupMemberInfo> members;
    GroupMemberInfo self;
    self.userId = getUserId();
    self.role = 0;
    members.append(self);
    auto* manager = new GroupManager(record, members, GroupManager::ModeCreate, false, nullptr);
    // Connected before start(), so a finish reported during the start is not missed.
    connect(manager, &GroupManager::sig_groupOperateFinished, this,
            &Im_UserListManager::groupOperateFinished);
    manager->start();
}

// No pointer to the window is kept, so several may be open and sender() tells which one finished.
// Deletion is deferred because that window is still emitting.
void Im_UserListManager::groupOperateFinished(bool, QString) {
    if (QObject* manager = sender())
        manager->deleteLater();
}

// One discussion window at a time: further calls are ignored until on_groupOperateFinished clears
// m_discussManager.
void Im_UserListManager::startDeptDiscussion(Im_DirItem* dept) {
    if (!dept || m_discussManager)
        return;
    // Starting with the signed-in user gives even an empty department one member. If the
    // department yields a and b, the members are the user with role 0, then a and b with role 2.
    QStringList ids{getUserId()};
    dept->collectUserIds(ids);
    GroupDetailInfo record;
    record.name = dept->name();
    record.type = 1;
    QList<GroupMemberInfo> members;
    for (const QString& id : qAsConst(ids)) {
        GroupMemberInfo m;
        m.userId = id;
        m.role = id == getUserId() ? 0 : 2;
        members.append(m);
    }
    auto* manager = new GroupManager(record, members, GroupManager::ModeCreate, false, nullptr);
    m_discussManager = manager;
    connect(manager, &GroupManager::sig_groupOperateFinished, this,
            &Im_UserListManager::on_groupOperateFinished);
    manager->start();
}

void Im_UserListManager::on_groupOperateFinished(bool, QString) {
    if (m_discussManager)
        m_discussManager->deleteLater();
    // Clearing the pointer allows the next discussion and keeps the destructor from touching this
    // window.
    m_discussManager = nullptr;
}

// The first load of the directory: organisation, groups and applications in parallel, then the
// recent-chat list from the chat stores, then the groups of recent chats that are not joined.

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

#include "app/ChatListHelpers.h"
#include "app/CustomerService.h"
#include "app/HeapTrim.h"
#include "app/MessageSummary.h"
#include "contacts/Im_AppDataManager.h"
#include "contacts/Im_ContactDataManager.h"
#include "contacts/Im_DepartmentDataManager.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_GroupDataManager.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_OADataManager.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserDirItemWidget.h"
#include "contacts/Im_UserItemWrapper.h"
#include "contacts/Im_UserOrgTreeView.h"
#include "contacts/LatelyListNode.h"
#include "contacts/LatelyListRoot.h"
#include "contacts/OrgUpdateCompare.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "org/ActOrgGet.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"

#include <QTimer>

#include <memory>

namespace {
// Starts separate requests for the organisation, the groups and the applications, and lets
// whichever finishes last build the recent list. Each completion fills its store, sets its loaded
// flag and calls maybeLoadLatelyList(), which goes on once the three flags are set. The list has
// to wait because its rows are resolved against those stores. Recent groups not found there are
// queued in m_pendingGroupIds and fetched one at a time. A completion may run before its request
// call returns, or after the hub is gone, so it holds a QPointer and the handle is kept just while
// a reply is due.
QString summaryOf(DirectoryLookup& directory, int type, const MsgSendInfo& msg, const QString& chatObjId) {
    if (msg.id.isEmpty() && msg.body.isEmpty())
        return messageSummaryText(directory, UserChatWidgetType(type), MSG_TEXT, QString(), QString(),
                                  chatObjId, false);
    return messageSummaryText(directory, UserChatWidgetType(type), UserChatMsgType(msg.recordType),
                              msg.senderId, msg.body, chatObjId, false);
}
} // namespace

// Wraps the completion so that a reply delivered inside requestOrg() can be told from one that
// comes later. The flag is shared because the wrapper can outlive this call.
RunningRequest Im_UserListManager::startOrgRequest(int mode, HubRequests::OrgDone done) {
    // A completion that runs before the request returns leaves nothing in flight.
    auto finished = std::make_shared<bool>(false);
    HubRequests::OrgDone wrapped = [finished, done](const ActOrgGetRsp& r) {
        *finished = true;
        done(r);
    };
    RunningRequest request = m_requests->requestOrg(getCompanyId(), mode, wrapped);
    // This matters above all for a failed reply: m_orgLoaded is still false then, and
    // loadInitialData() would otherwise keep the handle as if the request were running.
    if (*finished)
        request.release();
    return request;
}

void Im_UserListManager::loadInitialData() {
    // Each call takes a new number, and an organisation reply with an older one is dropped. After
    // two calls the first reply carries 1, finds m_loadGeneration at 2 and returns.
    const int generation = ++m_loadGeneration;
    QPointer<Im_UserListManager> self(this);
    if (!m_orgLoaded) {
        m_orgAction.release();
        RunningRequest request = startOrgRequest(3, [self, generation](const ActOrgGetRsp& r) {
            if (!self || generation != self->m_loadGeneration)
                return;
            if (r.isSucced) {
                self->onOrgLoaded(r);
                self->m_orgReady = true;
            } else {
                // m_orgLoaded stays false after a failure, so another call of loadInitialData()
                // repeats this request, while groups and applications that have already loaded are
                // skipped.
                self->m_orgReady = false;
                self->m_orgAction.release();
                emit self->sigInitFailed();
            }
        });
        // The reply may already have come inside startOrgRequest(). The handle is kept if the
        // organisation is still missing and no nested call, for example from a slot on
        // sigInitFailed, has begun a newer load whose handle would be overwritten here.
        if (!m_orgLoaded && m_loadGeneration == generation)
            m_orgAction = request;
        else
            request.release();
    }
    if (!m_groupsLoaded) {
        // There is no generation number for groups: the first reply to arrive is used, and a later
        // one finds m_groupsLoaded set.
        const auto done = [self](const QList<HubGroupEntry>& groups) {
            if (self && !self->m_groupsLoaded)
                self->onGroupsLoaded(groups);
        };
        RunningRequest request = m_requests->requestGroupList(done);
        if (m_groupsLoaded)
            request.release();
        else
            m_groupListAction = request;
    }
    // The notice account shares the company's id. It is made before the applications are
    // requested, because that reply can start the recent list at once and addLatelyOA() drops a
    // row whose account is not found.
    const QString appNoticeId = getCompanyId();
    if (!m_oaStore->containsOA(appNoticeId))
        m_oaStore->addItem(
            createOAItem(appNoticeId, tr("应用通知"), QStringLiteral(":/defaultHeadImg/appnotice.png")));
    if (!m_appsLoaded) {
        const auto done = [self](const QList<HubAppEntry>& apps) {
            if (self && !self->m_appsLoaded)
                self->onAppListLoaded(apps);
        };
        if (m_ops) {
            RunningRequest request = m_ops->requestAppList(done);
            if (m_appsLoaded)
                request.release();
            else
                m_appListAction = request;
        } else {
            // Without m_ops an empty list serves as the reply. Otherwise m_appsLoaded would stay
            // false and the recent list would not be built.
            done({});
        }
    }
}

void Im_UserListManager::onOrgLoaded(const ActOrgGetRsp& result) {
    if (m_orgLoaded)
        return;
    {
        // One reset of the organisation tree and the contact list for the whole placement.
        Im_DirTreeModel::BulkChange orgRows(0);
        Im_DirTreeModel::BulkChange contactRows(1);
        if (!m_contactStore->findItem(QStringLiteral("1"))) {
            auto* contacts = new Im_DirItem(QStringLiteral("1"), QStringLiteral("外部联系人"), 0, false);
            m_contactStore->addItem(contacts);
            placeItem(m_contactsRoot, contacts, 1);
        }
        // The company has to exist before the departments and users are placed, since both steps
        // return at once without it.
        if (!companyRootItem()) {
            auto* company = new Im_DirItem(getCompanyId(), getCompanyName(), 0, false);
            company->setKind(IM_KIND_COMPANY);
            company->setNoDisturb(hasSessionSetting(company->id(), DEPT_CHAT_WIDGET));
            m_deptStore->addCompany(company);
            placeItem(m_orgRoot, company, 0);
        }
        buildDeptTree(result.depts);
        placeOrgUsers(result.persons, result.deptMems);
    }
    // Set before the next call, which tests it together with the other two flags.
    m_orgLoaded = true;
    maybeLoadLatelyList();

    Im_DirTreeModel::resetSlot(0);
    Im_DirTreeModel::resetSlot(1);
    // Makes the department widgets that the next step needs: restoreExpandedDepts() passes over a
    // department without one.
    refreshDeptRows();
    restoreExpandedDepts();
    m_orgAction.release();
}

int Im_UserListManager::deptLevel(const QString& deptId, const QList<DeptInfo>& records) const {
    // Depth below the company: 1 for a top department. Guards against cycles in bad data.
    QHash<QString, QString> parentOf;
    for (const DeptInfo& d : records)
        parentOf.insert(d.id, d.parentId);
    const QString companyId = getCompanyId();
    int level = 1;
    QString at = parentOf.value(deptId);
    // With A under the company and B under A, B starts at 1, A is found in the records and raises
    // it to 2, and the company ends the walk. A parent missing from the records ends it as well.
    // For a cycle among 3 records the last condition stops the count at 4.
    while (!at.isEmpty() && at != companyId && parentOf.contains(at) && level <= records.size()) {
        ++level;
        at = parentOf.value(at);
    }
    return level;
}

void Im_UserListManager::buildDeptTree(const QList<DeptInfo>& depts) {
    Im_DirItem* company = companyRootItem();
    if (!company)
        return;
    // The departments are created in a pass of their own, because a record may come before that of
    // its parent.
    for (const DeptInfo& d : depts)
        m_deptStore->createDept(d, deptLevel(d.id, depts));
    for (const DeptInfo& d : depts) {
        Im_DirItem* dept = findDeptItemById(d.id);
        // A department that already has a place keeps it, which also covers a repeated record.
        if (!dept || dept->parentItem(0))
            continue;
        // An empty parent id means the company. A parent id that no department has gives null, and
        // the department is then not placed. If A names B as parent and B names A, A goes under B;
        // the walk up from A then meets B, so B is not placed. The walk ends there because dept
        // has no parent yet.
        Im_DirItem* parent =
            (d.parentId.isEmpty() || d.parentId == company->id()) ? company : findDeptItemById(d.parentId);
        // A department may not end up below itself.
        for (Im_Item* up = parent; up; up = up->parentItem(0))
            if (up == dept)
                parent = nullptr;
        if (parent)
            placeItem(parent, dept, 0);
    }
}

void Im_UserListManager::placeOrgUsers(const QList<PersonInfo>& persons, const DeptMemHash& mems) {
    Im_DirItem* company = companyRootItem();
    if (!company)
        return;
    for (const PersonInfo& p : persons) {
        if (p.status == 0 ? findUserItem(p.id) != nullptr : m_userStore->findKeptUser(p.id) != nullptr)
            continue; // a repeated record
        // A user with a status other than 0 is created through the store but gets no row in the
        // tree.
        Im_UserItemData* user = m_userStore->createUser(p);
        if (!user || user->status() != 0)
            continue;
        const QList<DeptMemInfo> list = OrgUpdateCompare::membershipsOf(mems, p.id);
        // Users without any membership go directly under the company and are added to its own
        // count here.
        if (list.isEmpty()) {
            placeItem(company, user, 0);
            company->setMemberCount(company->memberCount() + 1);
            continue;
        }
        // Counts the rows placed, not the memberships read, so an unknown or repeated department
        // does not use up the first place. For the memberships D1, D1, D2 the user goes into D1,
        // the repeat is skipped and D2 gets a wrapper.
        int j = 0;
        for (const DeptMemInfo& m : list) {
            Im_DirItem* dept = findDeptItemById(m.deptId);
            Im_DirItem* target = dept ? dept : (m.deptId == company->id() ? company : nullptr);
            if (!target)
                continue;
            if (target->containsChild(user) || target->indexOfChild(user) >= 0)
                continue; // the same department twice
            Im_UserItem* row = user;
            // An item has a single parent in slot 0, so each further department shows a wrapper
            // instead. The user's list of wrappers leads back to these additional rows.
            if (j > 0) {
                auto* wrapper = new Im_UserItemWrapper(user);
                user->wrappers().append(wrapper);
                row = wrapper;
            }
            ++j;
            placeItem(target, row, 0);
            countMemberIn(target, row);
        }
    }
    addCustomerServiceEntry();
}

// Registers the service contact as a placeholder user, with no row in the organisation tree. An
// empty id means there is none, and an existing placeholder is kept, so a repeated call adds
// nothing.
void Im_UserListManager::addCustomerServiceEntry() {
    const QString id = CustomerService::customerServiceChatId();
    if (id.isEmpty() || m_userStore->findPlaceholderUser(id))
        return;
    auto* user = new Im_UserItemData(id, CustomerService::customerServiceName(), QString(), QString(),
                                     CustomerService::customerServiceWelcome(),
                                     CustomerService::customerServiceHeadImage(), 0);
    user->setMailAddress(CustomerService::customerServiceEmail());
    user->setPresenceDevice(1);
    user->setStatus(0);
    user->setSex(1);
    user->setMobileInstalled(true);
    user->setAdmin(m_ops && m_ops->isAdminUser(id));
    user->setNoDisturb(hasSessionSetting(id, USER_CHAT_WIDGET));
    m_userStore->addPlaceholderUser(user);
}

void Im_UserListManager::onGroupsLoaded(const QList<HubGroupEntry>& groups) {
    // One query covers all groups. For a group without a record, value() gives a default
    // MsgSendInfo, whose empty id and body make summaryOf() build the summary of an empty text
    // message.
    QMap<QString, MsgSendInfo> last;
    if (DBChatRecord* db = m_stores.chatRecordDb())
        db->getLastRecordPerChat(2, last);
    for (const HubGroupEntry& g : groups) {
        if (m_groupStore->containsGroup(g.id))
            continue;
        Im_GroupItem* group = createGroupItem(g.id, g.name, 1, QStringLiteral(":/defaultHeadImg/Group.png"));
        group->setNoDisturb(hasSessionSetting(g.id, GROUP_CHAT_WIDGET));
        m_groupStore->addItem(group);
        placeItem(m_groupsRoot, group, 2);
        group->setLastMessage(summaryOf(m_directoryLookup, GROUP_CHAT_WIDGET, last.value(g.id), g.id));
    }
    QList<GroupListItem> deleted;
    if (DBOrg* db = m_stores.orgDb())
        db->getDeletedGroups(deleted);
    // Deleted groups are stored as retired items without a row under m_groupsRoot, so that a
    // recent chat with one still has an object behind it. They come after the joined groups, so a
    // group named in both lists counts as joined.
    for (const GroupListItem& g : qAsConst(deleted)) {
        if (m_groupStore->containsRetiredGroup(g.id) || m_groupStore->containsGroup(g.id))
            continue;
        m_groupStore->addRetiredGroup(
            createGroupItem(g.id, g.name, 1, QStringLiteral(":/defaultHeadImg/Group.png")));
    }
    m_groupsLoaded = true;
    maybeLoadLatelyList();
    Im_DirTreeModel::resetSlot(2);
    m_groupListAction.release();
}

// An empty list is a valid reply: it still sets the flag and lets the recent list go ahead.
void Im_UserListManager::onAppListLoaded(const QList<HubAppEntry>& apps) {
    for (const HubAppEntry& a : apps) {
        if (m_appStore->find(a.id))
            continue;
        Im_AppItem* app = createAppItem(a.id, a.name);
        app->setIconUrl(a.iconUrl);
        app->setHeadImage(a.localIconPath);
        m_appStore->addItem(app);
    }
    m_appsLoaded = true;
    maybeLoadLatelyList();
    m_appListAction.release();
}

void Im_UserListManager::slotUpdateAppHeadImgLocalPath(QString appId, bool ok, QString savedPath) {
    // After a failed download the application keeps the picture it had.
    if (!m_appStore || !ok)
        return;
    if (Im_AppItem* app = m_appStore->find(appId))
        app->setHeadImage(savedPath);
}

// Called by each of the three completions, in whatever order they come. If groups, applications
// and organisation finish in turn, the first two calls do nothing and the third builds the list.
// m_initFinished keeps a later call from building it again.
void Im_UserListManager::maybeLoadLatelyList() {
    if (m_orgLoaded && m_groupsLoaded && m_appsLoaded && !m_initFinished)
        loadLatelyList();
}

void Im_UserListManager::loadLatelyList() {
    QList<ActContactInfo> rows;
    if (DBChatContact* db = m_stores.chatContactDb())
        db->getContacts(rows);
    // Nodes are appended in the order of these rows, so this sort decides the order of the list.
    sortRecentContactsByTime(rows);
    // Used by chat type below: last[0] for users, last[1] for both groups and departments, and
    // last[2] for applications. One query for each kind replaces a query for each chat.
    QMap<QString, MsgSendInfo> last[3];
    if (DBChatRecord* db = m_stores.chatRecordDb())
        for (int kind = 1; kind <= 3; ++kind)
            db->getLastRecordPerChat(kind, last[kind - 1]);
    for (const ActContactInfo& row : qAsConst(rows)) {
        switch (row.groupType) {
        case USER_CHAT_WIDGET:
            addLatelyUser(row, last[0].value(row.id));
            break;
        case GROUP_CHAT_WIDGET:
            addLatelyGroup(row, last[1].value(row.id));
            break;
        case DEPT_CHAT_WIDGET:
            addLatelyDept(row, last[1].value(row.id));
            break;
        case APP_CHAT_WIDGET:
            addLatelyOA(row, last[2].value(row.id));
            break;
        default:
            break;
        }
    }
    // The start does not wait for these groups; onGroupDetailLoaded() adds their entries
    // afterwards.
    if (!m_pendingGroupIds.isEmpty())
        fetchPendingGroup();
    m_initFinished = true;
    emit sigInitFinish();
    // Reading the whole organisation freed far more than the hub keeps.
    HeapTrim::soon(m_beforeTrim);
    // The nodes were appended without insert notices, so one reset makes the views read the whole
    // list afresh.
    resetLatelyViews();
    m_requests->requestAllPresence();
}

// Adds the node without telling the model: ensureLatelyEntry() brackets the call, and the loading
// code follows it with resetLatelyViews(). Refusing a chat that is already listed keeps each pair
// of id and type unique, which latelyRowOf() relies on when it stops at the first match.
void Im_UserListManager::appendLatelyNode(const QString& id, int type, int unread) {
    if (id.isEmpty() || findLatelyNode(id, type))
        return;
    m_latelyRoot->children.append(new LatelyListNode(id, type, unread));
}

void Im_UserListManager::addLatelyUser(const ActContactInfo& row, const MsgSendInfo& msg) {
    Im_UserItemData* user = getUserItem(row.id);
    if (!user) {
        PersonInfo person;
        // A chat partner missing from the loaded directory may still have a record in the
        // organisation database, and the user is then created from it. Without such a record the
        // row is dropped.
        DBOrg* db = m_stores.orgDb();
        if (!db || !db->getPerson(row.id, person))
            return;
        user = m_userStore->createUser(person);
        if (!user)
            return;
    }
    appendLatelyNode(row.id, USER_CHAT_WIDGET, row.msgNum);
    user->setLastMessage(summaryOf(m_directoryLookup, USER_CHAT_WIDGET, msg, row.id));
}

void Im_UserListManager::addLatelyGroup(const ActContactInfo& row, const MsgSendInfo& msg) {
    if (Im_GroupItem* group = getGroupItem(row.id)) {
        appendLatelyNode(row.id, GROUP_CHAT_WIDGET, row.msgNum);
        group->setLastMessage(summaryOf(m_directoryLookup, GROUP_CHAT_WIDGET, msg, row.id));
    } else if (!m_pendingGroupIds.contains(row.id) && !row.id.isEmpty()) {
        // Queued once per id; the server is asked about it after the other rows have been added.
        m_pendingGroupIds.append(row.id);
    }
}

void Im_UserListManager::addLatelyDept(const ActContactInfo& row, const MsgSendInfo& msg) {
    // Unlike a group, an unknown department is not fetched later; its row is dropped. Applications
    // are treated the same way.
    if (Im_DirItem* dept = findDeptItem(row.id)) {
        appendLatelyNode(row.id, DEPT_CHAT_WIDGET, row.msgNum);
        dept->setLastMessage(summaryOf(m_directoryLookup, DEPT_CHAT_WIDGET, msg, row.id));
    }
}

void Im_UserListManager::addLatelyOA(const ActContactInfo& row, const MsgSendInfo& msg) {
    if (Im_OAItem* oa = findOAItem(row.id)) {
        appendLatelyNode(row.id, APP_CHAT_WIDGET, row.msgNum);
        oa->setLastMessage(summaryOf(m_directoryLookup, APP_CHAT_WIDGET, msg, row.id));
    }
}

void Im_UserListManager::fetchPendingGroup() {
    if (m_pendingGroupIds.isEmpty())
        return;
    // Taken off the queue before the request, so a group whose reply fails is not tried again and
    // cannot hold up those behind it.
    const QString id = m_pendingGroupIds.takeFirst();
    QPointer<Im_UserListManager> self(this);
    const auto done = [self](const HubGroupDetail& detail) {
        if (self)
            self->onGroupDetailLoaded(detail);
    };
    m_groupDetailAction.release();
    m_groupDetailAction = m_requests->requestGroupDetail(id, 1, done);
}

void Im_UserListManager::startLoadGroupDetail() { fetchPendingGroup(); }

void Im_UserListManager::onGroupDetailLoaded(const HubGroupDetail& detail) {
    // An entry is made for a group that the server reports as deleted. A failed reply, or one for
    // a group that still exists, adds nothing and goes straight on to the next id.
    if (detail.success && detail.deleted && !m_groupStore->containsRetiredGroup(detail.id) &&
        !m_groupStore->containsGroup(detail.id)) {
        Im_GroupItem* group = createGroupItem(detail.id, detail.name, detail.groupType,
                                              QStringLiteral(":/defaultHeadImg/Group.png"));
        m_groupStore->addRetiredGroup(group);
        appendLatelyNode(detail.id, GROUP_CHAT_WIDGET, 0);
        QMap<QString, MsgSendInfo> last;
        if (DBChatRecord* db = m_stores.chatRecordDb())
            db->getLastRecordPerChat(2, last);
        // A lookup with constFind() keeps a group without any record from getting a summary made
        // out of a default value.
        auto it = last.constFind(detail.id);
        if (it != last.constEnd())
            group->setLastMessage(summaryOf(m_directoryLookup, GROUP_CHAT_WIDGET, it.value(), detail.id));
    }
    // The views are reset once, after the last pending group. Until then the next request goes
    // through a timer, because fetchPendingGroup() releases m_groupDetailAction, whose own
    // completion is still running here. The timer is bound to this object and lapses if the hub is
    // destroyed.
    if (m_pendingGroupIds.isEmpty())
        resetLatelyViews();
    else
        QTimer::singleShot(10, this, &Im_UserListManager::startLoadGroupDetail);
}

void Im_UserListManager::refreshDeptRows() {
    if (m_orgTreeView) {
        for (Im_DirItem* company : m_deptStore->companies()) {
            m_orgTreeView->expandItem(company);
            m_orgTreeView->refreshItem(company);
        }
    }
    // The widget is ensured before the refresh, so that a department without one yet is also
    // brought up to date.
    for (Im_DirItem* dept : m_deptStore->allDepts()) {
        if (m_orgTreeView)
            m_orgTreeView->ensureDirItemWidget(dept);
        dept->refreshItemWidget();
    }
}

// Brings the tree back to the expanded state remembered on the items, after onOrgLoaded() has
// reset the model.
void Im_UserListManager::restoreExpandedDepts() {
    for (Im_DirItem* dept : m_deptStore->allDepts())
        if (dept->isExpanded() && dept->itemWidget())
            dept->itemWidget()->expand();
}

#pragma once
// The client's directory hub: every user, department, group, contact folder, OA channel and
// application the client shows, the recent conversations, and the views over them. One object,
// made by the main window before login; the rest of the client asks it for items by id and
// listens to its signals. Main thread only; the comparison worker's signals arrive queued.
//
// The implementation is split by concern: lookups and views (this file's .cpp), loading
// (Load), organisation updates (Org), recent chats (Lately), groups (Groups), presence
// (Presence) and menus (Menu).

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

#include "app/CommonTypes.h"
#include "app/ImRecords.h"
#include "app/OrgPushParam.h"
#include "app/SessionValues.h"
#include "contacts/ContactsHubOps.h"
#include "contacts/HubRequests.h"
#include "org/OrgRecords.h"

class CacheRelease;
class DirectoryLookup;
class Im_Item;
class Im_UserItem;
class Im_UserItemData;
class Im_UserItemWrapper;
class Im_DirItem;
class Im_GroupItem;
class Im_OAItem;
class Im_AppItem;
class Im_UserDataManager;
class Im_GroupDataManager;
class Im_DepartmentDataManager;
class Im_ContactDataManager;
class Im_OADataManager;
class Im_AppDataManager;
class LatelyListRoot;
class LatelyListNode;
class OrgUpdateCompare;
class Im_UserOrgTreeView;
class Im_ContactsListView;
class Im_GroupListView;
class Im_LatelyListView;
class ChatLatelyListView;
class DeleteGroup;
class ExitGroup;
class GroupManager;
class QAbstractItemView;
class QAction;
class QMenu;
class QPoint;
class UserStoreSource;
struct ActOrgGetRsp;
struct DeptInfo;
struct PersonInfo;
struct IMSyncContactInfo;
struct IMSyncReadedInfo;

class Im_UserListManager : public QObject {
    Q_OBJECT
public:
    // `ops` (may be null: nothing above the hub), `directory` (the names its last-message
    // summaries read), `stores` (the signed-in user's stores it reads and writes), `requests`
    // (null: the servers' own, ServerHubRequests, queueing no icon downloads) and `beforeTrim`
    // (may be null: the caches let go of before the heap is trimmed after the organisation's
    // load) outlive the hub.
    Im_UserListManager(ContactsHubOps* ops, DirectoryLookup& directory, UserStoreSource& stores,
                       HubRequests* requests = nullptr, CacheRelease* beforeTrim = nullptr,
                       QObject* parent = nullptr);
    ~Im_UserListManager() override;

    // The hub the program made; null before and after.
    static Im_UserListManager* instance();
    // The directory it was given, which its summaries read.
    DirectoryLookup& directoryLookup() const { return m_directoryLookup; }

    // Lookups (none creates items unless it says so).
    Im_UserItemData* findUserItem(const QString& id) const;
    Im_UserItemData* getUserItem(const QString& id) const; // may make a placeholder
    Im_UserItemData* findUserItemByMail(const QString& mail) const;
    Im_GroupItem* findGroupItem(const QString& id) const;
    Im_GroupItem* getGroupItem(const QString& id) const; // joined, else retired
    Im_DirItem* findDeptItemById(const QString& id) const;
    Im_DirItem* findDeptItem(const QString& id) const; // also the company
    Im_DirItem* companyRootItem() const;
    Im_DirItem* orgRootItem() const { return m_orgRoot; }
    Im_DirItem* contactsRootItem() const { return m_contactsRoot; }
    Im_DirItem* groupsRootItem() const { return m_groupsRoot; }
    LatelyListRoot* latelyRoot() const { return m_latelyRoot; }
    Im_OAItem* findOAItem(const QString& id) const;
    Im_AppItem* findAppItem(const QString& id) const;
    Im_Item* findChatObject(int chatType, const QString& id) const;
    const QMap<QString, Im_UserItemData*>& allUserItems() const;
    const QMap<QString, Im_UserItemData*>& userSearchKeys() const;  // kept users
    const QMap<QString, Im_UserItemData*>& userSearchKeys2() const; // placeholders
    const QMap<QString, Im_GroupItem*>& allGroupItems() const;
    const QMap<QString, Im_GroupItem*>& retiredGroupItems() const;
    const QMap<QString, Im_DirItem*>& allDeptItems() const;
    QMap<QString, Im_OAItem*> allOAItems() const;
    void collectDeptUserIds(const QString& deptId, QStringList& ids) const;
    void collectDeptUserIdsFallback(const QString& deptId, QStringList& ids) const;
    bool isUserInDept(const QString& deptId, const QString& userId) const;
    void collectUsersByMode(QList<Im_UserItemData*>& list, int mode) const;
    void usersManagedBy(const QString& userId, QList<Im_UserItemData*>& list) const;
    bool isInitFinished() const { return m_initFinished; }
    bool isDataLoaded() const { return m_initFinished; }
    bool isOrgReady() const { return m_orgReady; }
    bool isOrgPushBusy() const { return m_orgPushBusy; }
    int orgPushQueueLength() const { return m_orgPushQueue.size(); }
    Im_GroupItem* firstGroupItem() const;
    void selectUserOrDept(const QString& id, int kind);
    void selectGroup(const QString& groupId);

    ContactsHubOps* ops() const { return m_ops; }
    HubRequests* requests() const { return m_requests; }
    Im_UserDataManager* userStore() const { return m_userStore; }
    Im_GroupDataManager* groupStore() const { return m_groupStore; }
    Im_DepartmentDataManager* deptStore() const { return m_deptStore; }
    OrgUpdateCompare* orgCompare() const { return m_orgCompare; }

    // Recent chats.
    int latelyCount() const;
    bool firstLatelyEntry(QString& id, int& type) const;
    void selectLatelyEntry(const QString& id, int type);
    void removeLatelyNode(const QString& id, int type);
    QList<Im_UserItemData*> latelyUserItems() const;
    QList<Im_GroupItem*> latelyGroupItems() const;
    LatelyListNode* findLatelyNode(const QString& id, int type) const;
    int latelyRowOf(const QString& id, int type) const;

    // Loading.
    void loadInitialData();

    // Views.
    void createListViews();
    Im_UserOrgTreeView* orgTreeView();
    Im_ContactsListView* contactsListView();
    Im_GroupListView* groupListView();
    ChatLatelyListView* chatLatelyListView();
    Im_LatelyListView* latelyListView() const;
    Im_LatelyListView* singleLatelyListView() const;
    void releaseListViews();
    void refreshLatelyRows(Im_Item* item);
    void relayoutLatelyViews();
    void relayoutViews();

    // Menus: `viewCode` 0 organisation tree, 1 contacts, 2 groups, 3 recent chats. Builds the
    // menu without running it; the caller owns it.
    QMenu* buildItemMenu(QAbstractItemView* view, const QPoint& pos, int viewCode);
    void showItemMenu(QAbstractItemView* view, const QPoint& pos, int viewCode);
    // Menu for one item (the recent entry only in recent views).
    QMenu* buildMenuFor(Im_Item* item, LatelyListNode* entry, QWidget* parent);

signals:
    void sigChatTo(UserChatWidgetType type, QString id);
    void sigInitFinish();
    // A failed first load; the panel shows its error prompt and may call loadInitialData again.
    void sigInitFailed();
    void sigOrgReloadFinish();
    void sigcompanyTotalAndOnlineNum(Im_DirItem* map);
    void sigCompanyLogoLoadFinish();
    void sigUpdateOrgGroup();
    void sigOpenImChat();

public slots:
    // Organisation updates.
    void slotOrgTGet(const OrgPushParam& orgPushStr);
    void slotUpdateData();
    void slotAddDeptToMagr(QString depid);
    void slotDelDeptFromMagr(QString depid);
    void slotAddUserItemToMagr(QString userid);
    void slotAddUserWrapperItemToMagr(QString userid, QString parentId);
    void slotDelUserItemFromOrg(QString userid);
    void slotDelUserWrapperItemFromOrg(QString userid, QString deptId);
    void slotOrgUpdComFinish();
    void on_CompanyNameUpdate();
    void slotUpdateCompanyInfo(bool ok, const CompanyInfo& company);
    void on_CompanyImgUpdate(QString companyId, QString savedPath);
    void on_HeadImgUpdate(QString userId, QString fileText);
    void on_CurrSignUpdate(QString sign);
    void createIsManager(const QStringList& manager);

    // Loading.
    void startLoadGroupDetail();
    void slotUpdateAppHeadImgLocalPath(QString appId, bool ok, QString savedPath);

    // Presence.
    void changeUserOnline(QString uid, int online, int dev, bool notice);
    void on_changeOnline(UserStatus stat);

    // Recent chats.
    void onUpdateLastChatMsg(QString uid, UserChatWidgetType chatObjType, QString senderId, QString msgBody,
                             UserChatMsgType msgType);
    void onLastSimpleChatMsg(QString uid, UserChatWidgetType type, QString senderId, QString msgBody,
                             UserChatMsgType msgType, bool markSelect);
    void slotSessionSettingChanged(QList<SettingContactInfo> settings);
    void slotSessionNoDisturbChanged(QString contactId, UserChatWidgetType contactType, bool isNoDisturb);
    void slotLatelyUnreadNumChange(UserChatWidgetType type, QString chatObjId);
    void slotRecvContactInfo(const QList<IMSyncContactInfo>& listContactInfo,
                             const QList<IMSyncReadedInfo>& listReadedInfo);

    // Groups.
    void onGroupChange(QString id);
    void slotAddGroupFromLocal(QString id);
    void onGroupDelete(QString id);
    void on_getGroupChange(int type, QString id);
    void createGroupWindow();
    void groupOperateFinished(bool isSucceed, QString grpId);
    void on_groupOperateFinished(bool isSucceed, QString grpId);

    // Menu entries.
    void on_delFromSession();
    void on_sendMsgAction();
    void on_viewTaskAction();
    void on_newTaskAction();
    void on_msgHistoryAction();
    void on_proInfoAction();
    void on_chHeadImgAction();
    void on_sponsorTalkAction();
    void on_fileShareAction();
    void on_deleteGroupAction();
    void on_exitGroupAction();
    void on_departmentChatAction();
    void on_noDisturb();
    void on_cancelNoDisturb();
    void on_deleteChatRecord();
    void on_searchSelected(int type, QString uid);
    void on_deleteGroupRelease(QString grpid, bool success);
    void on_exitGroupRelease(QString grpid, UserChatWidgetType type, bool success);

public:
    // Completions, public so that the request hooks and tests can drive them.
    void onOrgLoaded(const ActOrgGetRsp& result);
    void onGroupsLoaded(const QList<HubGroupEntry>& groups);
    void onAppListLoaded(const QList<HubAppEntry>& apps);
    void onGroupDetailLoaded(const HubGroupDetail& detail);
    void onGroupDetailPushed(const HubGroupDetail& detail);
    void onOrgPushFetched(const ActOrgGetRsp& result, const OrgPushParam& push);
    void onOrgReloaded();
    void loadLatelyList();
    void startOrgCompare();
    // Discussion group from a department (the menu's "发起讨论" on kinds 2 and 3).
    void startDeptDiscussion(Im_DirItem* dept);

    // Row primitives of the directory trees (slot 0 organisation, 1 contacts, 2 groups).
    void placeItem(Im_DirItem* dept, Im_Item* item, int slot = 0);
    void unplaceItem(Im_DirItem* dept, Im_Item* item, int slot = 0);
    int insertChildRow(Im_DirItem* dept, Im_Item* item, int slot = 0);
    int removeChildRow(Im_DirItem* dept, Im_Item* item, int slot = 0);

private:
    friend class Im_UserListManagerTest;

    // Organisation.
    void processNextOrgPush();
    void updateUserFromDb(const QString& userId);
    void rebuildUserPlacement(const QString& userId);
    void placeUserInDepts(const QList<DeptInfo>& records, Im_UserItemData* user);
    void detachUserFromDepts(Im_UserItemData* user);
    void releaseUserItem(Im_UserItemData* user);
    void relinkDept(const DeptInfo& record);
    void detachDept(Im_DirItem* dept);
    void updateDeptFromRecord(const ActOrgGetRsp& result, const QString& deptId);
    void moveUsersBetweenDepts(const QString& sourceKind, const QString& targetKind, const QString& sourceId,
                               const QString& targetId, const QStringList& ids);
    void moveRow(Im_DirItem* from, Im_DirItem* to, Im_UserItem* row);
    int deptLevel(const QString& deptId, const QList<DeptInfo>& records) const;

    // Loading.
    RunningRequest startOrgRequest(int mode, HubRequests::OrgDone done);
    void buildDeptTree(const QList<DeptInfo>& depts);
    void placeOrgUsers(const QList<PersonInfo>& persons, const DeptMemHash& mems);
    void addCustomerServiceEntry();
    void addLatelyUser(const ActContactInfo& row, const MsgSendInfo& msg);
    void addLatelyGroup(const ActContactInfo& row, const MsgSendInfo& msg);
    void addLatelyDept(const ActContactInfo& row, const MsgSendInfo& msg);
    void addLatelyOA(const ActContactInfo& row, const MsgSendInfo& msg);
    void appendLatelyNode(const QString& id, int type, int unread);
    void fetchPendingGroup();
    void maybeLoadLatelyList();
    void refreshDeptRows();
    void restoreExpandedDepts();

    // Recent chats.
    void moveLatelyToFront(int type, const QString& id, bool markSelect);
    void ensureLatelyEntry(int type, const QString& id);
    void notifyLatelyRowRemoved(int row);
    void resetLatelyViews();
    bool recordLastMessage(const QString& uid, int type, const QString& senderId, const QString& body,
                           int msgType);
    void refreshChatObjectRows(int type, const QString& id);

    // Groups.
    void removeGroupRow(Im_GroupItem* group);
    void retireOrDelete(Im_GroupItem* group);

    // Presence.
    void repositionRow(Im_UserItem* row, const QString& oldKey);

    // Menus.
    static Im_Item* actionItem(QObject* sender);
    void setNoDisturbFor(Im_Item* item, bool on);

    ContactsHubOps* m_ops = nullptr;
    DirectoryLookup& m_directoryLookup;
    UserStoreSource& m_stores;
    CacheRelease* m_beforeTrim = nullptr;
    std::unique_ptr<HubRequests> m_ownRequests;
    HubRequests* m_requests = nullptr;
    Im_UserDataManager* m_userStore = nullptr;
    Im_GroupDataManager* m_groupStore = nullptr;
    Im_DepartmentDataManager* m_deptStore = nullptr;
    Im_ContactDataManager* m_contactStore = nullptr;
    Im_OADataManager* m_oaStore = nullptr;
    Im_AppDataManager* m_appStore = nullptr;
    QStringList m_pendingGroupIds;
    RunningRequest m_groupDetailAction;
    RunningRequest m_companyAction;
    RunningRequest m_appListAction;
    // A repaint of the views is due for head pictures that arrived (one for a burst of them).
    bool m_headRepaintDue = false;
    QPointer<Im_UserOrgTreeView> m_orgTreeView;
    QPointer<Im_ContactsListView> m_contactsView;
    QPointer<Im_GroupListView> m_groupView;
    QPointer<Im_LatelyListView> m_latelyView;
    QPointer<Im_LatelyListView> m_singleLatelyView;
    QPointer<ChatLatelyListView> m_chatLatelyView;
    Im_DirItem* m_orgRoot = nullptr;
    Im_DirItem* m_contactsRoot = nullptr;
    Im_DirItem* m_groupsRoot = nullptr;
    LatelyListRoot* m_latelyRoot = nullptr;
    RunningRequest m_orgAction;
    RunningRequest m_groupListAction;
    bool m_orgLoaded = false;
    bool m_groupsLoaded = false;
    bool m_appsLoaded = false;
    bool m_initFinished = false;
    bool m_orgReady = false;
    bool m_orgPushBusy = false;
    bool m_pushRequestRunning = false; // a push's own organisation request is in flight
    DeleteGroup* m_deleteGroup = nullptr;
    ExitGroup* m_exitGroup = nullptr;
    GroupManager* m_discussManager = nullptr; // the window of a department discussion being made
    QList<RunningRequest> m_orgPushActions;
    QList<OrgPushParam> m_orgPushQueue;
    OrgUpdateCompare* m_orgCompare = nullptr;
    // Bumped by every first-load start, so a late answer of an abandoned load is ignored.
    int m_loadGeneration = 0;
};

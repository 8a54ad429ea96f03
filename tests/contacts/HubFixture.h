#pragma once
// A contacts hub over a temporary organisation store and temporary chat stores, with every
// neighbour replaced: requests are held until the test answers them, and the neighbours above
// the hub are a FakeContactsHubOps. Restores the stores and session values when it goes.

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "app/Pinyin.h"
#include "app/SessionValues.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserItemWrapper.h"
#include "contacts/Im_UserListManager.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "org/ActOrgGet.h"
#include "tests/org/OrgTestData.h"
#include "tests/org/OrgTestStore.h"
#include "tests/support/FakeContactsHubOps.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakeHubRequests.h"
#include "tests/support/TestStores.h"

// A recent-conversation row as the store gives it.
inline ActContactInfo recentRow(const QString& id, int type, qint64 time, int unread = 0) {
    ActContactInfo r;
    r.id = id;
    r.groupType = type;
    r.time = time;
    r.msgNum = unread;
    return r;
}

class HubFixture {
public:
    HubFixture() {
        loadPinyinTable();
        setUserId(QStringLiteral("me"));
        setCompanyId(QStringLiteral("c1"));
        setCompanyName(QStringLiteral("公司"));
        setUserStatus(ONLINE);
        // The hub reads the organisation through the signed-in user's store: this one.
        m_previousOrg = TestStores::override<DBOrg>(store.get());
        // And its recent conversations and messages through the user's chat stores: these.
        m_previousContacts = TestStores::override<DBChatContact>(&chatContacts);
        m_previousRecords = TestStores::override<DBChatRecord>(&chatRecords);
        requests.orgAnswer = [this] { return storeResult(); };
    }
    ~HubFixture() {
        hub.reset();
        TestStores::override<DBChatRecord>(m_previousRecords);
        TestStores::override<DBChatContact>(m_previousContacts);
        TestStores::override<DBOrg>(m_previousOrg);
    }

    // Stores a recent-conversation row (added to a stored one of the same id and kind).
    bool addRecent(const ActContactInfo& row) {
        ActContactInfo stored = row;
        return chatContacts.UpdateContact(stored);
    }
    // The recent conversations are these rows only.
    bool setRecent(const QList<ActContactInfo>& rows) {
        bool ok = chatContacts.clearContacts();
        for (const ActContactInfo& r : rows)
            ok = addRecent(r) && ok;
        return ok;
    }

    ActOrgGetRsp storeResult() {
        ActOrgGetRsp r;
        r.isSucced = store->loadOrgTree(r.depts, r.persons, r.deptMems);
        return r;
    }

    // What the hub lets go of before its trim after the first load (none unless a test sets it).
    CacheRelease* beforeTrim = nullptr;

    Im_UserListManager* make() {
        hub =
            std::make_unique<Im_UserListManager>(&ops, names, *DBManager::instance(), &requests, beforeTrim);
        return hub.get();
    }

    // A hub whose first load has completed from the store.
    Im_UserListManager* loaded() {
        make();
        hub->loadInitialData();
        answerAllFirstLoad();
        return hub.get();
    }

    void answerAllFirstLoad(const QList<HubGroupEntry>& groups = {}) {
        while (!pendingOrg.isEmpty())
            pendingOrg.takeFirst()(storeResult());
        while (!pendingGroups.isEmpty())
            pendingGroups.takeFirst()(groups);
        while (!ops.pendingApps.isEmpty())
            ops.pendingApps.takeFirst()({});
    }

    bool write(const OrgSyncData& batch) { return store->applyOrgSync(batch); }

    OrgTestStore store;
    QTemporaryDir chatDir; // before the chat stores, which are built on its paths
    DBChatContact chatContacts{QStringLiteral("_hub_chat_contact_"),
                               chatDir.filePath(QStringLiteral("contacts.db")), OrgTestStore::password(),
                               DBChatContact::kSchemaVersion};
    DBChatRecord chatRecords{QStringLiteral("_hub_chat_record_"),
                             chatDir.filePath(QStringLiteral("records.db")), OrgTestStore::password(),
                             DBChatRecord::kSchemaVersion};
    FakeContactsHubOps ops;    // outlives the hub
    FakeDirectoryLookup names; // outlives the hub; the summaries name nobody
    FakeHubRequests requests;  // outlives the hub
    std::unique_ptr<Im_UserListManager> hub;
    // The held requests, by their names in the tests.
    QList<HubRequests::OrgDone>& pendingOrg = requests.pendingOrg;
    QList<HubRequests::GroupListDone>& pendingGroups = requests.pendingGroups;
    QList<HubRequests::GroupDetailDone>& pendingDetails = requests.pendingDetails;
    QStringList& detailRequests = requests.detailRequests;
    QList<int>& orgModes = requests.orgModes;
    bool& answerOrgAtOnce = requests.answerOrgAtOnce;
    int& presenceRequests = requests.presenceRequests;

private:
    DBOrg* m_previousOrg = nullptr;
    DBChatContact* m_previousContacts = nullptr;
    DBChatRecord* m_previousRecords = nullptr;
};

// The directory tree as text: each directory with its counters and its rows, depth first, so
// that two hubs can be compared and a test can check one expected layout.
inline void dumpDir(Im_DirItem* dir, QStringList& out, int depth = 0) {
    QStringList rows;
    for (Im_Item* c : dir->children())
        rows << c->id() + (c->kind() == IM_KIND_USER && static_cast<Im_UserItem*>(c)->isWrapper() ? "*" : "");
    out << QString(depth, QLatin1Char(' ')) + dir->id() + dir->countText() + ": " + rows.join(',');
    for (Im_Item* c : dir->children())
        if (c->kind() == IM_KIND_DIR || c->kind() == IM_KIND_COMPANY)
            dumpDir(static_cast<Im_DirItem*>(c), out, depth + 1);
}

inline QStringList treeOf(Im_UserListManager* hub) {
    QStringList out;
    if (Im_DirItem* company = hub->companyRootItem())
        dumpDir(company, out);
    return out;
}

// Counters that a fresh count of the rows below each directory gives; empty when they agree.
inline int countRows(Im_DirItem* dir, int* online) {
    int members = 0;
    for (Im_Item* c : dir->children()) {
        if (c->kind() == IM_KIND_USER) {
            ++members;
            if (static_cast<Im_UserItem*>(c)->presence() != 0)
                ++*online;
        } else if (c->kind() == IM_KIND_DIR) {
            members += countRows(static_cast<Im_DirItem*>(c), online);
        }
    }
    return members;
}

inline QStringList counterFaults(Im_DirItem* dir) {
    QStringList faults;
    if (!dir)
        return faults;
    int online = 0;
    const int members = countRows(dir, &online);
    if (members != dir->memberCount() || online != dir->onlineCount())
        faults << QStringLiteral("%1 has [%2/%3], rows say [%4/%5]")
                      .arg(dir->id())
                      .arg(dir->onlineCount())
                      .arg(dir->memberCount())
                      .arg(online)
                      .arg(members);
    for (Im_Item* c : dir->children())
        if (c->kind() == IM_KIND_DIR)
            faults << counterFaults(static_cast<Im_DirItem*>(c));
    return faults;
}

#include "contacts/OrgUpdateCompare.h"
#include "contacts/Im_Item.h"

#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserItemWrapper.h"
#include "contacts/Im_UserListManager.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"

#include <QSet>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>

OrgUpdateCompare::OrgUpdateCompare(Im_UserListManager* hub, UserStoreSource& stores)
    : QObject(nullptr) // no parent, so that it can change threads
      ,
      m_stores(stores), m_hubThread(QThread::currentThread()) {
    if (!hub)
        return;
    connect(this, &OrgUpdateCompare::sigAddDept, hub, &Im_UserListManager::slotAddDeptToMagr);
    connect(this, &OrgUpdateCompare::sigDelDept, hub, &Im_UserListManager::slotDelDeptFromMagr);
    connect(this, &OrgUpdateCompare::sigAddUserItem, hub, &Im_UserListManager::slotAddUserItemToMagr);
    connect(this, &OrgUpdateCompare::sigAddUserWrapperItem, hub,
            &Im_UserListManager::slotAddUserWrapperItemToMagr);
    connect(this, &OrgUpdateCompare::sigDelUserItem, hub, &Im_UserListManager::slotDelUserItemFromOrg);
    connect(this, &OrgUpdateCompare::sigDelUserWrapperItem, hub,
            &Im_UserListManager::slotDelUserWrapperItemFromOrg);
    connect(this, &OrgUpdateCompare::sigCompFinish, hub, &Im_UserListManager::slotOrgUpdComFinish);
}

OrgUpdateCompare::~OrgUpdateCompare() {
    if (!m_passThread)
        return;
    m_passThread->quit();
    if (QThread::currentThread() != m_passThread) {
        m_passThread->wait();
        delete m_passThread;
    } else {
        // Deleted at the end of a pass that outlived its hub: the thread goes once it has stopped.
        connect(m_passThread, &QThread::finished, m_passThread, &QObject::deleteLater);
    }
}

OrgUpdateCompare::Snapshot OrgUpdateCompare::takeSnapshot(const QMap<QString, Im_UserItemData*>& users,
                                                          const QMap<QString, Im_DirItem*>& depts) {
    // Runs on the GUI thread: plain copies of shared strings, appended in the maps' id order.
    Snapshot snap;
    const auto parentId = [](Im_Item* item) {
        Im_Item* p = item->parentItem(0);
        return p ? p->id() : QString();
    };
    snap.users.reserve(users.size());
    for (Im_UserItemData* u : users) {
        UserSnap s;
        s.id = u->id();
        s.status = u->status();
        s.deptId = parentId(u);
        for (Im_UserItemWrapper* w : u->wrappers())
            s.wrapperDeptIds.append(parentId(w));
        snap.users.append(std::move(s));
    }
    snap.deptIds.reserve(depts.size());
    for (Im_DirItem* d : depts)
        snap.deptIds.append(d->id());
    std::sort(snap.deptIds.begin(), snap.deptIds.end());
    return snap;
}

QList<OrgUpdateCompare::Difference> OrgUpdateCompare::compare(const Snapshot& snap,
                                                              const QList<DeptInfo>& depts,
                                                              const QList<PersonInfo>& persons,
                                                              const DeptMemHash& mems) {
    QList<Difference> out;
    const QSet<QString> snapDepts(snap.deptIds.cbegin(), snap.deptIds.cend());
    QSet<QString> storedDepts;
    storedDepts.reserve(depts.size());
    for (const DeptInfo& d : depts) {
        storedDepts.insert(d.id);
        if (!snapDepts.contains(d.id))
            out.append({Event::AddDept, d.id, QString()});
    }
    for (const QString& id : snap.deptIds)
        if (!storedDepts.contains(id))
            out.append({Event::DelDept, id, QString()});

    // Persons and snapshot meet in id order, a merge instead of hashing every id: the store reads
    // the persons sorted by id already (any other order is sorted here, stably). Each stored
    // person marks the status it was read with (the last record of an id wins); the removal walk
    // then reads the marks.
    QVector<int> byId(persons.size());
    std::iota(byId.begin(), byId.end(), 0);
    const auto idLess = [&](int a, int b) { return persons.at(a).id < persons.at(b).id; };
    if (!std::is_sorted(byId.cbegin(), byId.cend(), idLess))
        std::stable_sort(byId.begin(), byId.end(), idLess);
    constexpr int kNoUser = -1;
    QVector<int> userOf(persons.size(), kNoUser);
    QVector<bool> stored(snap.users.size(), false);
    QVector<int> storedStatus(snap.users.size(), 0);
    for (int k = 0, j = 0; k < byId.size(); ++k) {
        const PersonInfo& p = persons.at(byId.at(k));
        while (j < snap.users.size() && snap.users.at(j).id < p.id)
            ++j;
        if (j < snap.users.size() && snap.users.at(j).id == p.id) {
            userOf[byId.at(k)] = j;
            stored[j] = true;
            storedStatus[j] = p.status;
        }
    }
    QVarLengthArray<const DeptMemInfo*, 8> own;
    for (int k = 0; k < persons.size(); ++k) {
        const PersonInfo& p = persons.at(k);
        if (p.status == 1)
            continue;
        if (userOf.at(k) == kNoUser) {
            out.append({Event::AddUser, p.id, QString()});
            continue;
        }
        const UserSnap& u = snap.users.at(userOf.at(k));
        // A multi-hash hands the values of a key back newest first: walk them in read order.
        own.clear();
        for (auto m = mems.constFind(p.id); m != mems.constEnd() && m.key() == p.id; ++m)
            own.append(&m.value());
        for (int i = own.size() - 1; i >= 0; --i) {
            const QString& deptId = own[i]->deptId;
            const bool covered = (!u.deptId.isEmpty() && u.deptId == deptId) ||
                                 std::any_of(u.wrapperDeptIds.cbegin(), u.wrapperDeptIds.cend(),
                                             [&](const QString& w) { return !w.isEmpty() && w == deptId; });
            if (!covered)
                out.append({Event::AddWrapper, p.id, deptId});
        }
    }
    for (int i = 0; i < snap.users.size(); ++i) {
        const UserSnap& u = snap.users.at(i);
        if (!stored.at(i) || storedStatus.at(i) != u.status) {
            out.append({Event::DelUser, u.id, QString()});
            continue;
        }
        for (const QString& w : u.wrapperDeptIds) {
            bool kept = false;
            for (auto m = mems.constFind(u.id);
                 !kept && !w.isEmpty() && m != mems.constEnd() && m.key() == u.id; ++m)
                kept = m.value().deptId == w;
            if (!kept)
                out.append({Event::DelWrapper, u.id, w});
        }
    }
    return out;
}

QList<DeptMemInfo> OrgUpdateCompare::membershipsOf(const DeptMemHash& mems, const QString& userId) {
    // A multi-hash hands the values of a key back newest first.
    QList<DeptMemInfo> list = mems.values(userId);
    std::reverse(list.begin(), list.end());
    return list;
}

void OrgUpdateCompare::startCompare(const QMap<QString, Im_UserItemData*>& users,
                                    const QMap<QString, Im_DirItem*>& depts) {
    if (pendingCount() <= 0 || isBusy())
        return;
    setBusy(true);
    m_snapshot = takeSnapshot(users, depts);
    m_hubThread = QThread::currentThread();
    // One thread for every pass: its store connection stays open from one pass to the next, so
    // a pass does not pay for opening the encrypted file (the key derivation) again.
    if (!m_passThread) {
        m_passThread = new QThread;
        m_passThread->start(QThread::InheritPriority);
    }
    moveToThread(m_passThread);
    QMetaObject::invokeMethod(this, &OrgUpdateCompare::slotCompOrgData, Qt::QueuedConnection);
}

void OrgUpdateCompare::slotCompOrgData() {
    QList<DeptInfo> depts;
    QList<PersonInfo> persons;
    DeptMemHash mems;
    DBOrg* db = m_stores.orgDb();
    if (db && db->loadOrgTree(depts, persons, mems)) {
        const QList<Difference> diffs = compare(m_snapshot, depts, persons, mems);
        for (const Difference& d : diffs) {
            switch (d.event) {
            case Event::AddDept:
                emit sigAddDept(d.id);
                break;
            case Event::DelDept:
                emit sigDelDept(d.id);
                break;
            case Event::AddUser:
                emit sigAddUserItem(d.id);
                break;
            case Event::AddWrapper:
                emit sigAddUserWrapperItem(d.id, d.deptId);
                break;
            case Event::DelUser:
                emit sigDelUserItem(d.id);
                break;
            case Event::DelWrapper:
                emit sigDelUserWrapperItem(d.id, d.deptId);
                break;
            }
        }
    }
    m_snapshot = Snapshot();
    m_pending.deref();
    moveToThread(m_hubThread);
    setBusy(false);
    emit sigCompFinish();
}

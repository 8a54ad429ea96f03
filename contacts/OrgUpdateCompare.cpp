#include "contacts/OrgUpdateCompare.h"
#include "contacts/Im_Item.h"

#include "contacts/ContactsHubHooks.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserItemWrapper.h"
#include "contacts/Im_UserListManager.h"
#include "org/DBOrg.h"

#include <QSet>
#include <QThread>

OrgUpdateCompare::OrgUpdateCompare(Im_UserListManager* hub)
    : QObject(nullptr) // no parent, so that it can change threads
    , m_hubThread(QThread::currentThread())
{
    if (!hub)
        return;
    connect(this, &OrgUpdateCompare::sigAddDept, hub, &Im_UserListManager::slotAddDeptToMagr);
    connect(this, &OrgUpdateCompare::sigDelDept, hub, &Im_UserListManager::slotDelDeptFromMagr);
    connect(this, &OrgUpdateCompare::sigAddUserItem, hub, &Im_UserListManager::slotAddUserItemToMagr);
    connect(this, &OrgUpdateCompare::sigAddUserWrapperItem, hub, &Im_UserListManager::slotAddUserWrapperItemToMagr);
    connect(this, &OrgUpdateCompare::sigDelUserItem, hub, &Im_UserListManager::slotDelUserItemFromOrg);
    connect(this, &OrgUpdateCompare::sigDelUserWrapperItem, hub, &Im_UserListManager::slotDelUserWrapperItemFromOrg);
    connect(this, &OrgUpdateCompare::sigCompFinish, hub, &Im_UserListManager::slotOrgUpdComFinish);
}

OrgUpdateCompare::~OrgUpdateCompare()
{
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
                                                          const QMap<QString, Im_DirItem*>& depts)
{
    Snapshot snap;
    const auto parentId = [](Im_Item* item) {
        Im_Item* p = item->parentItem(0);
        return p ? p->id() : QString();
    };
    for (Im_UserItemData* u : users) {
        UserSnap s;
        s.id = u->id();
        s.status = u->status();
        s.deptId = parentId(u);
        for (Im_UserItemWrapper* w : u->wrappers())
            s.wrapperDeptIds.append(parentId(w));
        snap.users.insert(s.id, s);
    }
    for (Im_DirItem* d : depts)
        snap.deptIds.append(d->id());
    std::sort(snap.deptIds.begin(), snap.deptIds.end());
    return snap;
}

QList<OrgUpdateCompare::Difference> OrgUpdateCompare::compare(const Snapshot& snap, const QList<DeptInfo>& depts,
                                                              const QList<PersonInfo>& persons,
                                                              const DeptMemHash& mems)
{
    QList<Difference> out;
    const QSet<QString> snapDepts(snap.deptIds.cbegin(), snap.deptIds.cend());
    QSet<QString> storedDepts;
    for (const DeptInfo& d : depts) {
        storedDepts.insert(d.id);
        if (!snapDepts.contains(d.id))
            out.append({Event::AddDept, d.id, QString()});
    }
    for (const QString& id : snap.deptIds)
        if (!storedDepts.contains(id))
            out.append({Event::DelDept, id, QString()});

    QHash<QString, int> statusOf;
    for (const PersonInfo& p : persons) {
        statusOf.insert(p.id, p.status);
        if (p.status == 1)
            continue;
        auto it = snap.users.constFind(p.id);
        if (it == snap.users.constEnd()) {
            out.append({Event::AddUser, p.id, QString()});
            continue;
        }
        for (const DeptMemInfo& m : membershipsOf(mems, p.id)) {
            const bool covered = (!it->deptId.isEmpty() && it->deptId == m.deptId)
                || std::any_of(it->wrapperDeptIds.cbegin(), it->wrapperDeptIds.cend(),
                               [&](const QString& w) { return !w.isEmpty() && w == m.deptId; });
            if (!covered)
                out.append({Event::AddWrapper, p.id, m.deptId});
        }
    }
    for (const UserSnap& u : snap.users) {
        auto st = statusOf.constFind(u.id);
        if (st == statusOf.constEnd() || st.value() != u.status) {
            out.append({Event::DelUser, u.id, QString()});
            continue;
        }
        if (u.wrapperDeptIds.isEmpty())
            continue;
        const QList<DeptMemInfo> own = mems.values(u.id);
        for (const QString& w : u.wrapperDeptIds) {
            const bool kept = !w.isEmpty()
                && std::any_of(own.cbegin(), own.cend(), [&](const DeptMemInfo& m) { return m.deptId == w; });
            if (!kept)
                out.append({Event::DelWrapper, u.id, w});
        }
    }
    return out;
}

QList<DeptMemInfo> OrgUpdateCompare::membershipsOf(const DeptMemHash& mems, const QString& userId)
{
    // A multi-hash hands the values of a key back newest first.
    QList<DeptMemInfo> list = mems.values(userId);
    std::reverse(list.begin(), list.end());
    return list;
}

void OrgUpdateCompare::startCompare(const QMap<QString, Im_UserItemData*>& users,
                                    const QMap<QString, Im_DirItem*>& depts)
{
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

void OrgUpdateCompare::slotCompOrgData()
{
    QList<DeptInfo> depts;
    QList<PersonInfo> persons;
    DeptMemHash mems;
    DBOrg* db = ContactsHubHooks::org();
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

#pragma once
// Compares the hub's departments and users with the organisation store on a thread of its own
// and reports each difference to the hub. One pass at a time; requests arriving meanwhile raise
// the pending count and the hub starts the next pass when one ends.
//
// The pass reads only a snapshot of plain values taken on the main thread (ids, status, the
// slot-0 department of each user and of each wrapper), never the hub's items, and its signals
// carry ids: the hub may change or delete items while a pass runs.

#include <QAtomicInt>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "org/OrgRecords.h"

class Im_UserListManager;
class Im_UserItemData;
class Im_DirItem;
class UserStoreSource;

class OrgUpdateCompare : public QObject {
    Q_OBJECT
public:
    struct UserSnap {
        QString id;
        int status = 0;
        QString deptId;             // slot-0 parent's id, empty when unplaced
        QStringList wrapperDeptIds; // per wrapper, empty for an unplaced one
    };
    struct Snapshot {
        QVector<UserSnap> users; // in id order
        QStringList deptIds;     // in id order
    };
    enum class Event { AddDept, DelDept, AddUser, AddWrapper, DelUser, DelWrapper };
    struct Difference {
        Event event;
        QString id;     // department or user
        QString deptId; // of a wrapper
        bool operator==(const Difference& o) const {
            return event == o.event && id == o.id && deptId == o.deptId;
        }
    };

    // Connects its signals to the hub's comparison slots (when a hub is given). The pass reads the
    // org store of `stores`, which outlives this.
    OrgUpdateCompare(Im_UserListManager* hub, UserStoreSource& stores);
    ~OrgUpdateCompare() override;

    void addPending() { m_pending.ref(); }
    void removePending() { m_pending.deref(); }
    int pendingCount() const { return m_pending.loadAcquire(); }
    bool isBusy() const { return m_busy.loadAcquire() != 0; }
    void setBusy(bool busy) { m_busy.storeRelease(busy ? 1 : 0); }

    // Main thread. Nothing while a pass runs or nothing is pending.
    void startCompare(const QMap<QString, Im_UserItemData*>& users, const QMap<QString, Im_DirItem*>& depts);

    static Snapshot takeSnapshot(const QMap<QString, Im_UserItemData*>& users,
                                 const QMap<QString, Im_DirItem*>& depts);
    // A user's memberships in the order the store read them.
    static QList<DeptMemInfo> membershipsOf(const DeptMemHash& mems, const QString& userId);
    // The differences in the order the pass reports them.
    static QList<Difference> compare(const Snapshot& snap, const QList<DeptInfo>& depts,
                                     const QList<PersonInfo>& persons, const DeptMemHash& mems);

signals:
    void sigAddDept(QString depid);
    void sigDelDept(QString depid);
    void sigAddUserItem(QString userid);
    void sigAddUserWrapperItem(QString userid, QString parentId);
    void sigDelUserItem(QString userid);
    void sigDelUserWrapperItem(QString userid, QString deptId);
    void sigCompFinish();

public slots:
    // The pass thread.
    void slotCompOrgData();

private:
    UserStoreSource& m_stores;
    QThread* m_hubThread = nullptr;
    QThread* m_passThread = nullptr; // made by the first pass, kept for the next ones
    Snapshot m_snapshot;
    QAtomicInt m_pending = 0;
    QAtomicInt m_busy = 0;
};

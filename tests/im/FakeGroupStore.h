/*
 * Keeps group details, member lists and the group list in plain containers behind the
 * ZulGroupStore interface. A test fills or reads the public fields directly, runs code against the
 * interface, and compares the outcome through dump(). The three containers are independent: saving
 * the group list creates no details, and saving a detail alone leaves the members as they were.
 * Two switches make writes or reads fail, and a failed write is refused before anything changes.
 */
#pragma once
// The organisation store's group rows in memory, for the interface-layer tests. Reads of a
// deleted group fill only id, name and the flag, as the real store does.

#include <QMap>
#include <QStringList>

#include "im/sync/ZulGroupStore.h"

class FakeGroupStore : public ZulGroupStore {
public:
    // Keyed by group id. A test that fills this directly must use the same id in the Detail,
    // because dump() looks up the members by that inner id.
    QMap<QString, Detail> details;
    // May hold an entry for a group without details, since adding members does not check that the
    // group exists; dump() leaves such a group out.
    QMap<QString, QList<Member>> members;
    QList<ListItem> list;
    quint64 listVersion = 0;
    bool failWrites = false;

    quint64 getGroupVersion() override { return listVersion; }
    bool getGroupDetail(const QString& groupId, Detail* out) override {
        if (!details.contains(groupId))
            return false;
        const Detail& d = details[groupId];
        // The other fields of out keep what the caller had in them, so a reused Detail would show
        // stale values for a deleted group.
        if (d.isDelete) {
            out->id = d.id;
            out->name = d.name;
            out->isDelete = true;
        } else {
            *out = d;
        }
        return true;
    }
    bool saveGroupDetail(const Detail& d) override {
        if (failWrites)
            return false;
        details[d.id] = d;
        return true;
    }
    bool saveGroupWithMembers(const Detail& d, const QList<Member>& m) override {
        if (failWrites)
            return false;
        details[d.id] = d;
        members[d.id] = m;
        return true;
    }
    bool addGroupMembers(const QString& groupId, const QList<Member>& m) override {
        if (failWrites || groupId.isEmpty() || m.isEmpty())
            return false;
        for (const Member& x : m) {
            // Removing first turns a repeated add into an update: u1 with role 1 added again with
            // role 2 leaves one entry, now at the end.
            removeUser(groupId, x.userId);
            members[groupId] << x;
        }
        return true;
    }
    bool removeGroupMembers(const QString& groupId, const QList<Member>& m) override {
        if (failWrites || groupId.isEmpty() || m.isEmpty())
            return false;
        // Users who are not members are skipped, and the call still succeeds.
        for (const Member& x : m)
            removeUser(groupId, x.userId);
        return true;
    }
    bool saveGroupList(const QList<ListItem>& items, quint64 version) override {
        if (failWrites)
            return false;
        list = items;
        listVersion = version;
        return true;
    }
    // Affects only the two reads below; getGroupVersion() and getGroupDetail() still answer when
    // it is set.
    bool failReads = false;
    bool getGroupList(QList<ListItem>* out) override {
        if (failReads)
            return false;
        *out = list;
        return true;
    }
    bool getGroupWithMembers(const QString& groupId, Detail* d, QList<Member>* m) override {
        if (failReads || !getGroupDetail(groupId, d))
            return false;
        *m = members.value(groupId);
        return true;
    }

    // One line per stored group: id|name|ico|summary|creator|type|version|deleted|members.
    QStringList dump() const {
        // QMap iterates in key order, so the lines come sorted by group id whatever the order of
        // the saves.
        QStringList out;
        for (auto it = details.cbegin(); it != details.cend(); ++it) {
            const Detail& d = it.value();
            QStringList ms;
            for (const Member& m : members.value(d.id))
                ms << QStringLiteral("%1/%2").arg(m.userId).arg(m.role);
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                       .arg(d.id, d.name, d.ico, d.summary, d.creatorId)
                       .arg(d.type)
                       .arg(d.version)
                       .arg(d.isDelete ? "deleted" : "live", ms.join(','));
        }
        return out;
    }

private:
    void removeUser(const QString& groupId, const QString& userId) {
        QList<Member>& list = members[groupId];
        // Runs backwards so that removeAt() does not shift an unvisited entry past the index. The
        // local list hides the field of the same name.
        for (int i = list.size() - 1; i >= 0; --i) {
            if (list.at(i).userId == userId)
                list.removeAt(i);
        }
    }
};

#pragma once
// The chat-group operations of the organisation store that the engine interface layer keeps
// current. The organisation store provides them through an adapter, which the program's
// workplace gives to its interface layer; tests give a fake. Every call runs on the calling thread
// and reports failure by its result.

#include <QDateTime>
#include <QList>
#include <QString>

class ZulGroupStore {
public:
    // One stored group (a GROUP_DETAIL row).
    struct Detail {
        QString id;
        QString name;
        QString ico;
        QString summary;
        QString creatorId;
        int type = 1;
        QDateTime createDate;
        QDateTime updateDate;
        qint32 version = 0;
        bool isDelete = false;
    };
    // One member row; roles 0 creator, 1 manager, 2 member.
    struct Member {
        QString groupId;
        QString userId;
        int role = 2;
    };
    // One entry of the user's group list.
    struct ListItem {
        QString id;
        QString name;
        qint32 version = 0;
    };

    virtual ~ZulGroupStore() = default;

    // The stored group-list version, 0 when there is none.
    virtual quint64 getGroupVersion() = 0;
    // False, leaving `out` as it was, when the group is not stored.
    virtual bool getGroupDetail(const QString& groupId, Detail* out) = 0;
    // Replaces the group's row; its members stay.
    virtual bool saveGroupDetail(const Detail& detail) = 0;
    // Replaces the group's row and all its members.
    virtual bool saveGroupWithMembers(const Detail& detail, const QList<Member>& members) = 0;
    virtual bool addGroupMembers(const QString& groupId, const QList<Member>& members) = 0;
    virtual bool removeGroupMembers(const QString& groupId, const QList<Member>& members) = 0;
    // Replaces the list when the version differs from the stored one.
    virtual bool saveGroupList(const QList<ListItem>& items, quint64 version) = 0;
    // Reads for the group actions; a store that cannot answer them reports failure.
    // The whole group list (possibly empty).
    virtual bool getGroupList(QList<ListItem>* out) {
        Q_UNUSED(out);
        return false;
    }
    // False when the group is not stored.
    virtual bool getGroupWithMembers(const QString& groupId, Detail* detail, QList<Member>* members) {
        Q_UNUSED(groupId);
        Q_UNUSED(detail);
        Q_UNUSED(members);
        return false;
    }
};

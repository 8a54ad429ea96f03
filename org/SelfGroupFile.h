#pragma once
// The user's local self-built staff groups, kept only in "groups.xml" in the user's db folder:
//   <GROUPS><GROUP id="{uuid}" name="..."><MEM>user id</MEM>...</GROUP>...</GROUPS>
// Every operation reads the file, changes the document and writes it back whole, under one
// process-wide mutex. A missing, empty or broken file makes every operation fail untouched.
// The signed-in user's is made by the user's stores (UserStoreSource::groupsFile).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "org/OrgRecords.h"

class UserStoreSource;

class SelfGroupFile {
public:
    // Creates a missing file. The members' persons are read from the org store of `stores`, which
    // outlives the file.
    SelfGroupFile(const QString& path, UserStoreSource& stores);

    QString path() const { return m_path; }

    // `id` receives the new group's id at once, also when the write then fails.
    bool addGroup(const QString& name, QString& id);
    bool renameGroup(const QString& groupId, const QString& name);
    bool deleteGroup(const QString& groupId);
    bool addMembers(const QString& groupId, const QStringList& memberIds);
    bool removeMembers(const QString& groupId, const QStringList& memberIds);
    bool setMembers(const QString& groupId, const QStringList& memberIds);
    // A whole group in one write, so that a failure leaves no group without its members behind:
    // a new one (`id` receives its id), or a new name and members of an existing one.
    bool addGroupWithMembers(const QString& name, const QStringList& memberIds, QString& id);
    bool updateGroup(const QString& groupId, const QString& name, const QStringList& memberIds);
    bool listGroups(QList<QPair<QString, QString>>& groups);
    // One person per member, read from the organisation store; a member the store lacks gives a
    // record with an empty id.
    bool groupMembers(const QString& groupId, QList<PersonInfo>& persons);

private:
    QString m_path;
    UserStoreSource& m_stores;
};

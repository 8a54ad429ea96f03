/*
 * Declares the id-keyed store of chat groups and two helpers that make a group and set its last
 * message. The manager owns the groups in both maps until they are removed. The interface methods
 * work on joined groups; retired ones are reached through the methods with retired in their names.
 */
#pragma once
// The chat groups: joined ones (main map) and retired ones, no longer joined but kept while a
// recent conversation refers to them.

#include "contacts/Im_DataManagerInterface.h"

#include <QMap>

class DirectoryLookup;
class Im_GroupItem;

using Im_GroupMap = QMap<QString, Im_GroupItem*>;

class Im_GroupDataManager : public Im_DataManagerInterface {
public:
    Im_GroupDataManager() : Im_DataManagerInterface(2) {}
    ~Im_GroupDataManager() override;

    Im_Item* findItem(const QString& id) const override;
    void removeItemById(const QString& id) override;
    void removeItem(Im_Item* item) override;
    void addItem(Im_Item* item) override;

    // A live reference: adding or removing groups while looping over it can invalidate the
    // iterators.
    const Im_GroupMap& joinedGroups() const { return m_joined; }
    const Im_GroupMap& retiredGroups() const { return m_retired; }
    Im_GroupItem* findGroup(const QString& id) const { return m_joined.value(id); }
    bool containsGroup(const QString& id) const { return m_joined.contains(id); }
    bool containsRetiredGroup(const QString& id) const { return m_retired.contains(id); }
    Im_GroupItem* findRetiredGroup(const QString& id) const { return m_retired.value(id); }
    void addRetiredGroup(Im_GroupItem* group);
    // Releases the group to the caller; clearRetiredGroups deletes instead.
    void removeRetiredGroup(Im_GroupItem* group);
    void removeRetiredGroupById(const QString& id);
    void clearRetiredGroups();

private:
    Im_GroupMap m_joined;
    Im_GroupMap m_retired;
};

// Made, not filed.
Im_GroupItem* createGroupItem(const QString& id, const QString& name, int groupType,
                              const QString& headImage);
// Does nothing for a null group; chatType and msgType are cast to the chat and message enums.
void setGroupLastMessage(DirectoryLookup& directory, Im_GroupItem* group, const QString& chatObjId,
                         int chatType, const QString& senderId, const QString& content, int msgType);

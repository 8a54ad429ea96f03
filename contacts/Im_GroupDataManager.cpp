/*
 * Files groups by id in two maps and frees what is left in them at the end. Lookups and removals
 * through the base interface touch the joined map; the retired map has its own calls. Taking a
 * single group out does not delete it, so it can move from one map to the other.
 */
#include "contacts/Im_GroupDataManager.h"
#include "contacts/Im_Item.h"

#include "app/CommonTypes.h"
#include "app/MessageSummary.h"
#include "contacts/Im_GroupItem.h"

Im_GroupDataManager::~Im_GroupDataManager() {
    // A group must be in one map only by now, or it would be deleted twice.
    qDeleteAll(m_joined);
    qDeleteAll(m_retired);
}

Im_Item* Im_GroupDataManager::findItem(const QString& id) const { return m_joined.value(id); }

void Im_GroupDataManager::removeItemById(const QString& id) {
    if (!id.isEmpty())
        m_joined.remove(id);
}

void Im_GroupDataManager::removeItem(Im_Item* item) {
    if (item)
        removeItemById(item->id());
}

// Other item types are ignored. With an id already present the first group stays, and the new
// object remains the caller's.
void Im_GroupDataManager::addItem(Im_Item* item) {
    auto* group = dynamic_cast<Im_GroupItem*>(item);
    if (group && !m_joined.contains(group->id()))
        m_joined.insert(group->id(), group);
}

void Im_GroupDataManager::addRetiredGroup(Im_GroupItem* group) {
    if (group && !m_retired.contains(group->id()))
        m_retired.insert(group->id(), group);
}

void Im_GroupDataManager::removeRetiredGroup(Im_GroupItem* group) {
    // A different group filed under the same id is left in place.
    if (group && m_retired.value(group->id()) == group)
        m_retired.remove(group->id());
}

void Im_GroupDataManager::removeRetiredGroupById(const QString& id) {
    if (!id.isEmpty())
        m_retired.remove(id);
}

// Unlike the single removals, this deletes the groups, so pointers to them end here.
void Im_GroupDataManager::clearRetiredGroups() {
    qDeleteAll(m_retired);
    m_retired.clear();
}

Im_GroupItem* createGroupItem(const QString& id, const QString& name, int groupType,
                              const QString& headImage) {
    auto* group = new Im_GroupItem(id, name, headImage);
    group->setGroupType(groupType);
    return group;
}

void setGroupLastMessage(DirectoryLookup& directory, Im_GroupItem* group, const QString& chatObjId,
                         int chatType, const QString& senderId, const QString& content, int msgType) {
    if (group)
        group->setLastMessage(messageSummaryText(directory, UserChatWidgetType(chatType),
                                                 UserChatMsgType(msgType), senderId, content, chatObjId,
                                                 false));
}

#pragma once
// The OA notice channels.

#include "contacts/Im_MapStore.h"
#include "contacts/Im_OAItem.h"

class DirectoryLookup;

class Im_OADataManager : public Im_MapStore<Im_OAItem> {
public:
    Im_OADataManager() : Im_MapStore<Im_OAItem>(5) {}

    const QMap<QString, Im_OAItem*>& allOAItems() const { return items(); }
    bool containsOA(const QString& id) const { return items().contains(id); }
};

// Made with its no-disturb state, not filed.
Im_OAItem* createOAItem(const QString& id, const QString& name, const QString& headImage);
void setOALastMessage(DirectoryLookup& directory, Im_OAItem* item, const QString& chatObjId, int chatType,
                      const QString& senderId, const QString& content, int msgType);

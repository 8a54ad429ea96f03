/*
 * Sets up the shared map store for application channels, passing it the code 6, and offers a
 * function that makes such items.
 */
#pragma once
// The application channels.

#include "contacts/Im_AppItem.h"
#include "contacts/Im_MapStore.h"

class Im_AppDataManager : public Im_MapStore<Im_AppItem> {
public:
    Im_AppDataManager() : Im_MapStore<Im_AppItem>(6) {}
};

// The new item is put in no store.
inline Im_AppItem* createAppItem(const QString& id, const QString& name) { return new Im_AppItem(id, name); }

/*
 * Sets up the shared map store for directory items, passing it the code 4.
 */
#pragma once
// The external-contact folders.

#include "contacts/Im_DirItem.h"
#include "contacts/Im_MapStore.h"

class Im_ContactDataManager : public Im_MapStore<Im_DirItem> {
public:
    Im_ContactDataManager() : Im_MapStore<Im_DirItem>(4) {}
};

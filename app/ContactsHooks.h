#pragma once
// The form of a directory lookup that the chat manager's table still takes.

#include "app/DirectoryItem.h"

#include <QString>

#include <functional>

struct ContactsHooks {
    using Find = std::function<bool(const QString& id, DirectoryItem* out)>;

    // Calls the lookup; false when it is empty or finds nothing.
    static bool find(const Find& hook, const QString& id, DirectoryItem* out);
};

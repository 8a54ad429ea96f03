/*
 * Runs an optional lookup and copies its result only on success.
 */
#include "app/ContactsHooks.h"

bool ContactsHooks::find(const Find& hook, const QString& id, DirectoryItem* out) {
    DirectoryItem item;
    if (!hook || !hook(id, &item))
        return false;
    if (out)
        *out = item;
    return true;
}

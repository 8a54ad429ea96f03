#include "app/ContactsHooks.h"

#include "app/HookSlots.h"

ContactsHooks& ContactsHooks::instance() {
    static ContactsHooks hooks;
    return hooks;
}

bool ContactsHooks::find(const Find& hook, const QString& id, DirectoryItem* out) {
    DirectoryItem item;
    if (!hook || !hook(id, &item))
        return false;
    if (out)
        *out = item;
    return true;
}

QStringList ContactsHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(getUserItem), QV_HOOK(findGroupItem), QV_HOOK(findDeptItem),
        QV_HOOK(findAppItem), QV_HOOK(companyRootId), QV_HOOK(collectDeptUserIds),
    };
    return emptyHookNames<ContactsHooks>(members);
}

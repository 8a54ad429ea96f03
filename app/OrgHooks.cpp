#include "app/OrgHooks.h"

#include "app/HookSlots.h"

OrgHooks& OrgHooks::instance() {
    static OrgHooks hooks;
    return hooks;
}

QStringList OrgHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(personName),
    };
    return emptyHookNames<OrgHooks>(members);
}

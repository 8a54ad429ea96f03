/*
 * Holds the one set of panel hooks, empty until their owners fill them, and names the empty ones.
 */
#include "pages/PanelHooks.h"

#include "app/HookSlots.h"

PanelHooks& PanelHooks::instance()
{
    static PanelHooks hooks;
    return hooks;
}

QStringList PanelHooks::emptyHooks() const
{
    const HookSlot members[] = {
        QV_HOOK(mailCommand),
        QV_HOOK(makeSubordinatePopup),
    };
    return emptyHookNames<PanelHooks>(members);
}

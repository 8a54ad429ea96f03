#include "tools/ToolsHooks.h"

#include "app/HookSlots.h"

#include "app/FileLogger.h"

ToolsHooks& ToolsHooks::instance()
{
    static ToolsHooks hooks;
    return hooks;
}

void ToolsHooks::logMissing(const char* hook)
{
    qvLog(LogName::Info)->print(3, "[tools] %s is not available", hook);
}

QStringList ToolsHooks::emptyHooks() const
{
    const HookSlot members[] = {
        QV_HOOK(fetchCultureWishes),
        QV_HOOK(publishCultureWish),
        QV_HOOK(sendAdvice),
    };
    return emptyHookNames<ToolsHooks>(members);
}

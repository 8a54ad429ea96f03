#include "im/chatmgr/ChatMgrHooks.h"

ChatMgrHooks& ChatMgrHooks::instance()
{
    static ChatMgrHooks hooks;
    return hooks;
}

#include "im/sync/SyncHooks.h"

SyncHooks& SyncHooks::instance()
{
    static SyncHooks hooks;
    return hooks;
}

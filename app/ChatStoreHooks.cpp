#include "app/ChatStoreHooks.h"

ChatStoreHooks& ChatStoreHooks::instance()
{
    static ChatStoreHooks hooks;
    return hooks;
}

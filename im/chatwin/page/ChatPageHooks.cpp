#include "im/chatwin/page/ChatPageHooks.h"

ChatPageHooks& ChatPageHooks::instance()
{
    static ChatPageHooks hooks;
    return hooks;
}

#include "im/chatview/ChatViewHooks.h"

ChatViewHooks& ChatViewHooks::instance()
{
    static ChatViewHooks hooks;
    return hooks;
}

#include "web/WebHooks.h"

WebHooks& WebHooks::instance()
{
    static WebHooks hooks;
    return hooks;
}

#include "sync/MailSyncHooks.h"

MailSyncHooks& MailSyncHooks::instance()
{
    static MailSyncHooks hooks;
    return hooks;
}

#include "app/OrgHooks.h"

OrgHooks& OrgHooks::instance()
{
    static OrgHooks hooks;
    return hooks;
}

#pragma once
// What the program's sign-in and workplace put in place that a test's bare main window (one
// built without an owner, which puts nothing in place itself) still uses: the login window's
// verification pictures from the server and, after sign-in, the organisation store's groups for
// the engine layer. Hold one while the window lives.

#include "im/sync/ZulGroupStore.h"
#include "login/ServerVerifyCodes.h"
#include "platform/ScopedInstall.h"
#include "sync/OrgGroupStore.h"

class BareWindowSteps {
public:
    BareWindowSteps() = default;
    BareWindowSteps(const BareWindowSteps&) = delete;
    BareWindowSteps& operator=(const BareWindowSteps&) = delete;

private:
    ServerVerifyCodes m_verifyCodes;
    OrgGroupStore m_orgGroups;
    ScopedInstall<ZulGroupStore> m_groupStore{&m_orgGroups};
};

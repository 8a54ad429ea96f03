#pragma once
// What the program's sign-in and workplace make that a test's bare main window (one built
// without an owner, which puts nothing in place itself) still uses: the login window's
// verification pictures from the server and, after sign-in, the organisation store's groups;
// parts() gives both to the window. Hold one while the window lives.

#include "login/ServerVerifyCodes.h"
#include "mainwindow/MainWindowParts.h"
#include "sync/OrgGroupStore.h"

class BareWindowSteps {
public:
    BareWindowSteps() = default;
    BareWindowSteps(const BareWindowSteps&) = delete;
    BareWindowSteps& operator=(const BareWindowSteps&) = delete;

    // What a bare window is made with: no owner, these groups.
    MainWindowParts parts() {
        MainWindowParts p;
        p.groupStore = &m_orgGroups;
        p.verifyCodes = &m_verifyCodes;
        return p;
    }

private:
    ServerVerifyCodes m_verifyCodes;
    OrgGroupStore m_orgGroups;
};

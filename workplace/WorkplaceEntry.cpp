/*
 * Owns the one workplace of the module and switches the login pages between their own views and
 * the workplace's. Requests that need a workplace are ignored while there is none.
 */
#include "workplace/WorkplaceEntry.h"

#include "mainwindow/MainWindow.h"
#include "workplace/Workplace.h"

WorkplaceEntry::WorkplaceEntry() = default;
WorkplaceEntry::~WorkplaceEntry() = default;

void WorkplaceEntry::makeWorkplace(WorkplaceSignIn& signIn) {
    if (!m_workplace) {
        m_workplace = std::make_unique<Workplace>(signIn);
        const WebViewDeps views = m_workplace->webViews();
        m_loginPages.useWorkplace(&views);
    }
}

void WorkplaceEntry::signedIn() {
    if (m_workplace)
        m_workplace->mainWindow().showTaskPage();
}

void WorkplaceEntry::quit() {
    if (m_workplace)
        m_workplace->mainWindow().on_MainQuit();
}

void WorkplaceEntry::destroyWorkplace() {
    // The login pages let go of the workplace's views before the workplace that supplied them is
    // destroyed.
    m_loginPages.useWorkplace(nullptr);
    m_workplace.reset();
}

extern "C" Q_DECL_EXPORT WorkplaceModule* quorvaneWorkplaceModule() {
    static WorkplaceEntry entry;
    return &entry;
}

#include "workplace/WorkplaceProgram.h"

#include "storage/DBManager.h"
#include "workplace/WorkplaceSignIn.h"

#include <QApplication>

WorkplaceProgram::WorkplaceProgram() {
    if (!m_loader.checkModuleFile())
        return;
    m_signIn = std::make_unique<WorkplaceSignIn>(&m_loader, m_chatRecords);
    m_chatRecords.readFrom(m_signIn->stores());
    m_loader.follow(*m_signIn);
}

WorkplaceProgram::~WorkplaceProgram() {
    // The workplace uses the sign-in's managers: it goes first.
    m_loader.destroyWorkplace();
}

int WorkplaceProgram::run() { return m_signIn ? QApplication::exec() : 1; }

#pragma once
// Installs the work-page bridge's maker for its lifetime, as the workplace does, so the
// page views made meanwhile hand their pages' requests to a real WorkHtmlJS.

#include "pages/WorkHtmlJSMaker.h"
#include "platform/ScopedInstall.h"

class ScopedWorkHtmlJSMaker {
private:
    WorkHtmlJSMaker m_maker;
    ScopedInstall<PageRequestDispatcherMaker> m_inPlace{&m_maker};
};

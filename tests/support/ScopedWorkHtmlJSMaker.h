#pragma once
// Installs the work-page bridge's maker for its lifetime, as the workplace does, so the
// page views made meanwhile hand their pages' requests to a real WorkHtmlJS.

#include "pages/WorkHtmlJSMaker.h"

class ScopedWorkHtmlJSMaker {
public:
    ScopedWorkHtmlJSMaker() : m_previous(PageRequestDispatcherMaker::install(&m_maker)) {}
    ~ScopedWorkHtmlJSMaker() { PageRequestDispatcherMaker::install(m_previous); }
    ScopedWorkHtmlJSMaker(const ScopedWorkHtmlJSMaker&) = delete;
    ScopedWorkHtmlJSMaker& operator=(const ScopedWorkHtmlJSMaker&) = delete;

private:
    WorkHtmlJSMaker m_maker;
    PageRequestDispatcherMaker* m_previous;
};

#pragma once
// The login window's web pages as the program makes them: before any workplace their views hand
// the pages' requests to a bridge of their own, so the registration page's sign-in after
// registering and the password page's sign-in reach the login window; while a workplace lives the
// views are given the workplace's services and bridge.

#include "pages/WorkHtmlJSMaker.h"
#include "web/LoginWebPages.h"

class WorkplaceLoginPages : public LoginWebPages {
public:
    WorkplaceLoginPages();
    // The workplace's views (null: none lives; the pages' own bridge then).
    void useWorkplace(const WebViewDeps* workplaceViews);

private:
    WorkHtmlJSMaker m_dispatchers;
};

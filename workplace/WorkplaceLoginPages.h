#pragma once
// The login window's web pages as the program makes them: before any workplace their views hand
// the pages' requests to a bridge of their own, so the registration page's sign-in after
// registering and the password page's sign-in reach the login window; while a workplace lives the
// pages are made with the workplace's views (the web views' needs and bridge).

#include "login/LoginWebWindows.h"
#include "pages/WorkHtmlJSMaker.h"
#include "web/LoginWebPages.h"

#include <memory>

class WorkplaceLoginPages : public LoginWebWindows {
public:
    WorkplaceLoginPages();
    ~WorkplaceLoginPages() override;

    // The workplace's views (null: none lives; the pages' own bridge then), which outlive the
    // pages made of them until the next call.
    void useWorkplace(const WebViewDeps* workplaceViews);

    QWidget* makeRegistrationWindow(std::function<void(const QString& accountId)> closed) override;
    QWidget* makePasswordWindow(const QString& url,
                                std::function<void(const QString& accountId)> signIn) override;

private:
    LoginWebPages& pages() { return m_workplacePages ? *m_workplacePages : m_ownPages; }

    WorkHtmlJSMaker m_dispatchers;
    LoginWebPages m_ownPages;
    std::unique_ptr<LoginWebPages> m_workplacePages;
};

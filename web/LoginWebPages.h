#pragma once
// The login window's web pages, made of this folder's windows.

#include "login/LoginWebWindows.h"
#include "web/WebViewDeps.h"

class LoginWebPages : public LoginWebWindows {
public:
    // What the pages' web views are given (none: plain views); they outlive the views.
    explicit LoginWebPages(const WebViewDeps& webViews) : m_webViews(webViews) {}
    QWidget* makeRegistrationWindow(std::function<void(const QString& accountId)> closed) override;
    QWidget* makePasswordWindow(const QString& url,
                                std::function<void(const QString& accountId)> signIn) override;

private:
    WebViewDeps m_webViews;
};

#pragma once
// The two web pages the login window opens: the company registration and the password
// retrieval. Declared here and made above the login window, so that the login window and what it
// is built of need no web engine until the user asks for one of these pages.

#include <QString>

#include <functional>

class QWidget;

class LoginWebWindows {
public:
    virtual ~LoginWebWindows() = default;

    // A registration window, not shown yet, deleted when closed; `closed` runs as it closes,
    // with the account the page registered (empty when none was).
    virtual QWidget* makeRegistrationWindow(std::function<void(const QString& accountId)> closed) = 0;
    // The window "找回密码" at `url`, not shown yet, deleted when closed; `signIn` runs with the
    // account the page asks to sign in with.
    virtual QWidget* makePasswordWindow(const QString& url,
                                        std::function<void(const QString& accountId)> signIn) = 0;
};

#pragma once
// The login window's web pages, made of this folder's windows.

#include "login/LoginWebWindows.h"

class LoginWebPages : public LoginWebWindows {
public:
    QWidget* makeRegistrationWindow(std::function<void(const QString& accountId)> closed) override;
    QWidget* makePasswordWindow(const QString& url,
                                std::function<void(const QString& accountId)> signIn) override;
};

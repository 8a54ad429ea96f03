/*
 * Builds the registration and password windows for the login and reports an account id through the
 * caller's callbacks. Both have no parent, delete themselves on close and are returned without
 * being shown.
 */
#include "web/LoginWebPages.h"

#include "web/RegCompanyWin.h"
#include "web/WebViewWin.h"

QWidget* LoginWebPages::makeRegistrationWindow(std::function<void(const QString& accountId)> closed) {
    auto* win = new RegCompanyWin(m_webViews, nullptr);
    win->setAttribute(Qt::WA_DeleteOnClose);
    // With win as context the connection ends with the window, so the captured pointer cannot
    // outlive it.
    QObject::connect(win, &RegCompanyWin::sigWinClosed, win,
                     [win, closed = std::move(closed)] { closed(win->accountId()); });
    return win;
}

QWidget* LoginWebPages::makePasswordWindow(const QString& url,
                                           std::function<void(const QString& accountId)> signIn) {
    auto* win = new WebViewWin(m_webViews, nullptr);
    // Set before the window is shown, because changing the flags hides a visible widget.
    win->setWindowFlags(win->windowFlags() | Qt::WindowStaysOnTopHint);
    win->setWinTitle(QStringLiteral("找回密码"));
    win->setAttribute(Qt::WA_DeleteOnClose);
    win->setMinimumSize(816, 641);
    win->loadUrl(url);
    QObject::connect(win, &WebViewWin::sigLogin, win,
                     [signIn = std::move(signIn)](const QString& accountId) { signIn(accountId); });
    return win;
}

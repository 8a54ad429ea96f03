/*
 * Turns each reason for leaving into the same shutdown sequence, carried out through the host. A
 * quit with user status 0 releases at once; with another status it sends a log-out first, and
 * release() follows when the host calls onLogOut(). The restart flag has to be set before
 * onMainQuit(), because release() may run inside that call. Once m_released is set, the exit slots
 * return early.
 */
#include "mainwindow/ExitPaths.h"

#include "app/SessionValues.h"
#include "mainwindow/ExitHost.h"

#include <QTimer>

namespace {
const QString kStars = QStringLiteral("*****************************************");
}

ExitPaths::ExitPaths(ExitHost* host, QObject* parent) : QObject(parent), m_host(host) {}

void ExitPaths::onMainQuit() {
    if (m_released)
        return;
    m_host->hideWindows();
    if (!m_host->loginWindowExists())
        m_host->saveDeptOpenStates();
    // A user who is still signed in leaves in two steps: the log-out goes out here and the method
    // returns without releasing anything.
    if (getUserStatus() != UserStatus(0)) {
        // A second quit while the log-out is under way must not send a second one.
        if (m_quitStarted)
            return;
        m_quitStarted = true;
        m_host->sendLogout(true);
        return;
    }
    m_host->log(3, QStringLiteral("on_MainQuit ") + kStars);
    release();
}

void ExitPaths::onLogOut() {
    if (m_released)
        return;
    m_host->log(3, QStringLiteral("on_LogOut ") + kStars);
    release();
}

void ExitPaths::release() {
    if (m_released)
        return;
    // Set before the first host call, so that a call coming back in during the release or the
    // failure box does nothing.
    m_released = true;
    m_host->log(1, QStringLiteral("quit ") + kStars);
    // The new instance starts only once the engine has stopped and the running-account segments
    // are detached, so its login window does not take this one for a running client.
    m_host->releaseManagers();
    // The failure box differs by cause: SwitchStartFailed by default, ReloginStartFailed after a
    // relogin verdict. A failed start does not stop the shutdown; releaseRest() still follows.
    if (m_restartAfterRelease && !m_host->startNewInstance())
        m_host->ask(m_restartFailPrompt, QStringLiteral("程序启动失败！路径：") + m_host->programPath());
    m_host->releaseRest();
}

void ExitPaths::onChangeUserLogin() {
    if (m_released)
        return;
    m_host->clearAutoLogin();
    m_restartAfterRelease = true;
    m_host->log(3, QStringLiteral("on_changeUserLogin ") + kStars);
    onMainQuit();
}

void ExitPaths::onTokenExpired() {
    // The flag keeps a second expiry from stacking another box while the first is open. It is
    // cleared on any answer, so after a "later" the next expiry asks again.
    if (m_tokenPromptOpen || m_released)
        return;
    m_tokenPromptOpen = true;
    const int answer =
        m_host->ask(ExitHost::Prompt::TokenExpired,
                    QStringLiteral("您已长时间未操作，为了确保账户信息安全，现在需要重新验证身份。"));
    m_tokenPromptOpen = false;
    if (!(answer & ExitHost::kYes))
        return;
    m_host->clearAutoLogin();
    m_restartAfterRelease = true;
    m_host->log(3, QStringLiteral("slotTokenExpired ") + kStars);
    onMainQuit();
}

void ExitPaths::onAnotherLogin() {
    if (m_released)
        return;
    const int answer =
        m_host->ask(ExitHost::Prompt::AnotherLogin, QStringLiteral("您的账号 ") + getAccountId() +
                                                        QStringLiteral(" 在另一个地点登录，您被迫下线"));
    // Only the relogin bit keeps the client running. Closing the box (0) counts like choosing to
    // quit (2), and neither asks for a restart.
    if (answer & ExitHost::kYes) {
        m_host->reconnectEngine();
        return;
    }
    m_host->log(3, QStringLiteral("on_AnotherLogin 2") + kStars);
    onMainQuit();
}

bool ExitPaths::loginResult(int status, const QString& describe) {
    if (status == 0)
        return true;
    if (m_released)
        return false;
    // A status other than 0 and these two verdicts has no effect here beyond the false result.
    if (status == kVerdictRelogin) {
        m_host->ask(ExitHost::Prompt::LoginVerdict, describe + QStringLiteral(",请重新登录"));
        m_restartAfterRelease = true;
        m_restartFailPrompt = ExitHost::Prompt::ReloginStartFailed;
        m_host->log(3, QStringLiteral("loginErrorHandle ") + kStars);
        onMainQuit();
    } else if (status == kVerdictRemoved) {
        offNotifyQuit();
    }
    return false;
}

void ExitPaths::offNotifyQuit() {
    if (m_released)
        return;
    m_host->log(3, QStringLiteral("[StatusChange]: offNotifyQuit offline "));
    // No answer to this log-out is awaited, so release() is called directly below instead of
    // through onLogOut().
    setUserStatus(UserStatus(0));
    m_host->sendLogout(false);
    m_host->ask(
        ExitHost::Prompt::AccountRemoved,
        QStringLiteral("该账号已离职，即将退出应用。\n 如需恢复使用，请联系您所在企业的阔文管理员。"));
    m_host->removeUserData();
    m_host->log(3, QStringLiteral("offNotifyQuit ") + kStars);
    release();
}

void ExitPaths::onForceUpdate() {
    // The timer's existence marks the prompt as already scheduled; further requests neither
    // restart it nor add a second one.
    if (m_forceUpdateTimer)
        return;
    m_forceUpdateTimer = new QTimer(this);
    m_forceUpdateTimer->setSingleShot(true);
    connect(m_forceUpdateTimer, &QTimer::timeout, this, &ExitPaths::showForceUpdate);
    m_forceUpdateTimer->start(kFirstUpdatePromptMs);
}

void ExitPaths::showForceUpdate() {
    const int answer =
        m_host->ask(ExitHost::Prompt::ForceUpdate, QStringLiteral("您的阔文需要升级才能继续使用。"));
    if (answer & ExitHost::kYes)
        m_host->startUpdater();
    // Rearms the same single-shot timer whatever the answer was. The 300000 ms, five minutes,
    // count from the closing of the box, so two boxes do not overlap.
    if (m_forceUpdateTimer)
        m_forceUpdateTimer->start(kRepeatUpdatePromptMs);
}

#pragma once
// Every way out of a signed-in client (quit, log-out, account switch, token expiry, a login
// elsewhere, the login verdict of the server, removal from the company) ends in release(),
// which runs once. The forced-update prompt keeps returning until the updater runs.

#include "mainwindow/ExitHost.h"

#include <QObject>
#include <QString>

class QTimer;

class ExitPaths : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstUpdatePromptMs = 300;
    static constexpr int kRepeatUpdatePromptMs = 300000;
    static constexpr int kVerdictRelogin = 210005;
    static constexpr int kVerdictRemoved = 210006;

    explicit ExitPaths(ExitHost* host, QObject* parent = nullptr);

    bool isReleased() const { return m_released; }
    bool restartAfterRelease() const { return m_restartAfterRelease; }
    QTimer* forceUpdateTimer() const { return m_forceUpdateTimer; }

public slots:
    void onMainQuit();
    void onLogOut();
    void onChangeUserLogin();
    void onAnotherLogin();
    void offNotifyQuit();
    // Returns true when the status asks the owner to repeat its after-login requests (0).
    bool loginResult(int status, const QString& describe);
    void onTokenExpired();
    void onForceUpdate();
    void showForceUpdate();
    void release();

private:
    ExitHost* m_host;
    bool m_released = false;
    bool m_restartAfterRelease = false;
    bool m_tokenPromptOpen = false;
    bool m_quitStarted = false;
    ExitHost::Prompt m_restartFailPrompt = ExitHost::Prompt::SwitchStartFailed;
    QTimer* m_forceUpdateTimer = nullptr;
};

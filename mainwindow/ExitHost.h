#pragma once
// What the ways out of a signed-in client need of the window that owns the managers. The main
// window implements it; tests use a fake that records the calls.

#include <QString>

class ExitHost {
public:
    enum class Prompt {
        TokenExpired,   // Yes = "重新登录", No = "稍后询问"
        AnotherLogin,   // bit 1 "重新登录", bit 2 "退出程序", 0 closed
        LoginVerdict,   // the server's describe text + ",请重新登录"
        AccountRemoved, // one close button
        ForceUpdate,    // bit 1 "立即升级"
        SwitchStartFailed,
        ReloginStartFailed,
    };
    static constexpr int kYes = 1;
    static constexpr int kNo = 2;

    virtual ~ExitHost() = default;
    virtual int ask(Prompt prompt, const QString& text) = 0;
    virtual void log(int level, const QString& line) = 0;
    // Hides every top-level window and the main window.
    virtual void hideWindows() = 0;
    virtual bool loginWindowExists() const = 0;
    virtual void saveDeptOpenStates() = 0;
    // With awaitAnswer the owner calls ExitPaths::onLogOut when the engine answers (or times
    // out); without it nobody waits.
    virtual void sendLogout(bool awaitAnswer) = 0;
    virtual void reconnectEngine() = 0;
    virtual void clearAutoLogin() = 0;
    // Removes the remembered account and the user's folder; clears the signed-in user id.
    virtual void removeUserData() = 0;
    // Everything up to the engine's stop and the running-account segments' detach.
    virtual void releaseManagers() = 0;
    // The rest after a possible restart; then the event loop is asked to end.
    virtual void releaseRest() = 0;
    virtual bool startNewInstance() = 0;
    virtual bool startUpdater() = 0;
    virtual QString programPath() const = 0;
};

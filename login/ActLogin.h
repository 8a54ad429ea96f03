#pragma once
// The server call behind the login button: sends account, password and verification code,
// retries silently after transport failures, and on success keeps the returned token, user id
// and company id for the session the sign-in starts (it writes no session value) and remembers
// the account before it calls back.
//
// Each login start carries a tag (LoginInfo::attempt) that comes back in the result, so the
// window can drop a reply that belongs to an attempt it has left. A cancel also stops a retry
// that is still waiting, so a cancelled login never starts another request.

#include <QString>
#include <QTimer>

#include "api/ActBase.h"
#include "login/UserRecords.h"

struct LoginInfo {
    QString identify;
    QString password;
    QString code;
    int loginState = 0;
    bool isSavePassword = false;
    bool isAutoLogin = false;
    int attempt = 0; // not sent; handed back in the result
};

struct ActLoginRsp {
    int status = 6;
    QString msg;
    QString token;
    UserInfo user;
    CompanyInfo comp;
    int attempt = 0;
};

using LoginResultCallback = void (*)(ActLoginRsp* rsp, void* userData);

class FileLogger;
class IconDownloads;

class ActLogin : public ActBase {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 15000;
    static constexpr int kRetryBudget = 3;

    // A reply's uncached head icon and company logo are queued in `icons` (null: not queued).
    explicit ActLogin(IconDownloads* icons);

    void setLoginInfo(const LoginInfo& info, LoginResultCallback callback, void* userData);
    // Cancels the running request and a pending retry; no callback follows.
    void cancelLogin();
    int retryBudget() const { return m_retryBudget; }
    bool isRetryPending() const { return m_retryTimer.isActive(); }
    // Tests: room between a failure and its retry (0 in the program).
    void setRetryDelayForTest(int ms) { m_retryTimer.setInterval(ms); }

    // The status of a reply's "result" code.
    static int statusForResult(int result);
    // The message of a success that lacks the token or the user's id (status 6).
    static QString incompleteReplyText();

    // What the last reply that signed in returned (empty before one); the sign-in hands it to the
    // session it starts, whose requests carry it.
    struct Accepted {
        QString token;
        QString userId;
        QString companyId;
    };
    const Accepted& accepted() const { return m_accepted; }

public slots:
    void retryToLogin();

protected:
    bool startAsync() override;
    void handleResult() override;

public:
    void parseReply(ActLoginRsp& rsp);

private:
    void saveRememberedAccount(const ActLoginRsp& rsp);
    static FileLogger* log();

    IconDownloads* m_icons = nullptr;
    LoginInfo m_info;
    LoginResultCallback m_callback = nullptr;
    void* m_userData = nullptr;
    int m_retryBudget = kRetryBudget;
    int m_sentAttempt = 0;
    Accepted m_accepted;
    bool m_retryCancelled = false;
    QTimer m_retryTimer;
};

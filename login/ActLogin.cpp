#include "login/ActLogin.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"

ActLogin::ActLogin(IconDownloads* icons) : m_icons(icons) {
    m_http.setTimeout(kTimeoutMs);
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(0);
    connect(&m_retryTimer, &QTimer::timeout, this, &ActLogin::retryToLogin);
}

FileLogger* ActLogin::log() {
    return LoggerRegistry::instance()->getLogger(QString::fromLatin1(LogName::LoginInfo), logBeforeLoginDir(),
                                                 4, false);
}

void ActLogin::setLoginInfo(const LoginInfo& info, LoginResultCallback callback, void* userData) {
    m_info = info;
    m_callback = callback;
    m_userData = userData;
    m_retryCancelled = false;
}

void ActLogin::cancelLogin() {
    const bool retryPending = m_retryTimer.isActive();
    m_retryTimer.stop();
    m_retryCancelled = true;
    if (m_busy) {
        cancel();
    } else if (retryPending) {
        // The attempt sequence ends here instead of in the next reply.
        m_retryBudget = kRetryBudget;
        log()->print(3, "%s", "[Action] ActLogin Finished");
    }
}

void ActLogin::retryToLogin() {
    if (m_retryCancelled)
        return;
    emit sigStartAsync();
}

int ActLogin::statusForResult(int result) {
    switch (result) {
    case 0:
        return 0;
    case -20005:
        return 1;
    case -20002:
        return 2;
    case -20001:
        return 3;
    case -20009:
        return 4;
    case -10100:
        return 5;
    default:
        return 6;
    }
}

bool ActLogin::startAsync() {
    log()->print(3, "%s", "[Action] ActLogin startAsync");
    m_sentAttempt = m_info.attempt;
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("identify"), m_info.identify});
    params.append({QStringLiteral("password"), m_info.password});
    params.append({QStringLiteral("code"), m_info.code});
    params.append({QStringLiteral("plat_version"), readAppVersion()});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().userLogin, params);
    return true;
}

void ActLogin::handleResult() {
    if (m_cancelled) {
        m_retryBudget = kRetryBudget;
        log()->print(3, "%s", "[Action] ActLogin Finished");
        return;
    }
    ActLoginRsp rsp;
    rsp.attempt = m_sentAttempt;
    const int code = m_http.errorCode();
    if (code != 0) {
        log()->print(3, "%s", qPrintable(QStringLiteral("[Action] ActLogin httpReq errCode = %1").arg(code)));
        if (m_retryBudget > 0 && !m_retryCancelled) {
            log()->print(
                3, "%s",
                qPrintable(QStringLiteral("[Action] ActLogin RetryTime = %1").arg(4 - m_retryBudget)));
            --m_retryBudget;
            m_busy = false;
            m_retryTimer.start();
            return;
        }
        rsp.status = 6;
        rsp.msg = networkFailureText() + QStringLiteral("(errCode:%1)").arg(code);
        log()->print(3, "%s", ("[Action] ActLogin Login_Fail RetryTime = 4 " + rsp.msg.toUtf8()).constData());
    } else {
        parseReply(rsp);
        log()->print(3, "%s",
                     qPrintable(QStringLiteral("[Action] ActLogin ActLoginRsp Result = %1").arg(rsp.status)));
    }
    if (rsp.status == 0) {
        log()->print(3, "%s", "[Action] ActLogin Login_Succeed");
        m_accepted = {rsp.token, rsp.user.uuid, rsp.comp.uuid};
        saveRememberedAccount(rsp);
    }
    if (m_callback)
        m_callback(&rsp, m_userData);
    m_retryBudget = kRetryBudget;
    log()->print(3, "%s", "[Action] ActLogin Finished");
}

void ActLogin::parseReply(ActLoginRsp& rsp) {
    const QJsonObject obj = JsonValue::replyObject(m_replyData);
    rsp.status = statusForResult(JsonReply::resultCode(obj));
    const QJsonValue msg = obj.value(QLatin1String("msg"));
    rsp.msg = msg.isString() ? msg.toString() : QStringLiteral("登录失败！！！");
    if (rsp.status != 0)
        return;
    const QJsonObject user = obj.value(QLatin1String("user")).toObject();
    const QJsonObject comp = obj.value(QLatin1String("comp")).toObject();
    rsp.token = JsonValue::text(obj.value(QLatin1String("token")));
    UserRecords::readLoginUser(user, rsp.user, m_icons);
    UserRecords::readCompany(comp, JsonValue::wholeNumber(obj.value(QLatin1String("version"))), rsp.comp,
                             m_icons, userHeadIcoDirFor(rsp.user.uuid));
    // A success without the token or the user's id signs no one in: the session's requests would
    // go out without them, to be refused one by one later.
    if (rsp.token.isEmpty() || rsp.user.uuid.isEmpty()) {
        rsp.status = 6;
        rsp.msg = incompleteReplyText();
    }
}

QString ActLogin::incompleteReplyText() {
    return QStringLiteral("登录失败，服务器返回的登录信息不完整，请稍后再试");
}

void ActLogin::saveRememberedAccount(const ActLoginRsp& rsp) {
    DBUserInfo info;
    info.loginId = m_info.identify;
    info.mail = rsp.user.email;
    info.phone = rsp.user.mobile;
    info.userId = rsp.user.uuid;
    info.name = rsp.user.nick_name;
    info.userIcon = rsp.user.ico_file;
    info.company = rsp.comp.full_name;
    info.companyIcon = rsp.comp.logo_file;
    info.password = m_info.isSavePassword ? m_info.password : QString();
    info.loginState = m_info.loginState;
    info.loginTime = QDateTime::currentDateTime().toString(Qt::TextDate);
    info.isSavePassword = m_info.isSavePassword;
    info.isAutoLogin = m_info.isAutoLogin;
    if (DBUsers* db = DBManager::instance()->userDb())
        db->saveUser(info);
}

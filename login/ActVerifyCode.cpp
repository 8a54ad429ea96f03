#include "login/ActVerifyCode.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

namespace {
const char* const kCodeFormType = "application/x-www-form-urlencoded;charset=utf-8";
const char* const kDefaultFail = "获得验证码失败";
} // namespace

ActSendCodeBase::ActSendCodeBase(const char* className, const char* field)
    : m_className(className), m_field(field) {
    connect(&m_http, &MyHttp::readyRead, this, &ActSendCodeBase::httpReadyRead);
    connect(&m_http, &MyHttp::finished, this, &ActSendCodeBase::httpFinished);
}

void ActSendCodeBase::send(const QString& url, const QString& userId, const QString& address,
                           Callback callback, void* caller) {
    qvLog()->print(3, "[Action] %s startAsync", m_className);
    m_callback = callback;
    m_caller = caller;
    m_reply.clear();
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("user_id"), userId});
    params.append({QString::fromLatin1(m_field), address});
    m_http.setContentType(QString::fromLatin1(kCodeFormType));
    m_http.postForm(url, params);
}

void ActSendCodeBase::httpReadyRead() { m_reply += m_http.readAll(); }

void ActSendCodeBase::httpFinished() {
    m_reply += m_http.readAll();
    ActSentTomailRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.isSucced = false;
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] %s httpFinished error=%d msg=%s", m_className, m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        rsp.isSucced = JsonReply().checkResult(JsonValue::replyObject(m_reply),
                                               QString::fromUtf8(kDefaultFail), rsp.msg);
        qvLog()->print(3, "[Action] %s httpFinished isSucced=%d msg=%s", m_className, rsp.isSucced ? 1 : 0,
                       rsp.msg.toUtf8().constData());
    }
    if (m_callback)
        m_callback(rsp, m_caller);
}

ActSentTomail::ActSentTomail() : ActSendCodeBase("ActSentTomail", "email") {}

void ActSentTomail::startAsync(const QString& userId, const QString& mail, Callback callback, void* caller) {
    send(apiUrls().verifyCodeSendToMail, userId, mail, callback, caller);
}

ActSentToMobile::ActSentToMobile() : ActSendCodeBase("ActSentToMobile", "mobile") {}

void ActSentToMobile::startAsync(const QString& userId, const QString& mobile, Callback callback,
                                 void* caller) {
    send(apiUrls().verifyCodeSendToMobile, userId, mobile, callback, caller);
}

void ActVerifyCodeCheck::setParams(const QString& code, const QString& bindData) {
    m_code = code;
    m_bindData = bindData;
}

bool ActVerifyCodeCheck::startAsync() {
    qvLog()->print(3, "[Action] ActVerifyCodeCheck startAsync");
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("code"), m_code});
    params.append({QStringLiteral("bind_data"), m_bindData});
    m_http.setContentType(QString::fromLatin1(kCodeFormType));
    m_http.postForm(apiUrls().verifyCodeCheck, params);
    return true;
}

void ActVerifyCodeCheck::handleResult() {
    ActVerifyCodeCheckGetRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] ActVerifyCodeCheck httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        rsp.isSucced = JsonReply().checkResult(JsonValue::replyObject(m_replyData),
                                               QString::fromUtf8(kDefaultFail), rsp.msg);
        qvLog()->print(3, "[Action] ActVerifyCodeCheck httpFinished isSucced=%d msg=%s", rsp.isSucced ? 1 : 0,
                       rsp.msg.toUtf8().constData());
    }
    emit sigGetHttpResult(rsp);
}

bool ActVerifyCodeGet::startAsync() {
    qvLog()->print(3, "[Action] ActVerifyCodeGet startAsync");
    ParamList params;
    params.append({QStringLiteral("identify"), m_identify});
    m_http.getForm(apiUrls().verifyCodeCode + QStringLiteral("?type=image"), params);
    return true;
}

void ActVerifyCodeGet::handleResult() {
    ActVerifyCodeGetRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] ActVerifyCodeGet httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        rsp.isSucced = true;
        rsp.msg = QStringLiteral("success");
        rsp.data = m_replyData;
        qvLog()->print(3, "[Action] ActVerifyCodeGet httpFinished isSucced=%d msg=%s", 1, "success");
    }
    emit sigGetHttpResult(rsp);
}

VerifyCodeGetFetcher::VerifyCodeGetFetcher(QObject* parent)
    : VerifyCodeFetcher(parent), m_act(new ActVerifyCodeGet) {
    connect(m_act, &ActVerifyCodeGet::sigGetHttpResult, this, [this](const ActVerifyCodeGetRsp& rsp) {
        VerifyCodeImageReply reply;
        reply.isSucced = rsp.isSucced;
        reply.msg = rsp.msg;
        reply.data = rsp.data;
        emit sigGetHttpResult(reply);
    });
}

VerifyCodeGetFetcher::~VerifyCodeGetFetcher() { m_act->deleteLater(); }

void VerifyCodeGetFetcher::setIdentify(const QString& identify) { m_act->setIdentify(identify); }

bool VerifyCodeGetFetcher::start() { return m_act->start(); }

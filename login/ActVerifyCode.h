#pragma once
// Verification codes: a captcha image for an account text (the login window's code strip), and
// the codes sent to a mail address or mobile number of the signed-in user and checked again.

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

#include "api/ActBase.h"
#include "api/MyHttp.h"
#include "ui/frame/VerifyCode.h"

struct ActSentTomailRsp {
    QString msg;
    bool isSucced = false;
};
using ActSentToMobileRsp = ActSentTomailRsp;

struct ActVerifyCodeCheckGetRsp {
    bool isSucced = false;
    QString msg;
};
Q_DECLARE_METATYPE(ActVerifyCodeCheckGetRsp)

struct ActVerifyCodeGetRsp {
    bool isSucced = false;
    QString msg;
    QByteArray data;
};
Q_DECLARE_METATYPE(ActVerifyCodeGetRsp)

// Older style: a plain object with its own exchange, started directly, reporting by callback.
class ActSendCodeBase : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(const ActSentTomailRsp& rsp, void* caller);

protected:
    ActSendCodeBase(const char* className, const char* field);
    void send(const QString& url, const QString& userId, const QString& address, Callback callback,
              void* caller);

private slots:
    void httpReadyRead();
    void httpFinished();

public:
    MyHttp& http() { return m_http; }

private:
    const char* m_className;
    const char* m_field;
    Callback m_callback = nullptr;
    void* m_caller = nullptr;
    QByteArray m_reply;
    MyHttp m_http;
};

class ActSentTomail : public ActSendCodeBase {
    Q_OBJECT
public:
    ActSentTomail();
    void startAsync(const QString& userId, const QString& mail, Callback callback, void* caller);
};

class ActSentToMobile : public ActSendCodeBase {
    Q_OBJECT
public:
    ActSentToMobile();
    void startAsync(const QString& userId, const QString& mobile, Callback callback, void* caller);
};

class ActVerifyCodeCheck : public ActBase {
    Q_OBJECT
public:
    ActVerifyCodeCheck() = default;
    void setParams(const QString& code, const QString& bindData);
signals:
    void sigGetHttpResult(ActVerifyCodeCheckGetRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_code;
    QString m_bindData;
};

class ActVerifyCodeGet : public ActBase {
    Q_OBJECT
public:
    ActVerifyCodeGet() = default;
    void setIdentify(const QString& identify) { m_identify = identify; }
signals:
    void sigGetHttpResult(ActVerifyCodeGetRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_identify;
};

// Serves the code strip of the window frame with ActVerifyCodeGet.
class VerifyCodeGetFetcher : public VerifyCodeFetcher {
    Q_OBJECT
public:
    explicit VerifyCodeGetFetcher(QObject* parent = nullptr);
    ~VerifyCodeGetFetcher() override;
    void setIdentify(const QString& identify) override;
    bool start() override;

private:
    ActVerifyCodeGet* m_act;
};

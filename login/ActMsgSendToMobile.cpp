#include "login/ActMsgSendToMobile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "api/ApiUrls.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

bool ActMsgSendToMobile::start(const QStringList& mobiles, const QString& content) {
    qvLog()->print(3, "[Action] ActMsgSendToMobile start mobileNum=%s content=%s",
                   mobiles.join(QLatin1Char(',')).toUtf8().constData(), content.toUtf8().constData());
    if (mobiles.isEmpty() || content.isEmpty())
        return false;
    m_mobiles = mobiles;
    m_content = content;
    return ActBase::start();
}

bool ActMsgSendToMobile::startAsync() {
    ParamList params;
    appendCommonParams(params);
    for (const QString& m : qAsConst(m_mobiles))
        params.append({QStringLiteral("mobile"), m});
    params.append({QStringLiteral("content"), m_content});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().userSendMsgToMobile, params);
    return true;
}

QString ActMsgSendToMobile::failureText(int code, const QString& ownMsg) {
    switch (code) {
    case -11:
        return QStringLiteral("短信发送失败：对方手机没有余额");
    case -10:
        return QStringLiteral("短信发送失败：对方手机已停机");
    case -8:
        return QStringLiteral("短信发送失败：内容中含有屏蔽词");
    case -6:
        return QStringLiteral("短信发送失败：发送号码为黑名单用户");
    case -4:
        return QStringLiteral("短信发送失败：内容不能超过350个字符");
    case -3:
        return QStringLiteral("短信发送失败：内容不能为空");
    case -2:
        return QStringLiteral("短信发送失败：手机号不正确");
    default:
        return ownMsg;
    }
}

void ActMsgSendToMobile::parseReply(bool& ok, QString& msg,
                                    QList<ActMsgSendToMobileErrorInfo>& errors) const {
    QJsonParseError error;
    // A repeated key is refused before the reader sees it (it would leak the first value).
    const bool repeated = JsonValue::repeatsAKey(m_replyData);
    const QJsonDocument doc = repeated ? QJsonDocument() : QJsonDocument::fromJson(m_replyData, &error);
    if (repeated || error.error != QJsonParseError::NoError) {
        ok = false;
        msg = QStringLiteral("返回数据格式不对");
        errors.clear();
        return;
    }
    const QJsonObject obj = doc.object();
    const QJsonValue result = obj.value(QLatin1String("result"));
    ok = !result.isUndefined() && JsonValue::wholeNumber(result) == 0 && result.isDouble();
    msg = JsonValue::text(obj.value(QLatin1String("msg")));
    const QJsonArray list = obj.value(QLatin1String("error_list")).toArray();
    for (const QJsonValue& v : list) {
        const QJsonObject e = v.toObject();
        ActMsgSendToMobileErrorInfo info;
        info.msg = failureText(JsonValue::wholeNumber(e.value(QLatin1String("result"))),
                               JsonValue::text(e.value(QLatin1String("msg"))));
        info.mobile = JsonValue::text(e.value(QLatin1String("mobile")));
        errors.append(info);
    }
}

void ActMsgSendToMobile::handleResult() {
    if (m_cancelled)
        return;
    bool ok = true;
    QString msg;
    QList<ActMsgSendToMobileErrorInfo> errors;
    if (m_http.errorCode() != 0) {
        qvLog()->print(3, "[Action] ActMsgSendToMobile httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
        ok = false;
        msg = QStringLiteral("网络出错， 请稍后再试");
    } else {
        parseReply(ok, msg, errors);
    }
    emit sigGetHttpResult(ok, msg, errors);
}

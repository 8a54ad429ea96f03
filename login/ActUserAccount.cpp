#include "login/ActUserAccount.h"

#include <QJsonObject>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "login/PersonStore.h"
#include "login/UserRecords.h"

namespace {
const char* const kFormType = "application/x-www-form-urlencoded;charset=utf-8";
}

bool ActUserUpdate::startAsync() {
    qvLog()->print(3, "[Action] ActUserUpdate startAsync");
    m_replyData.clear();
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("nick_name"), m_info.nickName});
    params.append({QStringLiteral("birthday"), QString::number(m_info.birthday.toMSecsSinceEpoch())});
    params.append({QStringLiteral("sex"), QString::number(m_info.sex)});
    params.append({QStringLiteral("area_id"), QString::number(m_info.areaId.toInt(nullptr, 10))});
    params.append({QStringLiteral("home_address"), m_info.homeAddress});
    params.append({QStringLiteral("signature"), m_info.signature});
    params.append({QStringLiteral("summary"), m_info.summary});
    params.append({QStringLiteral("phone"), m_info.phone});
    m_http.setContentType(QString::fromLatin1(kFormType));
    m_http.postForm(apiUrls().userMy, params);
    return true;
}

void ActUserUpdate::handleResult() {
    ActUserUpdateRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] ActUserUpdate httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        rsp.isSucced = JsonReply().checkResult(JsonValue::replyObject(m_replyData),
                                               QStringLiteral("修改个人信息失败！！！"), rsp.msg);
        qvLog()->print(3, "[Action] ActUserUpdate httpFinished isSucced=%d msg=%s", rsp.isSucced ? 1 : 0,
                       rsp.msg.toUtf8().constData());
    }
    if (rsp.isSucced) {
        UserInfo person;
        if (m_people.getPerson(apiUserId(), person)) {
            person.nick_name = m_info.nickName;
            person.birthday = m_info.birthday;
            person.sex = m_info.sex;
            person.area_id = m_info.areaId;
            person.home_address = m_info.homeAddress;
            person.signature = m_info.signature;
            person.summary = m_info.summary;
            person.phone = m_info.phone;
            m_people.updatePerson(person);
        }
    }
    emit sigGetHttpResult(rsp);
}

bool ActUserSetPswd::startAsync() {
    qvLog()->print(3, "[Action] ActUserSetPswd startAsync");
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("old_password"), m_old});
    params.append({QStringLiteral("new_password"), m_new});
    m_http.setContentType(QString::fromLatin1(kFormType));
    m_http.postForm(apiUrls().userChangePassword, params);
    return true;
}

void ActUserSetPswd::handleResult() {
    ActUserSetPswdRsp rsp;
    if (m_http.errorCode() != 0 && !m_cancelled) {
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] ActUserSetPswd httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        // A cancelled request has an empty reply and fails with the action's own text.
        const QJsonObject obj = m_cancelled ? QJsonObject() : JsonValue::replyObject(m_replyData);
        rsp.isSucced = JsonReply().checkResult(obj, QStringLiteral("密码修改失败！！！"), rsp.msg);
        qvLog()->print(3, "[Action] ActUserSetPswd httpFinished isSucced=%d msg=%s", rsp.isSucced ? 1 : 0,
                       rsp.msg.toUtf8().constData());
    }
    emit sigGetHttpResult(rsp);
}

bool ActModifyLoginName::start(const QString& password, const QString& loginName) {
    if (password.isEmpty() || loginName.isEmpty())
        return false;
    m_password = password;
    m_loginName = loginName;
    return ActBase::start();
}

bool ActModifyLoginName::startAsync() {
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("login_name"), m_loginName});
    params.append({QStringLiteral("password"), m_password});
    m_http.setContentType(QString::fromLatin1(kFormType));
    m_http.postForm(apiUrls().userChangeLoginName, params);
    return true;
}

void ActModifyLoginName::handleResult() {
    if (m_cancelled)
        return;
    bool ok = false;
    QString msg;
    if (m_http.errorCode() != 0) {
        msg = networkFailureText();
        qvLog()->print(3, "[Action] ActModifyLoginName httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        const QJsonObject obj = JsonValue::replyObject(m_replyData);
        const QJsonValue result = obj.value(QLatin1String("result"));
        ok = result.isDouble() && JsonValue::wholeNumber(result) == 0;
        msg = JsonValue::text(obj.value(QLatin1String("msg")));
    }
    if (ok)
        setLoginName(m_loginName);
    emit sigGetHttpResult(ok, msg);
}

#include "login/ActUserGet.h"

#include <QFile>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "login/IconDownloads.h"
#include "login/PersonStore.h"

void ActUserGet::start(int mode) {
    qvLog()->print(3, "[Action] ActUserGet startAsync userId=%s", m_userId.toUtf8().constData());
    m_cancelled = false;
    m_mode = mode;
    if (mode == 0 || mode == 2)
        GetDataFromLocal();
    else
        GetDataFromServer();
}

void ActUserGet::GetDataFromServer() {
    qvLog()->print(3, "[Action] ActUserGet GetDataFromServer");
    emit sigStartAsync();
}

void ActUserGet::GetDataFromLocal() {
    qvLog()->print(3, "[Action] ActUserGet GetDataFromLocal");
    ActUserGetRsp rsp;
    if (m_people.getPerson(m_userId, rsp.user)) {
        qvLog()->print(3, "[Action] ActUserGet GetDataFromLocal succeed");
        // The store keeps no login names; only the signed-in user's own is known.
        rsp.user.login_name = m_userId == getUserId() ? getLoginName() : QString();
        if (UserRecords::isCacheableIcon(rsp.user.ico)) {
            const PhotoPath file = UserRecords::iconCacheFile(userHeadIcoDir(), rsp.user.ico);
            if (!file.isEmpty() && !QFile::exists(file.path()) && m_icons)
                m_icons->queueUserHead(rsp.user.uuid, rsp.user.ico, file);
        }
        rsp.isSucced = true;
        emit sigGetHttpResult(rsp);
        return;
    }
    qvLog()->print(3, "[Action] ActUserGet GetDataFromLocal fail");
    if (m_mode == 2) {
        GetDataFromServer();
        return;
    }
    emit sigGetHttpResult(ActUserGetRsp());
}

bool ActUserGet::startAsync() {
    ParamList params;
    appendCommonParams(params);
    if (!m_pushId.isEmpty())
        params.append({QStringLiteral("push_id"), m_pushId});
    m_http.getForm(apiUrls().userDetail + m_userId + QStringLiteral(".json"), params);
    return true;
}

void ActUserGet::parseReply(ActUserGetRsp& rsp) const {
    const QJsonObject obj = JsonValue::replyObject(m_replyData);
    rsp.isSucced = JsonReply().checkResult(obj, QStringLiteral("获取用户详情失败！！！"), rsp.msg);
    UserRecords::readProfileUser(obj, rsp.user, m_icons);
}

void ActUserGet::handleResult() {
    if (m_cancelled)
        return;
    ActUserGetRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] ActUserGet httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        parseReply(rsp);
        qvLog()->print(3, "[Action] ActUserGet httpFinished isSucced=%d msg=%s", rsp.isSucced ? 1 : 0,
                       rsp.msg.toUtf8().constData());
    }
    if (rsp.isSucced) {
        UserInfo stored;
        if (m_people.getPerson(m_userId, stored)) {
            rsp.user.manager_id = stored.manager_id;
            rsp.user.filled = stored.filled;
        } else {
            rsp.user.manager_id.clear();
            rsp.user.filled = 1;
        }
        m_people.updatePerson(rsp.user);
        emit sigGetHttpResult(rsp);
        return;
    }
    if (m_mode == 3) {
        GetDataFromLocal();
        return;
    }
    emit sigGetHttpResult(rsp);
}

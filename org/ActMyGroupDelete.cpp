#include "org/ActMyGroupDelete.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"

ActMyGroupDelete::ActMyGroupDelete(UserStoreSource& stores) : ActMyGroupChange("ActMyGroupDelete", stores) {}

bool ActMyGroupDelete::startAsync(const QString& groupId) {
    qvLog()->print(3, "[Action] ActMyGroupDelete startAsync groupId=%s", groupId.toUtf8().constData());
    if (groupId.isEmpty())
        return false;
    m_groupId = groupId;
    return start();
}

bool ActMyGroupDelete::startAsync() {
    ParamList params;
    appendCommonParams(params);
    m_http.deleteForm(apiUrls().myGroupItem.arg(pathId(m_groupId)), params);
    return true;
}

void ActMyGroupDelete::complete() {
    QString msg;
    const bool ok = ownReply(msg);
    emit sigGetHttpResult(ok, msg, m_groupId);
}

#include "org/ActMyGroupNew.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "org/OrgReplies.h"

ActMyGroupNew::ActMyGroupNew(UserStoreSource& stores) : ActMyGroupChange("ActMyGroupNew", stores) {}

bool ActMyGroupNew::startAsync(const QString& name, const QStringList& memberIds) {
    qvLog()->print(3, "[Action] ActMyGroupNew startAsync name = %s", name.toUtf8().constData());
    m_groupName = name;
    m_memberIds = memberIds;
    return start();
}

bool ActMyGroupNew::startAsync() {
    postNameAndMembers(apiUrls().myGroupNew, m_groupName, m_memberIds);
    return true;
}

void ActMyGroupNew::settleReply() { readGroupReply(m_rsp); }

void ActMyGroupNew::complete() { emit sigGetHttpResult(m_rsp); }

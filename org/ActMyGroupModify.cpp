#include "org/ActMyGroupModify.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "org/OrgReplies.h"

ActMyGroupModify::ActMyGroupModify(UserStoreSource& stores) : ActMyGroupChange("ActMyGroupModify", stores) {}

bool ActMyGroupModify::startAsync(const QString& groupId, const QString& name, const QStringList& memberIds) {
    qvLog()->print(3, "[Action] ActMyGroupModify startAsync name = %s, uuid = %s", name.toUtf8().constData(),
                   groupId.toUtf8().constData());
    if (groupId.isEmpty() || name.isEmpty())
        return false;
    m_groupId = groupId;
    m_groupName = name;
    m_memberIds = memberIds;
    return start();
}

bool ActMyGroupModify::startAsync() {
    postNameAndMembers(apiUrls().myGroupItem.arg(pathId(m_groupId)), m_groupName, m_memberIds);
    return true;
}

void ActMyGroupModify::settleReply() { readGroupReply(m_rsp); }

void ActMyGroupModify::complete() { emit sigGetHttpResult(m_rsp); }

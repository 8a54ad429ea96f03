#include "im/groupacts/ActGroupGetAll.h"

#include "app/FileLogger.h"
#include "im/groupacts/GroupStoreAccess.h"

void ActGroupGetAll::startAsync(Callback callback, void* userData) {
    qvLog()->print(3, "[Action] ActGroupGetAll startAsync");
    m_callback = callback;
    m_userData = userData;
    if (ActGroupCheckData::groupListChecked())
        readStore();
    else
        m_check.startAsync(&ActGroupGetAll::onChecked, this);
}

void ActGroupGetAll::onChecked(const ActGroupCheckDataRsp* rsp, void* self) {
    auto* me = static_cast<ActGroupGetAll*>(self);
    if (rsp->isSucceed) {
        ActGroupCheckData::setGroupListChecked(true);
        me->readStore();
        return;
    }
    // An unchecked list is not offered in place of the server's.
    ActGroupGetAllRsp out;
    out.msg = rsp->msg;
    if (me->m_callback)
        me->m_callback(&out, me->m_userData);
}

void ActGroupGetAll::readStore() {
    ActGroupGetAllRsp out;
    out.isSucceed = GroupStoreAccess::groupList(&out.groups);
    if (out.isSucceed) {
        qvLog()->print(3, "[Action] ActGroupGetAll GetData succeed");
    } else {
        qvLog()->print(3, "[Action] ActGroupGetAll GetData fail");
        out.groups.clear();
        out.msg = QStringLiteral("数据库查询失败");
    }
    if (m_callback)
        m_callback(&out, m_userData);
}

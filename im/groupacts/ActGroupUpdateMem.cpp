#include "im/groupacts/ActGroupUpdateMem.h"

#include "app/FileLogger.h"

void ActGroupUpdateMem::startAsync(const QString& groupId, const QStringList& newMembers,
                                   const QStringList& currentMembers, Callback callback, void* userData) {
    qvLog()->print(3, "[Action] ActGroupUpdateMem startAsync groupId=%s", groupId.toUtf8().constData());
    m_groupId = groupId;
    m_newMembers = newMembers;
    m_currentMembers = currentMembers;
    m_callback = callback;
    m_userData = userData;
    for (const QString& id : newMembers) {
        if (!currentMembers.contains(id))
            m_toAdd << id;
    }
    for (const QString& id : currentMembers) {
        if (!newMembers.contains(id))
            m_toRemove << id;
    }
    if (m_toAdd.isEmpty() && m_toRemove.isEmpty()) {
        finish(true, QStringLiteral("没有要添加或删除的成员！！！"));
        return;
    }
    if (!m_toAdd.isEmpty())
        m_addAct.startAsync(m_groupId, m_toAdd, &ActGroupUpdateMem::onAdded, this);
    else
        m_delAct.startAsync(m_groupId, m_toRemove, &ActGroupUpdateMem::onRemoved, this);
}

void ActGroupUpdateMem::onAdded(const ActGroupRsp* rsp, void* self) {
    auto* me = static_cast<ActGroupUpdateMem*>(self);
    if (rsp->isSucceed && !me->m_toRemove.isEmpty())
        me->m_delAct.startAsync(me->m_groupId, me->m_toRemove, &ActGroupUpdateMem::onRemoved, me);
    else
        me->finish(rsp->isSucceed, rsp->msg);
}

void ActGroupUpdateMem::onRemoved(const ActGroupRsp* rsp, void* self) {
    static_cast<ActGroupUpdateMem*>(self)->finish(rsp->isSucceed, rsp->msg);
}

void ActGroupUpdateMem::finish(bool ok, const QString& msg) {
    qvLog()->print(3, "[Action] ActGroupUpdateMem OnFinished isSucced=%d msg=%s", ok ? 1 : 0,
                   msg.toUtf8().constData());
    ActGroupUpdateMemRsp rsp;
    rsp.isSucceed = ok;
    rsp.msg = msg;
    if (m_callback)
        m_callback(&rsp, m_userData);
}

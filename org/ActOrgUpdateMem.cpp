#include "org/ActOrgUpdateMem.h"

#include "app/FileLogger.h"

ActOrgUpdateMem::ActOrgUpdateMem(QObject* parent) : QObject(parent) {}

void ActOrgUpdateMem::startAsync(const QString& deptId, const QStringList& wanted, const QStringList& current,
                                 ActOrgMemberCallback callback, void* userData) {
    qvLog()->print(3, "[Action] ActOrgUpdateMem startAsync groupId=%s", deptId.toUtf8().constData());
    m_deptId = deptId;
    m_wanted = wanted;
    m_current = current;
    m_callback = callback;
    m_userData = userData;
    for (const QString& id : wanted)
        if (!current.contains(id))
            m_toAdd << id;
    for (const QString& id : current)
        if (!wanted.contains(id))
            m_toRemove << id;
    if (m_toAdd.isEmpty() && m_toRemove.isEmpty()) {
        ActOrgMemberRsp rsp;
        rsp.isSucced = true;
        rsp.msg = QStringLiteral("没有要添加或删除的成员！！！");
        OnFinished(rsp);
        return;
    }
    if (!m_toAdd.isEmpty())
        m_add.startAsync(m_deptId, m_toAdd, &ActOrgUpdateMem::addFinishedCallback, this);
    else
        startRemove();
}

void ActOrgUpdateMem::startRemove() {
    m_remove.startAsync(m_deptId, m_toRemove, &ActOrgUpdateMem::removeFinishedCallback, this);
}

void ActOrgUpdateMem::addFinishedCallback(ActOrgMemberRsp* rsp, void* self) {
    if (self && rsp)
        static_cast<ActOrgUpdateMem*>(self)->onAddFinished(*rsp);
}

void ActOrgUpdateMem::removeFinishedCallback(ActOrgMemberRsp* rsp, void* self) {
    if (self && rsp)
        static_cast<ActOrgUpdateMem*>(self)->onRemoveFinished(*rsp);
}

void ActOrgUpdateMem::onAddFinished(const ActOrgMemberRsp& rsp) {
    if (!rsp.isSucced || m_toRemove.isEmpty()) {
        OnFinished(rsp);
        return;
    }
    startRemove();
}

void ActOrgUpdateMem::onRemoveFinished(const ActOrgMemberRsp& rsp) { OnFinished(rsp); }

void ActOrgUpdateMem::OnFinished(ActOrgMemberRsp rsp) {
    qvLog()->print(3, "[Action] ActOrgUpdateMem OnFinished isSucced=%d msg=%s", rsp.isSucced ? 1 : 0,
                   rsp.msg.toUtf8().constData());
    if (m_callback)
        m_callback(&rsp, m_userData);
}

#include "im/groupacts/ActGroupDelMem.h"

#include "app/FileLogger.h"
#include "im/sync/ZulInterfaceLayer.h"

bool ActGroupDelMem::startAsync(const QString& groupId, const QStringList& memberIds, Callback callback, void* userData)
{
    if (m_busy)
        return false;
    qvLog()->print(3, "[Action] ActGroupDelMem startAsync groupId=%s", groupId.toUtf8().constData());
    beginStart(userData);
    m_groupId = groupId;
    m_memberIds = memberIds;
    m_callback = callback;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    disconnect(layer, &ZulInterfaceLayer::sigGrpMemDel, this, &ActGroupDelMem::slotGrpMemDel);
    connect(layer, &ZulInterfaceLayer::sigGrpMemDel, this, &ActGroupDelMem::slotGrpMemDel);
    m_sequence = layer->sendGroupMemberDelete(m_groupId, m_memberIds);
    return true;
}

void ActGroupDelMem::slotGrpMemDel(int msgId, int errorno, QString msg)
{
    if (!takeAnswer(msgId))
        return;
    ActGroupRsp rsp;
    rsp.msg = msg;
    rsp.isSucceed = errorno == 0;
    if (errorno != 0)
        qvLog()->print(3, "[Action] ActGroupDelMem httpFinished error=%d msg=%s", errorno, msg.toUtf8().constData());
    else
        qvLog()->print(3, "[Action] ActGroupDelMem httpFinished isSucced=%d msg=%s", 1, msg.toUtf8().constData());
    if (m_callback)
        m_callback(&rsp, m_userData);
    m_busy = false;
}

#include "im/groupacts/ActGroupUpdate.h"

#include "app/FileLogger.h"
#include "im/sync/ZulInterfaceLayer.h"

bool ActGroupUpdate::startAsync(const QString& groupId, const GroupUpdateParam& param, Callback callback, void* userData)
{
    if (m_busy)
        return false;
    qvLog()->print(3, "[Action] ActGroupUpdate startAsync groupId=%s", groupId.toUtf8().constData());
    beginStart(userData);
    m_groupId = groupId;
    m_param = param;
    m_callback = callback;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    disconnect(layer, &ZulInterfaceLayer::sigGrpUpdate, this, &ActGroupUpdate::slotGrpUpdate);
    connect(layer, &ZulInterfaceLayer::sigGrpUpdate, this, &ActGroupUpdate::slotGrpUpdate);
    m_sequence = layer->sendGroupUpdate(m_param);
    return true;
}

void ActGroupUpdate::slotGrpUpdate(int msgId, int errorno, QString msg)
{
    if (!takeAnswer(msgId))
        return;
    ActGroupRsp rsp;
    rsp.msg = msg;
    rsp.isSucceed = errorno == 0;
    if (errorno != 0)
        qvLog()->print(3, "[Action] ActGroupUpdate httpFinished error=%d msg=%s", errorno, msg.toUtf8().constData());
    else
        qvLog()->print(3, "[Action] ActGroupUpdate httpFinished isSucced=%d msg=%s", 1, msg.toUtf8().constData());
    if (m_callback)
        m_callback(&rsp, m_userData);
    m_busy = false;
}

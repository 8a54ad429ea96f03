#include "im/groupacts/ActGroupQuit.h"

#include "app/FileLogger.h"
#include "im/sync/ZulInterfaceLayer.h"

bool ActGroupQuit::startAsync(const QString& groupId, Callback callback, void* userData)
{
    if (m_busy)
        return false;
    qvLog()->print(3, "[Action] ActGroupQuit startAsync groupId=%s", groupId.toUtf8().constData());
    beginStart(userData);
    m_groupId = groupId;
    m_callback = callback;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    disconnect(layer, &ZulInterfaceLayer::sigQuitGroup, this, &ActGroupQuit::slotGrpQuit);
    connect(layer, &ZulInterfaceLayer::sigQuitGroup, this, &ActGroupQuit::slotGrpQuit);
    m_sequence = layer->sendGroupExit(m_groupId);
    return true;
}

void ActGroupQuit::slotGrpQuit(int msgId, int erron, quint64 version, QString msg)
{
    Q_UNUSED(version);
    if (!takeAnswer(msgId))
        return;
    ActGroupRsp rsp;
    rsp.msg = msg;
    rsp.isSucceed = erron == 0;
    if (erron != 0)
        qvLog()->print(3, "[Action] ActGroupQuit httpFinished error=%d msg=%s", erron, msg.toUtf8().constData());
    else
        qvLog()->print(3, "[Action] ActGroupQuit httpFinished isSucced=%d msg=%s", 1, msg.toUtf8().constData());
    if (m_callback)
        m_callback(&rsp, m_userData);
    m_busy = false;
}

#include "im/groupacts/ActGroupDelete.h"

#include "app/FileLogger.h"
#include "im/sync/ZulInterfaceLayer.h"

void ActGroupDelete::startAsync(const QString& groupId, Callback callback, void* userData) {
    qvLog()->print(3, "[Action] ActGroupDelete startAsync groupId=%s", groupId.toUtf8().constData());
    m_groupId = groupId;
    m_callback = callback;
    m_userData = userData;
    m_sequence = 0;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    if (!layer) {
        qvLog()->print(3, "[Action] ActGroupDelete: no group layer, nothing sent");
        m_sequence = -1;
        return;
    }
    disconnect(layer, &ZulInterfaceLayer::sigGrpDelete, this, &ActGroupDelete::slotGrpDelete);
    connect(layer, &ZulInterfaceLayer::sigGrpDelete, this, &ActGroupDelete::slotGrpDelete);
    m_sequence = layer->sendGroupDelete(groupId);
}

void ActGroupDelete::slotGrpDelete(int msgId, int errorno, QString msg) {
    if (msgId != m_sequence)
        return;
    ActGroupRsp rsp;
    rsp.msg = msg;
    rsp.isSucceed = errorno == 0;
    // This action's two lines stand the other way round, each with a literal 0.
    if (errorno != 0)
        qvLog()->print(3, "[Action] ActGroupDelete httpFinished isSucced=%d msg=%s", 0,
                       msg.toUtf8().constData());
    else
        qvLog()->print(3, "[Action] ActGroupDelete httpFinished error=%d msg=%s", 0,
                       msg.toUtf8().constData());
    if (m_callback)
        m_callback(&rsp, m_userData);
}

#include "im/groupacts/ActGroupDelMem.h"

#include "app/FileLogger.h"
#include "im/sync/ZulInterfaceLayer.h"

bool ActGroupDelMem::startAsync(const QString& groupId, const QStringList& memberIds, Callback callback,
                                void* userData) {
    if (!beginStart(userData))
        return false;
    qvLog()->print(3, "[Action] ActGroupDelMem startAsync groupId=%s", groupId.toUtf8().constData());
    m_callback = callback;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    if (!layer) {
        qvLog()->print(3, "[Action] ActGroupDelMem: no group layer, nothing sent");
        m_busy = false;
        return false;
    }
    disconnect(layer, &ZulInterfaceLayer::sigGrpMemDel, this, &ActGroupDelMem::slotGrpMemDel);
    connect(layer, &ZulInterfaceLayer::sigGrpMemDel, this, &ActGroupDelMem::slotGrpMemDel);
    m_sequence = layer->sendGroupMemberDelete(groupId, memberIds);
    return true;
}

void ActGroupDelMem::slotGrpMemDel(int msgId, int errorno, QString msg) {
    if (takeAnswer(msgId))
        answer("ActGroupDelMem", errorno, msg, m_callback);
}

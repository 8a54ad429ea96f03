#include "im/groupacts/ActGroupAddMem.h"

#include "app/FileLogger.h"
#include "im/sync/ZulInterfaceLayer.h"

bool ActGroupAddMem::startAsync(const QString& groupId, const QStringList& memberIds, Callback callback,
                                void* userData) {
    if (!beginStart(userData))
        return false;
    qvLog()->print(3, "[Action] ActGroupAddMem startAsync groupId=%s", groupId.toUtf8().constData());
    m_callback = callback;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    if (!layer) {
        qvLog()->print(3, "[Action] ActGroupAddMem: no group layer, nothing sent");
        m_busy = false;
        return false;
    }
    disconnect(layer, &ZulInterfaceLayer::sigGrpMemAdd, this, &ActGroupAddMem::slotGrpMemAdd);
    connect(layer, &ZulInterfaceLayer::sigGrpMemAdd, this, &ActGroupAddMem::slotGrpMemAdd);
    m_sequence = layer->sendGroupMemberAdd(groupId, memberIds);
    return true;
}

void ActGroupAddMem::slotGrpMemAdd(int msgId, int errorno, QString msg) {
    if (takeAnswer(msgId))
        answer("ActGroupAddMem", errorno, msg, m_callback);
}

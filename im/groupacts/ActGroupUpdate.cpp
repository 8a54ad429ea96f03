#include "im/groupacts/ActGroupUpdate.h"

#include "app/FileLogger.h"
#include "im/sync/ZulInterfaceLayer.h"

bool ActGroupUpdate::startAsync(const QString& groupId, const GroupUpdateParam& param, Callback callback,
                                void* userData) {
    if (!beginStart(userData))
        return false;
    qvLog()->print(3, "[Action] ActGroupUpdate startAsync groupId=%s", groupId.toUtf8().constData());
    m_callback = callback;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    if (!layer) {
        qvLog()->print(3, "[Action] ActGroupUpdate: no group layer, nothing sent");
        m_busy = false;
        return false;
    }
    disconnect(layer, &ZulInterfaceLayer::sigGrpUpdate, this, &ActGroupUpdate::slotGrpUpdate);
    connect(layer, &ZulInterfaceLayer::sigGrpUpdate, this, &ActGroupUpdate::slotGrpUpdate);
    m_sequence = layer->sendGroupUpdate(param);
    return true;
}

void ActGroupUpdate::slotGrpUpdate(int msgId, int errorno, QString msg) {
    if (takeAnswer(msgId))
        answer("ActGroupUpdate", errorno, msg, m_callback);
}

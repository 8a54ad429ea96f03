#include "im/groupacts/ActGroupQuit.h"

#include "app/FileLogger.h"
#include "im/sync/ZulInterfaceLayer.h"

bool ActGroupQuit::startAsync(const QString& groupId, Callback callback, void* userData) {
    if (!beginStart(userData))
        return false;
    qvLog()->print(3, "[Action] ActGroupQuit startAsync groupId=%s", groupId.toUtf8().constData());
    m_callback = callback;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    if (!layer) {
        qvLog()->print(3, "[Action] ActGroupQuit: no group layer, nothing sent");
        m_busy = false;
        return false;
    }
    disconnect(layer, &ZulInterfaceLayer::sigQuitGroup, this, &ActGroupQuit::slotGrpQuit);
    connect(layer, &ZulInterfaceLayer::sigQuitGroup, this, &ActGroupQuit::slotGrpQuit);
    m_sequence = layer->sendGroupExit(groupId);
    return true;
}

void ActGroupQuit::slotGrpQuit(int msgId, int erron, quint64 version, QString msg) {
    Q_UNUSED(version);
    if (takeAnswer(msgId))
        answer("ActGroupQuit", erron, msg, m_callback);
}

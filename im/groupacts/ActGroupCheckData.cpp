#include "im/groupacts/ActGroupCheckData.h"

#include "app/FileLogger.h"
#include "im/sync/ZulInterfaceLayer.h"

namespace {
// Main thread only.
bool g_groupListChecked = false;
} // namespace

bool ActGroupCheckData::groupListChecked() { return g_groupListChecked; }
void ActGroupCheckData::setGroupListChecked(bool checked) { g_groupListChecked = checked; }

int ActGroupCheckData::startAsync(Callback callback, void* userData) {
    qvLog()->print(3, "[Action] ActGroupCheckData startAsync");
    m_sequence = 0;
    m_callback = callback;
    m_userData = userData;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    if (!layer) {
        qvLog()->print(3, "[Action] ActGroupCheckData: no group layer, nothing sent");
        m_sequence = -1;
        return m_sequence;
    }
    disconnect(layer, &ZulInterfaceLayer::sigGrpList, this, &ActGroupCheckData::slotGrpList);
    connect(layer, &ZulInterfaceLayer::sigGrpList, this, &ActGroupCheckData::slotGrpList);
    m_sequence = layer->sendGroupListGet();
    return m_sequence;
}

void ActGroupCheckData::slotGrpList(int msgId, int erron, quint64 version, QString msg) {
    Q_UNUSED(version);
    if (msgId != m_sequence)
        return;
    ActGroupCheckDataRsp rsp;
    rsp.isSucceed = erron == 0;
    rsp.msg = msg;
    qvLog()->print(3, "[Action] ActGroupCheckData httpFinished error=%d msg=%s", erron,
                   msg.toUtf8().constData());
    if (m_callback)
        m_callback(&rsp, m_userData);
}

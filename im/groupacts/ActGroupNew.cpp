#include "im/groupacts/ActGroupNew.h"

#include "app/FileLogger.h"
#include "im/groupacts/GroupStoreAccess.h"
#include "im/sync/ZulInterfaceLayer.h"

bool ActGroupNew::startAsync(const GroupNewInfo& info, Callback callback, void* userData) {
    if (!beginStart(userData))
        return false;
    qvLog()->print(3, "[Action] ActGroupNew startAsync groupName=%s", info.name.toUtf8().constData());
    m_callback = callback;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    if (!layer) {
        qvLog()->print(3, "[Action] ActGroupNew: no group layer, nothing sent");
        m_busy = false;
        return false;
    }
    disconnect(layer, &ZulInterfaceLayer::sigGrpNew, this, &ActGroupNew::slotGrpNew);
    connect(layer, &ZulInterfaceLayer::sigGrpNew, this, &ActGroupNew::slotGrpNew);
    GroupNewParam param;
    param.name = info.name;
    param.ico = info.ico;
    param.summary = info.summary;
    param.type = info.type;
    m_sequence = layer->sendGroupNew(param);
    return true;
}

void ActGroupNew::slotGrpNew(int msgId, int errorno, QString msg, QString grpId) {
    if (!takeAnswer(msgId))
        return;
    ActGroupNewRsp rsp;
    if (errorno != 0) {
        rsp.msg = msg;
        qvLog()->print(3, "[Action] ActGroupNew httpFinished error=%d msg=%s", errorno,
                       msg.toUtf8().constData());
    } else {
        // The layer stored the new group before it answered.
        rsp.isSucceed = GroupStoreAccess::groupDetail(grpId, &rsp.detail);
        if (rsp.isSucceed) {
            rsp.msg = msg;
        } else {
            rsp.detail = GroupDetailInfo();
            rsp.msg = QStringLiteral("数据库查询失败");
        }
        qvLog()->print(3, "[Action] ActGroupNew httpFinished isSucced=%d msg=%s", rsp.isSucceed ? 1 : 0,
                       rsp.msg.toUtf8().constData());
    }
    if (m_callback)
        m_callback(&rsp, m_userData);
    m_busy = false;
}

#include "im/groupacts/ActGroupDetailMem.h"

#include "app/FileLogger.h"
#include "im/groupacts/GroupStoreAccess.h"
#include "im/sync/ZulInterfaceLayer.h"

void ActGroupDetailMem::startAsync(const QString& groupId, int mode, Callback callback, void* userData) {
    qvLog()->print(3, "[Action] ActGroupDetailMem startAsync groupId=%s", groupId.toUtf8().constData());
    m_groupId = groupId;
    m_mode = mode;
    m_callback = callback;
    m_userData = userData;
    if (mode == 0 || mode == 2)
        localStep();
    else
        serverStep();
}

void ActGroupDetailMem::localStep() {
    if (!ActGroupCheckData::groupListChecked()) {
        m_check.startAsync(&ActGroupDetailMem::onChecked, this);
        return;
    }
    qvLog()->print(3, "[Action] ActGroupDetailMem GetDataFromLocal");
    ActGroupDetailMemRsp rsp;
    if (GroupStoreAccess::groupWithMembers(m_groupId, &rsp.detail, &rsp.members)) {
        qvLog()->print(3, "[Action] ActGroupDetailMem GetDataFromLocal succeed");
        rsp.isSucceed = true;
        deliver(rsp);
        return;
    }
    qvLog()->print(3, "[Action] ActGroupDetailMem GetDataFromLocal fail");
    if (m_mode == 2) {
        serverStep();
        return;
    }
    ActGroupDetailMemRsp failed;
    deliver(failed);
}

void ActGroupDetailMem::onChecked(const ActGroupCheckDataRsp* rsp, void* self) {
    auto* me = static_cast<ActGroupDetailMem*>(self);
    if (rsp->isSucceed) {
        ActGroupCheckData::setGroupListChecked(true);
        me->localStep();
        return;
    }
    if (me->m_mode == 2) {
        me->serverStep();
        return;
    }
    ActGroupDetailMemRsp failed;
    failed.msg = rsp->msg;
    me->deliver(failed);
}

void ActGroupDetailMem::serverStep() {
    qvLog()->print(3, "[Action] ActGroupDetailMem GetDataFromServer");
    m_sequence = 0;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    if (!layer) {
        qvLog()->print(3, "[Action] ActGroupDetailMem: no group layer, nothing sent");
        m_sequence = -1;
        return;
    }
    disconnect(layer, &ZulInterfaceLayer::sigGrpDetailMem, this, &ActGroupDetailMem::slotGrpDetailMem);
    connect(layer, &ZulInterfaceLayer::sigGrpDetailMem, this, &ActGroupDetailMem::slotGrpDetailMem);
    m_sequence = layer->sendGroupDetailMemberGet(m_groupId);
}

void ActGroupDetailMem::slotGrpDetailMem(int msgId, int errorno, QString msg) {
    if (msgId != m_sequence)
        return;
    ActGroupDetailMemRsp rsp;
    if (errorno != 0) {
        rsp.msg = msg;
        qvLog()->print(3, "[Action] ActGroupDetailMem httpFinished error=%d msg=%s", errorno,
                       msg.toUtf8().constData());
    } else {
        // The layer has just stored the group it was sent.
        rsp.isSucceed = GroupStoreAccess::groupWithMembers(m_groupId, &rsp.detail, &rsp.members);
        if (rsp.isSucceed) {
            rsp.msg = msg;
        } else {
            rsp.detail = GroupDetailInfo();
            rsp.members.clear();
            rsp.msg = QStringLiteral("数据库查询失败");
        }
        qvLog()->print(3, "[Action] ActGroupDetailMem httpFinished isSucced=%d msg=%s", rsp.isSucceed ? 1 : 0,
                       rsp.msg.toUtf8().constData());
    }
    if (!rsp.isSucceed && m_mode == 3) {
        // The store is asked once; for this mode it calls back whatever it finds.
        localStep();
        return;
    }
    deliver(rsp);
}

void ActGroupDetailMem::deliver(ActGroupDetailMemRsp& rsp) {
    rsp.groupId = m_groupId;
    if (m_callback)
        m_callback(&rsp, m_userData);
}

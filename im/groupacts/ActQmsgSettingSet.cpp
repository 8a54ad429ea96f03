#include "im/groupacts/ActQmsgSettingSet.h"

#include "app/FileLogger.h"
#include "im/sync/ZulInterfaceLayer.h"

bool ActQmsgSettingSet::startAsync(const QString& contactId, int sessionType, bool noDisturb) {
    if (m_busy)
        return false;
    qvLog()->print(3, "[Action] ActQmsgSettingSet startAsync contactId=%s", contactId.toUtf8().constData());
    m_busy = true;
    m_sequence = 0;
    ZulInterfaceLayer* layer = ZulInterfaceLayer::instance();
    if (!layer) {
        qvLog()->print(3, "[Action] ActQmsgSettingSet: no group layer, nothing sent");
        m_busy = false;
        return false;
    }
    disconnect(layer, &ZulInterfaceLayer::sigSessionSetting, this, &ActQmsgSettingSet::slotSessionSetting);
    connect(layer, &ZulInterfaceLayer::sigSessionSetting, this, &ActQmsgSettingSet::slotSessionSetting);
    SessionSettingParam param;
    param.contactId = contactId;
    param.sessionType = sessionType;
    param.noDisturb = noDisturb;
    m_sequence = layer->sendSessionSetting(param);
    return true;
}

void ActQmsgSettingSet::slotSessionSetting(int msgId, int errorno, QString msg) {
    if (msgId != m_sequence)
        return;
    if (errorno != 0)
        qvLog()->print(3, "[Action] ActQmsgSettingSet httpFinished error=%d msg=%s", errorno,
                       msg.toUtf8().constData());
    else
        qvLog()->print(3, "[Action] ActQmsgSettingSet httpFinished isSucced=%d msg=%s", 1,
                       msg.toUtf8().constData());
    emit sigGetHttpResult(errorno, msg);
    m_busy = false;
}

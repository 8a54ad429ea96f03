#pragma once
// Removes members from a chat group through the engine.

#include <QString>
#include <QStringList>

#include "im/groupacts/ActGroupSeqBase.h"
#include "im/groupacts/GroupActionRecords.h"
#include "im/sync/ZulInterfaceParams.h"

class ActGroupDelMem : public ActGroupSeqBase {
    Q_OBJECT
public:
    using Callback = void (*)(const ActGroupRsp* rsp, void* userData);

    ActGroupDelMem() = default;
    // False, sending nothing, while an earlier start waits for its answer.
    bool startAsync(const QString& groupId, const QStringList& memberIds, Callback callback, void* userData);

public slots:
    void slotGrpMemDel(int msgId, int errorno, QString msg);

private:
    Callback m_callback = nullptr;
};

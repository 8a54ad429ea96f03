#pragma once
// Leaves a chat group through the engine.

#include <QString>
#include <QStringList>

#include "im/groupacts/ActGroupSeqBase.h"
#include "im/groupacts/GroupActionRecords.h"
#include "im/sync/ZulInterfaceParams.h"

class ActGroupQuit : public ActGroupSeqBase {
    Q_OBJECT
public:
    using Callback = void (*)(const ActGroupRsp* rsp, void* userData);

    ActGroupQuit() = default;
    // False, sending nothing, while an earlier start waits for its answer.
    bool startAsync(const QString& groupId, Callback callback, void* userData);

public slots:
    void slotGrpQuit(int msgId, int erron, quint64 version, QString msg);

private:
    Callback m_callback = nullptr;
};

#pragma once
// Changes a chat group's name, icon, summary or type through the engine; the group is the record's id.

#include <QString>
#include <QStringList>

#include "im/groupacts/ActGroupSeqBase.h"
#include "im/groupacts/GroupActionRecords.h"
#include "im/sync/ZulInterfaceParams.h"

class ActGroupUpdate : public ActGroupSeqBase {
    Q_OBJECT
public:
    using Callback = void (*)(const ActGroupRsp* rsp, void* userData);

    ActGroupUpdate() = default;
    // False, sending nothing, while an earlier start waits for its answer.
    bool startAsync(const QString& groupId, const GroupUpdateParam& param, Callback callback, void* userData);

public slots:
    void slotGrpUpdate(int msgId, int errorno, QString msg);

private:
    Callback m_callback = nullptr;
};

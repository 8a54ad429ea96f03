#pragma once
// Creates a chat group through the engine, always without members (the caller adds them
// afterwards), and reads the new group back from the organisation store.

#include "im/groupacts/ActGroupSeqBase.h"
#include "im/groupacts/GroupActionRecords.h"

class ActGroupNew : public ActGroupSeqBase {
    Q_OBJECT
public:
    using Callback = void (*)(const ActGroupNewRsp* rsp, void* userData);

    ActGroupNew() = default;
    bool startAsync(const GroupNewInfo& info, Callback callback, void* userData);

public slots:
    void slotGrpNew(int msgId, int errorno, QString msg, QString grpId);

private:
    Callback m_callback = nullptr;
};

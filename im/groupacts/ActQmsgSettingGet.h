#pragma once
// Fetches the session settings changed since the version the settings store holds, stores
// them and hands the parsed reply on.

#include "api/ActBase.h"
#include "im/groupacts/GroupActionRecords.h"

class ActQmsgSettingGet : public ActBase {
    Q_OBJECT
public:
    ActQmsgSettingGet() = default;

    // Reads one reply body; exposed for the parser tests.
    static ActQmsgSettingGetRsp parseReply(const QByteArray& body);

signals:
    void sigGetHttpResult(ActQmsgSettingGetRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;
};

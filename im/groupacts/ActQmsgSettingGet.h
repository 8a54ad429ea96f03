#pragma once
// Fetches the session settings changed since the version the settings store holds, stores
// them and hands the parsed reply on.

#include "api/ActBase.h"
#include "im/groupacts/GroupActionRecords.h"

class UserStoreSource;

class ActQmsgSettingGet : public ActBase {
    Q_OBJECT
public:
    // The version asked from and the settings brought are in the settings store of `stores`,
    // which outlives the action.
    explicit ActQmsgSettingGet(UserStoreSource& stores) : m_stores(stores) {}

    // Reads one reply body; exposed for the parser tests.
    static ActQmsgSettingGetRsp parseReply(const QByteArray& body);

signals:
    void sigGetHttpResult(ActQmsgSettingGetRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
};

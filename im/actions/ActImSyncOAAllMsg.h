#pragma once
// Every application message above the highest one the chat store holds, in one unpaged reply.
// No retry: the caller decides whether to ask again.

#include "im/actions/ActImSyncOaBase.h"
#include "im/actions/ImActionRecords.h"

#include <functional>

class UserStoreSource;

class ActImSyncOAAllMsg : public ActImSyncOaBase {
    Q_OBJECT
public:
    using Callback = std::function<void(const ActImSyncOAAllMsgRsp&)>;

    // The highest application message is read from `stores`, which outlives the action.
    explicit ActImSyncOAAllMsg(UserStoreSource& stores);
    // The function in place when the reply arrives is the one called.
    void setCallback(const Callback& callback);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
    Callback m_callback;
};

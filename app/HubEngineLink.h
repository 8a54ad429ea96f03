#pragma once
// The few things the signal hub asks of the messaging engine. The hub is given one by its maker;
// without one (in tests) every request is skipped, as when the engine manager does not exist.

#include "app/SessionValues.h"

#include <QString>

class Qv_PublicSignal;

class HubEngineLink {
public:
    virtual ~HubEngineLink() = default;

    // Connects the engine's login result and logout to the hub's on_userLogin / on_userLogout.
    virtual void connectHub(Qv_PublicSignal* hub) = 0;
    virtual void sendSetUserStatus(UserStatus status) = 0;
    // Logs in again with the given status.
    virtual void reconnect(UserStatus status) = 0;
    virtual void sendLogout() = 0;
};

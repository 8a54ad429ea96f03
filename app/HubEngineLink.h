#pragma once
// The few things the signal hub asks of the messaging engine. The engine's owner holds a
// ScopedHubEngineLink; until then (and in tests without one) every request is skipped, as when
// the engine manager does not exist.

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

// The link in place, or null.
HubEngineLink* hubEngineLink();

// Puts a link in place for its lifetime, connected to an existing hub at once, and restores the
// previous one afterwards.
class ScopedHubEngineLink {
public:
    explicit ScopedHubEngineLink(HubEngineLink* link);
    ~ScopedHubEngineLink();
    ScopedHubEngineLink(const ScopedHubEngineLink&) = delete;
    ScopedHubEngineLink& operator=(const ScopedHubEngineLink&) = delete;

private:
    HubEngineLink* m_previous;
};

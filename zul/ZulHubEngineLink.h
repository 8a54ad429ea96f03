#pragma once
// Lets the signal hub reach the messaging engine without the application core depending on it.

#include "app/HubEngineLink.h"

class ZulMsgManager;

class ZulHubEngineLink : public HubEngineLink {
public:
    explicit ZulHubEngineLink(ZulMsgManager* engine);

    void connectHub(Qv_PublicSignal* hub) override;
    void sendSetUserStatus(UserStatus status) override;
    void reconnect(UserStatus status) override;
    void sendLogout() override;
    // The engine stopped: from now on every request is skipped.
    void detach() { m_engine = nullptr; }

private:
    ZulMsgManager* m_engine;
};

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

private:
    ZulMsgManager* m_engine;
};

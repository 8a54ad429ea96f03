/*
 * Passes status, reconnect and logout requests on to the messaging engine, and connects the
 * engine's login and logout signals back to the hub.
 */
#include "zul/ZulHubEngineLink.h"

#include "app/Qv_PublicSignal.h"
#include "zul/ZulMsgManager.h"

ZulHubEngineLink::ZulHubEngineLink(ZulMsgManager* engine) : m_engine(engine) {}

void ZulHubEngineLink::connectHub(Qv_PublicSignal* hub) {
    if (!m_engine || !hub)
        return;
    // Calling connectHub() again with the same hub adds no second connection, so each slot still
    // runs once per signal; detach() leaves these connections in place.
    QObject::connect(m_engine, &ZulMsgManager::sigLogin, hub, &Qv_PublicSignal::on_userLogin,
                     Qt::UniqueConnection);
    QObject::connect(m_engine, &ZulMsgManager::sigUserLogout, hub, &Qv_PublicSignal::on_userLogout,
                     Qt::UniqueConnection);
}

void ZulHubEngineLink::sendSetUserStatus(UserStatus status) {
    if (m_engine)
        m_engine->sendSetUserStatus(int(status));
}

void ZulHubEngineLink::reconnect(UserStatus status) {
    if (m_engine)
        m_engine->reconnect(int(status));
}

void ZulHubEngineLink::sendLogout() {
    if (m_engine)
        m_engine->sendLogout();
}

#include "app/HubEngineLink.h"

#include "app/Qv_PublicSignal.h"

namespace {
HubEngineLink* g_link = nullptr;
}

HubEngineLink* hubEngineLink() { return g_link; }

void installHubEngineLink(HubEngineLink* link) {
    g_link = link;
    if (link && Qv_PublicSignal::instance())
        link->connectHub(Qv_PublicSignal::instance());
}

ScopedHubEngineLink::ScopedHubEngineLink(HubEngineLink* link) : m_previous(g_link) {
    installHubEngineLink(link);
}

ScopedHubEngineLink::~ScopedHubEngineLink() { g_link = m_previous; }

/*
 * Keeps the current engine link in one global, which scoped objects replace and put back, so they
 * must end in reverse order of creation.
 */
#include "app/HubEngineLink.h"

#include "app/Qv_PublicSignal.h"

#include <utility>

namespace {
HubEngineLink* g_link = nullptr;
}

HubEngineLink* hubEngineLink() { return g_link; }

ScopedHubEngineLink::ScopedHubEngineLink(HubEngineLink* link) : m_previous(std::exchange(g_link, link)) {
    if (link && Qv_PublicSignal::instance())
        link->connectHub(Qv_PublicSignal::instance());
}

ScopedHubEngineLink::~ScopedHubEngineLink() { g_link = m_previous; }

/*
 * Keeps the first object made as the shared one; a later object does not replace it while it
 * lives.
 */
#include "contacts/Dg_InnerSignal.h"
#include "contacts/Im_Item.h"

namespace {
Dg_InnerSignal* g_signal = nullptr;
} // namespace

Dg_InnerSignal::Dg_InnerSignal(QObject* parent) : QObject(parent) {
    if (!g_signal)
        g_signal = this;
}

Dg_InnerSignal::~Dg_InnerSignal() {
    if (g_signal == this)
        g_signal = nullptr;
}

Dg_InnerSignal* Dg_InnerSignal::instance() { return g_signal; }

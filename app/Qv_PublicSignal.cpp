#include "app/Qv_PublicSignal.h"

#include <QPointer>

namespace {
QPointer<Qv_PublicSignal> g_hub;
}

Qv_PublicSignal::Qv_PublicSignal(QObject* parent)
    : QObject(parent)
{
    g_hub = this;
}

Qv_PublicSignal::~Qv_PublicSignal()
{
    if (g_hub == this)
        g_hub = nullptr;
}

Qv_PublicSignal* Qv_PublicSignal::instance() { return g_hub; }

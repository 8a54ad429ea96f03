#include "personal/HotKeyManager.h"

#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"
#include "platform/GlobalHotKey.h"
#include "tools/ScreenshotService.h"

#include <QPointer>
#include <QSettings>

namespace {
HotKeyManager* g_hotKeyManager = nullptr;
}

HotKeyManager::HotKeyManager(quintptr windowHandle, QObject* parent, GlobalHotKey* backend,
                             CaptureStarter startCapture)
    : QObject(parent), m_backend(backend ? backend : globalHotKey()), m_window(windowHandle),
      m_startCapture(startCapture ? std::move(startCapture) : CaptureStarter(&ScreenshotService::start)) {
    g_hotKeyManager = this;
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    HotKeyInfo info;
    info.type = 0;
    info.id = m_backend->addAtom(QStringLiteral("QuorVaneHotKeyId0"));
    info.modifiers = Qt::KeyboardModifiers(
        settings.value(QStringLiteral("hotkey_cutscreen_modifiers"), kDefaultModifiers).toUInt());
    info.key = settings.value(QStringLiteral("hotkey_cutscreen_key"), kDefaultKey).toInt();
    info.virtualKey = settings.value(QStringLiteral("hotkey_cutscreen_virtualkey"), 65).toUInt();
    m_keys.append(info);
    registerHotKey(m_keys[0]);
    connect(m_backend, &GlobalHotKey::pressed, this, [this](int id) {
        if (id == cutScreenHotKeyId())
            onCutScreenHotKey();
    });
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigHotkeyChange, this, &HotKeyManager::slotHotkeyChange);
}

HotKeyManager::~HotKeyManager() {
    for (const HotKeyInfo& info : qAsConst(m_keys)) {
        if (info.registered)
            m_backend->unregisterKey(info.id);
    }
    if (g_hotKeyManager == this)
        g_hotKeyManager = nullptr;
}

HotKeyManager* HotKeyManager::instance() { return g_hotKeyManager; }

int HotKeyManager::cutScreenHotKeyId() const { return m_keys.isEmpty() ? 0 : m_keys.first().id; }

bool HotKeyManager::isCutScreenRegisterFailed() const { return !m_keys.isEmpty() && m_keys.first().failed; }

unsigned HotKeyManager::modifierFlags(Qt::KeyboardModifiers modifiers) {
    using G = GlobalHotKey;
    switch (int(modifiers)) {
    case Qt::ShiftModifier:
        return G::ModShift;
    case Qt::ControlModifier:
        return G::ModControl;
    case Qt::ControlModifier | Qt::ShiftModifier:
        return G::ModControl | G::ModShift;
    case Qt::AltModifier:
        return G::ModAlt;
    case Qt::AltModifier | Qt::ShiftModifier:
        return G::ModAlt | G::ModShift;
    case Qt::ControlModifier | Qt::AltModifier:
        return G::ModControl | G::ModAlt;
    case Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier:
        return G::ModControl | G::ModAlt | G::ModShift;
    default:
        return 0;
    }
}

void HotKeyManager::registerHotKey(HotKeyInfo& info) {
    if (info.key == Qt::Key_unknown) {
        info.failed = false;
        return;
    }
    // The Qt key is what the X server is asked for; the virtual key stays a stored setting.
    info.registered = m_backend->registerKey(info.id, modifierFlags(info.modifiers), info.key);
    info.failed = !info.registered;
}

void HotKeyManager::onCutScreenHotKey() {
    if (m_capturing)
        return;
    QPointer<HotKeyManager> self(this);
    m_capturing = m_startCapture([self](bool ok) {
        if (self)
            self->slotShotScreenFinished(ok);
    });
}

void HotKeyManager::slotShotScreenFinished(bool isok) {
    m_capturing = false;
    if (isok) {
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigHotkeyCutscreenDone();
    }
}

void HotKeyManager::slotHotkeyChange(int keytype, Qt::KeyboardModifiers modkey, int key, uint virtualKey) {
    if (keytype != 0 || m_keys.isEmpty())
        return;
    HotKeyInfo& info = m_keys[0];
    info.modifiers = modkey;
    info.key = key;
    info.virtualKey = virtualKey;
    if (info.registered)
        m_backend->unregisterKey(info.id);
    registerHotKey(info);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigHotkeyChangeResult(0);
}

bool HotKeyManager::isHotKeyTaken(Qt::KeyboardModifiers modifiers, int key, uint virtualKey) {
    HotKeyInfo probe;
    probe.id = m_backend->addAtom(QStringLiteral("QuorVaneHotKeyIdTest"));
    probe.modifiers = modifiers;
    probe.key = key;
    probe.virtualKey = virtualKey;
    registerHotKey(probe);
    if (probe.registered)
        m_backend->unregisterKey(probe.id);
    return probe.failed;
}

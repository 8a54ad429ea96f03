#pragma once
// The screenshot hot key: read from the user's settings, registered system-wide, re-registered
// when the user changes it; a press starts the screenshot tool unless a capture is under way.

#include <QList>
#include <QObject>

#include <functional>

class GlobalHotKey;

struct HotKeyInfo {
    int type = 0;
    int id = 0;
    Qt::KeyboardModifiers modifiers;
    int key = Qt::Key_unknown;
    uint virtualKey = 0;
    bool failed = false;
    bool registered = false;
};

class HotKeyManager : public QObject {
    Q_OBJECT
public:
    static constexpr uint kDefaultModifiers = 201326592u; // Control + Alt
    static constexpr int kDefaultKey = Qt::Key_A;
    // Starts a capture and calls `done(ok)` when it ends; false while another capture runs.
    using CaptureStarter = std::function<bool(std::function<void(bool ok)> done)>;

    // `backend` null means the system's (globalHotKey()).
    // `startCapture` is the program's screenshot tool when empty; tests record instead.
    explicit HotKeyManager(quintptr windowHandle, QObject* parent = nullptr, GlobalHotKey* backend = nullptr,
                           CaptureStarter startCapture = {});
    ~HotKeyManager() override;

    static HotKeyManager* instance();

    int cutScreenHotKeyId() const;
    void onCutScreenHotKey();
    bool isHotKeyTaken(Qt::KeyboardModifiers modifiers, int key, uint virtualKey);
    bool isCutScreenRegisterFailed() const;
    const QList<HotKeyInfo>& entries() const { return m_keys; }
    bool captureRunning() const { return m_capturing; }
    // Registration flags of a modifier set; 0 for any set the table does not name.
    static unsigned modifierFlags(Qt::KeyboardModifiers modifiers);

public slots:
    void slotShotScreenFinished(bool isok);
    void slotHotkeyChange(int keytype, Qt::KeyboardModifiers modkey, int key, uint virtualKey);

private:
    void registerHotKey(HotKeyInfo& info);

    GlobalHotKey* m_backend;
    quintptr m_window;
    QList<HotKeyInfo> m_keys;
    bool m_capturing = false;
    CaptureStarter m_startCapture;
};

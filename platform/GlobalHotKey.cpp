/*
 * Turns key combinations into grabs on the X root window and reports their presses by id.
 * registerKey maps the Qt key to a keysym and then a keycode, grabs it under four lock states and
 * stores keycode and mask in m_grabs; nativeEventFilter searches that same map to get from a key
 * press back to its id. Without X11 a stub refuses registrations but still hands out ids. An
 * object given to setGlobalHotKey takes the place of either and is not owned here.
 */
#include "platform/GlobalHotKey.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QMap>

#ifdef QV_HAVE_XCB_KEYS
#include <QX11Info>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#endif

namespace {

// The id counter behind addAtom: ids are handed out once per name, for the life of the process.
int atomFor(const QString& name) {
    static QHash<QString, int> ids;
    // The first name gets 0xC000, the next 0xC001. The table is static, so both classes below
    // share one numbering.
    static int next = 0xC000;
    auto it = ids.find(name);
    if (it == ids.end())
        it = ids.insert(name, next++);
    return it.value();
}

class UnavailableHotKey : public GlobalHotKey {
public:
    int addAtom(const QString& name) override { return atomFor(name); }
    bool registerKey(int, unsigned, int) override { return false; }
    void unregisterKey(int) override {}
    bool isAvailable() const override { return false; }
};

#ifdef QV_HAVE_XCB_KEYS
class X11HotKey : public GlobalHotKey, public QAbstractNativeEventFilter {
public:
    X11HotKey() {
        m_conn = QX11Info::connection();
        m_root = QX11Info::appRootWindow();
        m_symbols = xcb_key_symbols_alloc(m_conn);
        qApp->installNativeEventFilter(this);
    }
    ~X11HotKey() override {
        if (qApp)
            qApp->removeNativeEventFilter(this);
        // keys() returns a copy, so unregisterKey can erase entries from m_grabs while this loop
        // runs.
        for (int id : m_grabs.keys())
            unregisterKey(id);
        xcb_key_symbols_free(m_symbols);
    }

    int addAtom(const QString& name) override { return atomFor(name); }
    bool isAvailable() const override { return true; }

    bool registerKey(int id, unsigned mods, int qtKey) override {
        // An id holds one combination at a time. The old grab goes before the new one is tried, so
        // a refusal below leaves the id with no key.
        unregisterKey(id);
        const unsigned sym = keysymForQtKey(qtKey);
        if (!sym)
            return false;
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, sym);
        // The list ends with XCB_NO_SYMBOL and is ours to free; an empty one means the keyboard
        // layout lacks the key. Of several keycodes only the first is grabbed.
        if (!codes || codes[0] == XCB_NO_SYMBOL) {
            free(codes);
            return false;
        }
        const xcb_keycode_t code = codes[0];
        free(codes);
        uint16_t mask = 0;
        if (mods & ModShift)
            mask |= XCB_MOD_MASK_SHIFT;
        if (mods & ModControl)
            mask |= XCB_MOD_MASK_CONTROL;
        if (mods & ModAlt)
            mask |= XCB_MOD_MASK_1;
        // A combination one of our own ids holds is taken, as for any other program: the X
        // server would let us grab it twice, and the second ungrab would free the first.
        for (const Grab& g : qAsConst(m_grabs)) {
            if (g.code == code && g.mask == mask)
                return false;
        }
        // Caps Lock and Num Lock must not stop the key: grab it with each lock state.
        bool ok = true;
        // All four requests go out before the first result is read, and one refusal fails the
        // whole registration.
        QList<xcb_void_cookie_t> cookies;
        for (uint16_t locks : lockVariants())
            cookies << xcb_grab_key_checked(m_conn, 1, m_root, mask | locks, code, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC);
        for (const xcb_void_cookie_t& c : cookies) {
            if (xcb_generic_error_t* err = xcb_request_check(m_conn, c)) {
                ok = false;
                free(err);
            }
        }
        // Some lock states may have been granted although another was refused; they are given back
        // so that no half-working key stays grabbed.
        if (!ok) {
            for (uint16_t locks : lockVariants())
                xcb_ungrab_key(m_conn, code, m_root, mask | locks);
            xcb_flush(m_conn);
            return false;
        }
        m_grabs.insert(id, {code, mask});
        xcb_flush(m_conn);
        return true;
    }

    void unregisterKey(int id) override {
        auto it = m_grabs.find(id);
        if (it == m_grabs.end())
            return;
        for (uint16_t locks : lockVariants())
            xcb_ungrab_key(m_conn, it->code, m_root, it->mask | locks);
        xcb_flush(m_conn);
        m_grabs.erase(it);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client and is masked off before the type is
        // compared.
        if ((ev->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(ev);
        // Lock bits are dropped so that the state can equal the stored mask: Ctrl+Alt with Num
        // Lock on arrives as 4 + 8 + 16 = 28 and is compared as 12.
        const uint16_t state = key->state & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
        for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
            if (it->code == key->detail && it->mask == state) {
                // The loop ends right after the signal, so a slot that registers or unregisters
                // keys cannot upset the iterator.
                emit pressed(it.key());
                return true;
            }
        }
        return false;
    }

private:
    struct Grab {
        xcb_keycode_t code;
        uint16_t mask;
    };
    static QList<uint16_t> lockVariants() {
        return {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, uint16_t(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)};
    }

    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t* m_symbols = nullptr;
    QMap<int, Grab> m_grabs;
};
#endif

GlobalHotKey* g_installedHotKey = nullptr;

GlobalHotKey* defaultHotKey() {
#ifdef QV_HAVE_XCB_KEYS
    if (QX11Info::isPlatformX11()) {
        // Never deleted, so the destructor and its X calls do not run during static teardown at
        // exit.
        static X11HotKey* x11 = new X11HotKey;
        return x11;
    }
#endif
    static UnavailableHotKey none;
    return &none;
}

} // namespace

GlobalHotKey* globalHotKey() { return g_installedHotKey ? g_installedHotKey : defaultHotKey(); }

void setGlobalHotKey(GlobalHotKey* hotKey) { g_installedHotKey = hotKey; }

// The order of the tests matters: letters also lie within 0x20 to 0xff but need the lower-case
// keysym, so Key_A (0x41) gives 0x61. Function keys count up from F1, so F5 gives 0xffbe + 4 =
// 0xffc2. A key found nowhere gives 0, which registerKey refuses.
unsigned keysymForQtKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return unsigned(qtKey - Qt::Key_A + 'a');
    if (qtKey >= 0x20 && qtKey <= 0xff)
        return unsigned(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return 0xffbe + unsigned(qtKey - Qt::Key_F1);
    static const QHash<int, unsigned> specials{
        {Qt::Key_Escape, 0xff1b}, {Qt::Key_Tab, 0xff09},     {Qt::Key_Backspace, 0xff08},
        {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff8d},   {Qt::Key_Insert, 0xff63},
        {Qt::Key_Delete, 0xffff}, {Qt::Key_Pause, 0xff13},   {Qt::Key_Print, 0xff61},
        {Qt::Key_Home, 0xff50},   {Qt::Key_End, 0xff57},     {Qt::Key_Left, 0xff51},
        {Qt::Key_Up, 0xff52},     {Qt::Key_Right, 0xff53},   {Qt::Key_Down, 0xff54},
        {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56}};
    return specials.value(qtKey, 0);
}

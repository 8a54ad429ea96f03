/*
 * Takes a picture of the primary screen and finds the window under a point, by a means chosen once
 * per session. sessionCapture() goes by the Qt platform name: X11Capture on xcb, PortalCapture on
 * Wayland, each only if built in, else NoWindowCapture, whose grabDesktop X11Capture inherits.
 * Logical and device pixels meet in two places: cutToPrimary scales up through deviceRect,
 * windowAt scales the X server's rectangles back down, and both round outwards. The portal's grab
 * holds its caller in a nested event loop until an answer or a timeout comes.
 */
#include "platform/ScreenCapture.h"

#include <utility>

#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVector>

#include <cmath>

#ifdef QV_HAVE_XCB_KEYS
#include <QX11Info>
#include <xcb/xcb.h>
#endif
#ifdef QV_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariantMap>
#endif

namespace {
ScreenCapture* g_installed = nullptr;

QScreen* primary() { return QGuiApplication::primaryScreen(); }

// The primary screen cut out of a grab of the whole desktop.
QPixmap cutToPrimary(const QPixmap& desktop, QScreen* screen) {
    if (desktop.isNull() || !screen)
        return QPixmap();
    const qreal ratio = screen->devicePixelRatio();
    QRect logical = screen->geometry();
    // The grab starts at the top left of the virtual desktop, which need not be 0,0. With a second
    // screen at x = -1920 and the primary at 0, the cut starts at 0 + 1920.
    logical.translate(-screen->virtualGeometry().topLeft());
    const QRect device = deviceRect(logical, ratio);
    // One screen: the grab is the screen, and a copy of 30 MB of pixels is saved.
    QPixmap cut = device == desktop.rect() ? desktop : desktop.copy(device);
    cut.setDevicePixelRatio(ratio);
    return cut;
}

class NoWindowCapture : public ScreenCapture {
public:
    QPixmap grabDesktop() override {
        QScreen* s = primary();
        return s ? cutToPrimary(s->grabWindow(0), s) : QPixmap();
    }
    QRect windowAt(const QPoint&, quintptr) override { return QRect(); }
    QPoint cursorPos() const override { return QCursor::pos(); }
    bool findsWindows() const override { return false; }
};

#ifdef QV_HAVE_XCB_KEYS
class X11Capture : public NoWindowCapture {
public:
    X11Capture() : m_conn(QX11Info::connection()), m_root(QX11Info::appRootWindow()) {
        m_stacking = atom("_NET_CLIENT_LIST_STACKING");
        m_extents = atom("_NET_FRAME_EXTENTS");
    }

    bool findsWindows() const override { return m_conn != nullptr; }

    // Searches in the X server's device pixels from the top of the stack down and takes the first
    // viewable window whose frame holds the point; only the result is logical again.
    QRect windowAt(const QPoint& globalPos, quintptr skip) override {
        if (!m_conn)
            return QRect();
        QScreen* s = primary();
        const qreal ratio = s ? s->devicePixelRatio() : 1.0;
        const QPoint p(qRound(globalPos.x() * ratio), qRound(globalPos.y() * ratio));
        // Top-most last in both lists.
        QVector<xcb_window_t> windows = clientStacking();
        if (windows.isEmpty())
            windows = rootChildren();
        // Done before the requests go out, so that index i means the same window in all four
        // cookie lists. X window ids have 32 bits, hence the cast.
        windows.removeAll(xcb_window_t(skip));
        // Every question is sent before the first answer is read: one round trip to the server
        // for all windows instead of one per window.
        QVector<xcb_get_window_attributes_cookie_t> attributes;
        QVector<xcb_get_geometry_cookie_t> geometries;
        QVector<xcb_translate_coordinates_cookie_t> origins;
        QVector<xcb_get_property_cookie_t> extents;
        for (xcb_window_t w : qAsConst(windows)) {
            attributes << xcb_get_window_attributes(m_conn, w);
            geometries << xcb_get_geometry(m_conn, w);
            // The geometry's own x and y are relative to the parent, which may be a window
            // manager's frame, so the position is asked for in root coordinates.
            origins << xcb_translate_coordinates(m_conn, w, m_root, 0, 0);
            extents << xcb_get_property(m_conn, 0, w, m_extents, XCB_ATOM_CARDINAL, 0, 4);
        }
        QRect found;
        bool done = false;
        // Runs on after a hit: each reply still has to be fetched and freed, or it would stay
        // queued on the connection.
        for (int i = windows.size() - 1; i >= 0; --i) {
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(m_conn, attributes.at(i), nullptr);
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_conn, geometries.at(i), nullptr);
            xcb_translate_coordinates_reply_t* t =
                xcb_translate_coordinates_reply(m_conn, origins.at(i), nullptr);
            xcb_get_property_reply_t* e = xcb_get_property_reply(m_conn, extents.at(i), nullptr);
            // A window that closed since the list was read gives null replies and is passed over,
            // as are hidden windows and input-only ones, which show nothing.
            const bool viewable =
                a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
            if (!done && viewable && g && t) {
                const QRect client(t->dst_x, t->dst_y, g->width, g->height);
                QRect frame = client;
                // Four 32-bit values make 16 bytes, in the order left, right, top, bottom, while
                // adjust() takes left, top, right, bottom. Without them the frame equals the
                // client area.
                if (e && e->format == 32 && xcb_get_property_value_length(e) == 16) {
                    const auto* x = static_cast<const uint32_t*>(xcb_get_property_value(e));
                    frame.adjust(-int(x[0]), -int(x[2]), int(x[1]), int(x[3]));
                }
                if (frame.contains(p)) {
                    const QRect hit = client.contains(p) ? client : frame;
                    // Back to logical pixels; right() and bottom() name the last pixel inside,
                    // hence the + 1 and - 1. At ratio 2, device columns 3 to 7 become floor(1.5) =
                    // 1 to ceil(4) - 1 = 3.
                    found =
                        QRect(QPoint(int(std::floor(hit.left() / ratio)), int(std::floor(hit.top() / ratio))),
                              QPoint(int(std::ceil((hit.right() + 1) / ratio)) - 1,
                                     int(std::ceil((hit.bottom() + 1) / ratio)) - 1));
                    done = true;
                }
            }
            free(a);
            free(g);
            free(t);
            free(e);
        }
        return found;
    }

private:
    xcb_atom_t atom(const char* name) const {
        if (!m_conn)
            return XCB_ATOM_NONE;
        // The 1 asks only for an atom that already exists, so none is a normal outcome: without
        // m_stacking, clientStacking() returns an empty list and windowAt turns to rootChildren().
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(m_conn, xcb_intern_atom(m_conn, 1, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }

    QVector<xcb_window_t> clientStacking() const {
        QVector<xcb_window_t> out;
        if (m_stacking == XCB_ATOM_NONE)
            return out;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_conn, xcb_get_property(m_conn, 0, m_root, m_stacking, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (r && r->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
            // The length is in bytes, and a window id takes four.
            const int n = xcb_get_property_value_length(r) / 4;
            out.reserve(n);
            for (int i = 0; i < n; ++i)
                out << ids[i];
        }
        free(r);
        return out;
    }

    QVector<xcb_window_t> rootChildren() const {
        QVector<xcb_window_t> out;
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, m_root), nullptr);
        if (r) {
            const xcb_window_t* ids = xcb_query_tree_children(r);
            const int n = xcb_query_tree_children_length(r);
            for (int i = 0; i < n; ++i)
                out << ids[i];
        }
        free(r);
        return out;
    }

    xcb_connection_t* m_conn;
    xcb_window_t m_root;
    xcb_atom_t m_stacking = XCB_ATOM_NONE;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
};
#endif

#ifdef QV_HAVE_DBUS
// The desktop portal's Screenshot call: asks once, waits for the answer on the request object
// (subscribed before the call, so a quick answer is not missed), loads the file it names.
class PortalCapture : public QObject, public NoWindowCapture {
    Q_OBJECT
public:
    QPixmap grabDesktop() override {
        m_problem.clear();
        m_uri.clear();
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            m_problem = noPortal();
            return QPixmap();
        }
        const QString token =
            QStringLiteral("qv%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // The portal builds the request path from the caller's unique bus name without its colon
        // and with underscores for dots: ":1.42" becomes "1_42". The subscription hears the answer
        // only if the path is spelled the same way here.
        QString sender = bus.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), request,
                    QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                    SLOT(onResponse(uint, QVariantMap)));
        QDBusInterface portal(QStringLiteral("org.freedesktop.portal.Desktop"),
                              QStringLiteral("/org/freedesktop/portal/desktop"),
                              QStringLiteral("org.freedesktop.portal.Screenshot"), bus);
        // This reply carries only the request's object path; where the picture lies comes later,
        // in onResponse.
        const QDBusReply<QDBusObjectPath> asked = portal.call(
            QStringLiteral("Screenshot"), QString(),
            QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}});
        if (!asked.isValid()) {
            bus.disconnect(QStringLiteral("org.freedesktop.portal.Desktop"), request,
                           QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                           SLOT(onResponse(uint, QVariantMap)));
            m_problem = noPortal();
            return QPixmap();
        }
        // Other events are handled during the wait, so the caller's state may change before this
        // method returns.
        if (m_uri.isEmpty() && !m_answered) {
            QEventLoop loop;
            m_loop = &loop;
            // After 60 seconds the wait ends with m_uri still empty. The loop is the timer's
            // context, so a timer left over from a quick answer goes with it.
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
            m_loop = nullptr;
        }
        // Cleared for the next grab, which would otherwise skip its wait and find no picture.
        m_answered = false;
        bus.disconnect(QStringLiteral("org.freedesktop.portal.Desktop"), request,
                       QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                       SLOT(onResponse(uint, QVariantMap)));
        // A refusal, a failure or a timeout leaves m_uri empty; the path is then empty too, the
        // pixmap null, and the message below is set.
        const QString file = QUrl(m_uri).toLocalFile();
        QPixmap shot(file);
        // The portal leaves its picture in the user's folders; the tool keeps its own copy.
        if (!file.isEmpty())
            QFile::remove(file);
        if (shot.isNull()) {
            m_problem = QStringLiteral("未能取得屏幕图像。");
            return QPixmap();
        }
        QScreen* s = primary();
        shot.setDevicePixelRatio(s ? s->devicePixelRatio() : 1.0);
        return shot;
    }
    QString problem() const override { return m_problem; }

private slots:
    void onResponse(uint response, const QVariantMap& results) {
        m_answered = true;
        if (response == 0)
            m_uri = results.value(QStringLiteral("uri")).toString();
        // m_loop is null when the answer comes before the wait has begun; m_answered then keeps
        // the wait from starting.
        if (m_loop)
            m_loop->quit();
    }

private:
    static QString noPortal() {
        return QStringLiteral("截图需要 X11 桌面或桌面门户（xdg-desktop-portal）。");
    }

    QEventLoop* m_loop = nullptr;
    QString m_uri;
    QString m_problem;
    bool m_answered = false;
};
#endif

ScreenCapture* sessionCapture() {
    // The choice is made on the first call and kept; the object is never deleted.
    static ScreenCapture* capture = []() -> ScreenCapture* {
        const QString platform = QGuiApplication::platformName();
#ifdef QV_HAVE_XCB_KEYS
        if (platform == QLatin1String("xcb"))
            return new X11Capture;
#endif
#ifdef QV_HAVE_DBUS
        if (platform.startsWith(QLatin1String("wayland")))
            return new PortalCapture;
#endif
        return new NoWindowCapture;
    }();
    return capture;
}
} // namespace

ScreenCapture::~ScreenCapture() = default;

ScreenCapture* ScreenCapture::instance() { return g_installed ? g_installed : sessionCapture(); }

// Only the pointer is swapped: neither capture is deleted, so an installed one must live until it
// is replaced.
ScreenCapture* ScreenCapture::install(ScreenCapture* capture) { return std::exchange(g_installed, capture); }

// QRect's right and bottom name the last pixel inside, so one is added before scaling and taken
// off after. Columns 1 to 3 at ratio 1.5 run from floor(1.5) = 1 to ceil(6) - 1 = 5.
QRect deviceRect(const QRect& logical, qreal ratio) {
    if (ratio == 1.0)
        return logical;
    const int left = int(std::floor(logical.left() * ratio));
    const int top = int(std::floor(logical.top() * ratio));
    const int right = int(std::ceil((logical.right() + 1) * ratio));
    const int bottom = int(std::ceil((logical.bottom() + 1) * ratio));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

#include "ScreenCapture.moc"

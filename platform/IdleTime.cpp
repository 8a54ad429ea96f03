/*
 * Measures the time since the last user input, asking the X server when it can. DesktopIdleSource
 * tries to open its own X display once, in the constructor; if the display or the extension is
 * lacking, m_display and m_info stay null and idleMillis answers from m_fallback. noteInput feeds
 * only that fallback, so the X answer does not depend on it.
 */
#include "platform/IdleTime.h"

#include "platform/Clock.h"

#include <QGuiApplication>

#ifdef QV_HAVE_XSS
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#endif

AppInputIdleSource::AppInputIdleSource(Clock* clock) : m_clock(clock), m_lastInput(clock->nowMs()) {}

// A clock that was set back would give a negative time; it is reported as 0.
qint64 AppInputIdleSource::idleMillis() { return qMax<qint64>(0, m_clock->nowMs() - m_lastInput); }

void AppInputIdleSource::noteInput() { m_lastInput = m_clock->nowMs(); }

DesktopIdleSource::DesktopIdleSource() : m_fallback(systemClock()) {
#ifdef QV_HAVE_XSS
    // Only the xcb platform has an X server behind it; offscreen runs must not pick up a
    // DISPLAY left in the environment.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return;
    int eventBase = 0, errorBase = 0;
    if (!XScreenSaverQueryExtension(dpy, &eventBase, &errorBase)) {
        XCloseDisplay(dpy);
        return;
    }
    m_display = dpy;
    m_info = XScreenSaverAllocInfo();
#endif
}

DesktopIdleSource::~DesktopIdleSource() {
#ifdef QV_HAVE_XSS
    if (m_info)
        XFree(m_info);
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
#endif
}

qint64 DesktopIdleSource::idleMillis() {
#ifdef QV_HAVE_XSS
    if (m_display && m_info) {
        Display* dpy = static_cast<Display*>(m_display);
        auto* info = static_cast<XScreenSaverInfo*>(m_info);
        if (XScreenSaverQueryInfo(dpy, DefaultRootWindow(dpy), info))
            return qint64(info->idle);
        // A failed query counts as no idle time; the fallback is not asked.
        return 0;
    }
#endif
    return m_fallback.idleMillis();
}

void DesktopIdleSource::noteInput() { m_fallback.noteInput(); }

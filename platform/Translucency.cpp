#include "platform/Translucency.h"

#include <QGuiApplication>

#ifdef QV_HAVE_X11EXTRAS
#include <QX11Info>
#endif

bool desktopDrawsTranslucency() {
#ifdef QV_HAVE_X11EXTRAS
    if (QX11Info::isPlatformX11())
        return QX11Info::isCompositingManagerRunning();
#endif
    // Wayland, Windows and macOS always compose; the offscreen platform keeps every pixel's alpha.
    return !QGuiApplication::platformName().startsWith(QLatin1String("xcb"));
}

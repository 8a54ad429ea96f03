#pragma once
// The frozen desktop of the screenshot tool and the window under the mouse pointer.
//
// On X11 the desktop is the root window grabbed through the toolkit, cut to the primary screen;
// the window under the pointer comes from the window manager's stacking list
// (_NET_CLIENT_LIST_STACKING), or from the root window's children where no window manager keeps
// one. Under Wayland the desktop portal's Screenshot call gives the image and no window can be
// found. Tests install a capture of their own.

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include "platform/ScopedInstall.h"

class ScreenCapture {
public:
    virtual ~ScreenCapture();

    // The primary screen as it is now; its device pixel ratio is that of the screen. Null when
    // nothing can be grabbed (see problem()).
    virtual QPixmap grabDesktop() = 0;
    // The window rectangle under a point of the primary screen, in logical pixels: the client
    // area when the point lies inside it, else the whole window with its frame. Windows of the
    // caller's own tool (`skip`) are passed over. An invalid rectangle when none is found.
    virtual QRect windowAt(const QPoint& globalPos, quintptr skip) = 0;
    virtual QPoint cursorPos() const = 0;
    // Whether windows under the pointer can be found at all.
    virtual bool findsWindows() const = 0;
    // Why the last grab gave nothing, for the user; empty when it worked.
    virtual QString problem() const { return QString(); }

    // The installed capture, else the one for this session (X11, portal or none).
    static ScreenCapture* instance();
    // Installs a capture (null restores the session's); returns the one installed before.
    static ScreenCapture* install(ScreenCapture* capture);
};

// A logical rectangle in the device pixels of an image of that ratio, edges rounded outwards so
// that a fractional ratio never cuts a pixel off the region.
QRect deviceRect(const QRect& logical, qreal ratio);

// Installs a capture for the length of a scope and puts the previous one back.
using ScopedScreenCapture = ScopedInstall<ScreenCapture>;

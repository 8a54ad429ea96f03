#pragma once
// Where the work area is and where the mouse pointer is. The window frames ask this instead of
// the toolkit directly so that tests can give them a screen of any size and watch pointer moves.

#include <QPoint>
#include <QRect>

#include "platform/ScopedInstall.h"

class ScreenGeometry {
public:
    virtual ~ScreenGeometry();

    // The primary screen's available geometry (the desktop without the task bar).
    virtual QRect availableGeometry() const = 0;
    virtual QPoint cursorPos() const = 0;
    virtual void setCursorPos(const QPoint& globalPos) = 0;

    // The installed geometry, or the toolkit's when none is installed.
    static ScreenGeometry* instance();
    // Installs a geometry (null restores the toolkit's); returns the one that was installed before.
    static ScreenGeometry* install(ScreenGeometry* geometry);
};

// The real screen, through QGuiApplication and QCursor.
class QtScreenGeometry : public ScreenGeometry {
public:
    QRect availableGeometry() const override;
    QPoint cursorPos() const override;
    void setCursorPos(const QPoint& globalPos) override;
};

// A screen of a chosen size for tests; records where the pointer was put.
class FakeScreenGeometry : public ScreenGeometry {
public:
    explicit FakeScreenGeometry(const QRect& available = QRect(0, 0, 1366, 728)) : m_available(available) {}
    QRect availableGeometry() const override { return m_available; }
    QPoint cursorPos() const override { return m_cursor; }
    void setCursorPos(const QPoint& globalPos) override {
        m_cursor = globalPos;
        ++m_cursorMoves;
    }

    QRect m_available;
    QPoint m_cursor;
    int m_cursorMoves = 0;
};

// Installs a geometry for the length of a scope and puts the previous one back.
using ScopedScreenGeometry = ScopedInstall<ScreenGeometry>;

#pragma once
// The arithmetic of the self-drawn window frames: which border a point is on, how a border drag
// resizes, where a maximised window lands when dragged back to normal size, and how title drags
// stay inside the work area. Kept apart from the widgets so the rules can be checked directly.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

class QWidget;
class ScreenGeometry;

namespace FrameGeometry {

enum Edge { EdgeNone = 0, EdgeTop = 1, EdgeRight = 2, EdgeBottom = 4, EdgeLeft = 8 };

// Band widths: the ordinary windows grab 6 pixels of border, the main window 3.
constexpr int kWindowBand = 6;
constexpr int kMainWindowBand = 3;

// Bit set of the borders the point (window coordinates) lies on; the bottom band wins over the
// top and the left over the right, so only the nine usual codes occur.
int edgeRegion(const QPoint& pos, const QSize& size, int band);

Qt::CursorShape edgeCursorShape(int edge);

// Distance between the cursor and the border it grabbed, per axis, 0 away from a border.
QPoint grabOffset(const QPoint& pos, const QSize& size, int band);

// The window rectangle after dragging the given border to the global point. A left or top edge
// stops where the window would no longer be wider (taller) than its minimum.
QRect resizeByEdge(const QRect& geometry, int edge, const QPoint& global, const QPoint& offset,
                   const QSize& minimumSize);

// Left edge of a maximised window dragged back to its normal width: the cursor keeps its relative
// place across the window.
int restoredLeft(int globalX, int normalWidth, int availableWidth);

// Window size for a central area of w x h with the 2-pixel frame and 25-pixel title, limited to
// the work area.
QSize clampToScreen(int w, int h, const QRect& available);

// A title press starts a drag only away from the outer band, so border grabs still resize.
bool startsTitleDrag(const QPoint& pos, int titleWidth);

// Drag of a window by a strip (title bar, message-box top): the window follows the cursor while
// the cursor stays inside the work area; outside, the cursor is put back to the last inside point.
class StripDrag {
public:
    void press(const QPoint& global);
    void release() { m_dragging = false; }
    bool dragging() const { return m_dragging; }
    // Returns true when the window was moved.
    bool move(const QPoint& global, QWidget* window, ScreenGeometry* screen);

    QPoint lastPoint() const { return m_last; }
    QPoint acceptedPoint() const { return m_accepted; }

private:
    QPoint m_last;
    QPoint m_accepted;
    bool m_dragging = false;
};

} // namespace FrameGeometry

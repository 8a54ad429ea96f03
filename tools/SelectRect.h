#pragma once
// The layer of the screenshot tool that takes the mouse: it drags out the selection, moves a
// finished one, lays the eight handles on its frame and resizes by them, and carries the
// strokes of the drawing tools. It covers the whole tool and paints nothing itself.
//
// Rectangles are inclusive corner rectangles (QRect's own right() and bottom()).

#include <QLabel>
#include <QList>
#include <QPoint>
#include <QRect>

class PushPoint;

class SelectRect : public QLabel {
    Q_OBJECT
public:
    explicit SelectRect(QWidget* parent = nullptr);

    void resetSelect();
    void setDrawMode(bool on);
    bool drawMode() const { return m_drawMode; }
    void updateFrame();

    QRect selection() const { return m_rect; }
    void setSelection(const QRect& r) { m_rect = r; }
    QRect frameRect() const { return m_frameRect; }
    bool hasSelection() const { return m_hasSelection; }
    bool isStroking() const { return m_stroking; }
    QPoint startPoint() const { return m_startPoint; }
    void setStartPoint(const QPoint& p) { m_startPoint = p; }
    QPoint endPoint() const { return m_endPoint; }
    const QList<PushPoint*>& points() const { return m_points; }

    // The top-left corner of handle `index` on a frame rectangle, for a handle of w x h.
    static QPoint handlePlace(int index, const QRect& frame, int w, int h);
    // The frame of a selection: grown by one pixel to the left and top where that stays >= 0.
    static QRect frameOf(const QRect& r);

signals:
    void sigRectChanged(QRect rect);
    void sigReleaseWithoutMove();
    void sigSelectrectFinished(QRect rect);
    void sigPaint(bool isend);

public slots:
    void slotPointMoved(QPoint p);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect m_rect{QPoint(0, 0), QPoint(-1, -1)};
    QRect m_frameRect{QPoint(0, 0), QPoint(-1, -1)};
    QPoint m_pressOffset;
    QPoint m_pressTopLeft;
    bool m_hasSelection = false;
    bool m_moving = false;
    bool m_pressedNoMove = false;
    QPoint m_startPoint;
    QPoint m_endPoint;
    bool m_stroking = false;
    bool m_drawMode = false;
    QList<PushPoint*> m_points;
};

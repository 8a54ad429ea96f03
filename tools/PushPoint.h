#pragma once
// One of the eight yellow 7 x 7 handles on the frame of the screenshot selection. While active
// it shows the resize cursor of its place and reports where its top-left corner is dragged.

#include <QLabel>
#include <QPoint>

class PushPoint : public QLabel {
    Q_OBJECT
public:
    static constexpr int kSize = 7;

    explicit PushPoint(QWidget* parent = nullptr);

    void setIndex(int index);
    int index() const { return m_index; }
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The cursor of an active handle of this index; the arrow for any other index.
    static Qt::CursorShape cursorFor(int index);

signals:
    void moved(QPoint topLeft);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void applyCursor();

    QPoint m_pressOffset;
    bool m_active = true;
    int m_index = -1;
};

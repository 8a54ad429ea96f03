#pragma once
// The message box's top strip: icon, title and close button; dragging it moves the box.

#include "ui/frame/FrameGeometry.h"

#include <QFrame>
#include <QIcon>

namespace Ui {
class UpperFrame;
}
class QPushButton;

class UpperFrame : public QFrame {
public:
    explicit UpperFrame(QWidget* parent = nullptr);
    ~UpperFrame() override;

    void setTitle(const QString& title);
    QString title() const;
    void setIcon(const QIcon& icon);
    QPushButton* closeButton() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::UpperFrame* ui;
    QIcon m_icon;
    FrameGeometry::StripDrag m_drag;
};

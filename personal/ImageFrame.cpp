#include "personal/ImageFrame.h"

#include <QMouseEvent>

ImageFrame::ImageFrame(QWidget* parent) : QFrame(parent) { setFocusPolicy(Qt::NoFocus); }

void ImageFrame::mousePressEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::LeftButton) {
        emit sig_clicked();
        event->accept();
    }
    QWidget::mousePressEvent(event);
}

#include "tools/PushPoint.h"

#include <QMouseEvent>
#include <QPixmap>

PushPoint::PushPoint(QWidget* parent) : QLabel(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setMouseTracking(true);
    QPixmap dot(kSize, kSize);
    dot.fill(QColor(255, 255, 0));
    setPixmap(dot);
    setFixedSize(kSize, kSize);
}

Qt::CursorShape PushPoint::cursorFor(int index) {
    switch (index) {
    case 0:
    case 4:
        return Qt::SizeFDiagCursor;
    case 1:
    case 3:
        return Qt::SizeBDiagCursor;
    case 2:
    case 5:
        return Qt::SizeVerCursor;
    case 6:
    case 7:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void PushPoint::setIndex(int index) {
    m_index = index;
    applyCursor();
}

void PushPoint::setActive(bool active) {
    m_active = active;
    applyCursor();
}

void PushPoint::applyCursor() { setCursor(m_active ? cursorFor(m_index) : Qt::ArrowCursor); }

void PushPoint::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_active) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_pressOffset = event->globalPos() - pos();
    event->accept();
}

void PushPoint::mouseMoveEvent(QMouseEvent* event) {
    if (!m_active || !(event->buttons() & Qt::LeftButton)) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    QPoint topLeft = event->globalPos() - m_pressOffset;
    // The edge handles move along one axis only.
    if (m_index == 2 || m_index == 5)
        topLeft.setX(pos().x());
    if (m_index == 6 || m_index == 7)
        topLeft.setY(pos().y());
    emit moved(topLeft);
    event->accept();
}

/*
 * Turns a left press into keyboard focus and sig_select, and a double click into
 * sig_mouseDoubleClick, then passes the event on to QFrame.
 */
#include "contacts/Frame.h"

#include <QMouseEvent>

Frame::Frame(QWidget* parent) : QFrame(parent) {
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_Hover);
}

void Frame::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        emit sig_select();
    }
    QFrame::mousePressEvent(event);
}

bool Frame::event(QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick)
        emit sig_mouseDoubleClick();
    return QFrame::event(event);
}

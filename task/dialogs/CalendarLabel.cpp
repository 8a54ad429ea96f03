/*
 * Reports a left press as labelClicked, then lets QLabel handle the event as usual.
 */
#include "task/dialogs/CalendarLabel.h"

#include <QMouseEvent>

void CalendarLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit labelClicked();
    QLabel::mousePressEvent(event);
}

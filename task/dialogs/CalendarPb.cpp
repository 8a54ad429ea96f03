/*
 * Both constructors route a real click through slotBtnClick, which reports it as the user's;
 * programClick skips that path.
 */
#include "task/dialogs/CalendarPb.h"

CalendarPb::CalendarPb(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, &CalendarPb::slotBtnClick);
}

CalendarPb::CalendarPb(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    connect(this, &QPushButton::clicked, this, &CalendarPb::slotBtnClick);
}

#pragma once
// One button of the month grid; tells a click of the user from one the calendar makes itself.

#include <QPushButton>

class CalendarPb : public QPushButton {
    Q_OBJECT
public:
    explicit CalendarPb(QWidget* parent = nullptr);
    CalendarPb(const QString& text, QWidget* parent = nullptr);

    // The calendar's own click: reported with isUserClick false.
    void programClick() { emit sigCellClicked(false); }

signals:
    void sigCellClicked(bool isUserClick);

private slots:
    void slotBtnClick() { emit sigCellClicked(true); }
};

#pragma once
// The cover over a day that cannot be chosen (a past day, or a greyed-out calendar): a left
// press on it is how the user wakes a greyed-out calendar up.

#include <QLabel>

class CalendarLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void labelClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

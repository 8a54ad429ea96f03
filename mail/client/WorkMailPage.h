#pragma once
// The mail box page as the work area drives it. EmailBoxForm is the program's; the work area gets
// it from its page makers.

#include <QWidget>

class WorkMailPage : public QWidget {
public:
    using QWidget::QWidget;

    // Shows the received mail, read from the stores.
    virtual void initInbox() = 0;
};

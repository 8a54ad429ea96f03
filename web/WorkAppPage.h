#pragma once
// A web application's page as the work area drives it. AppWorkForm is the program's; the work
// area gets it from its page makers.

#include <QWidget>

class WorkAppPage : public QWidget {
public:
    using QWidget::QWidget;

    // Loads the application's page (again each time its module is chosen).
    virtual void loadAppPage() = 0;
};

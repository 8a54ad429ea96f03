#pragma once
// Makes a WorkHtmlJS for each work or task page view; the start-up install makes it the one
// PageRequestDispatcherMaker::current() returns.

#include "web/PageRequestDispatcherMaker.h"

class WorkHtmlJSMaker : public PageRequestDispatcherMaker {
public:
    PageRequestDispatcher* make(QObject* parent) override;
};

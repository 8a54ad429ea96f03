#pragma once
// Makes a WorkHtmlJS for each work or task page view; the workplace makes it the one
// PageRequestDispatcherMaker::current() returns.

#include "web/PageRequestDispatcherMaker.h"

class WorkHtmlJSMaker : public PageRequestDispatcherMaker {
public:
    PageRequestDispatcher* make(QObject* parent) override;
};

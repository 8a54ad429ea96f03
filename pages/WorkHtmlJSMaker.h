#pragma once
// Makes a WorkHtmlJS for each work or task page view; the workplace makes it and passes it down to
// the views' makers.

#include "web/PageRequestDispatcherMaker.h"

class WorkHtmlJSMaker : public PageRequestDispatcherMaker {
public:
    PageRequestDispatcher* make(QObject* parent) override;
};

/*
 * Creates the dispatcher and leaves its ownership to the given parent.
 */
#include "pages/WorkHtmlJSMaker.h"

#include "pages/WorkHtmlJS.h"

PageRequestDispatcher* WorkHtmlJSMaker::make(QObject* parent) { return new WorkHtmlJS(parent); }

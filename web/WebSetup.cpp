/*
 * Fills two frame hooks, through which the dashboard is opened and a work view is made without
 * parent.
 */
#include "web/WebSetup.h"

#include "ui/frame/FrameHooks.h"
#include "web/WebAppModule.h"
#include "web/WorkWebView.h"

void installWebHooks()
{
    FrameHooks::instance().openDashBoard = []() { WebAppModule::instance()->openDashboard(); };
    FrameHooks::instance().makeWorkWebView = []() -> QWebView* { return new WorkWebView(nullptr); };
}

#include "web/WebSetup.h"

#include "ui/frame/FrameHooks.h"
#include "web/WebAppModule.h"
#include "web/WebHooks.h"
#include "web/WorkWebView.h"

void installWebHooks()
{
    FrameHooks::instance().openDashBoard = []() { WebAppModule::instance()->openDashboard(); };
    WebHooks::instance().openAppDetailTab = [](int appType, const QString& title, const QString& detailKey) {
        WebAppModule::instance()->openAppDetailTab(appType, title, detailKey);
    };
    FrameHooks::instance().makeWorkWebView = []() -> QWebView* { return new WorkWebView(nullptr); };
}

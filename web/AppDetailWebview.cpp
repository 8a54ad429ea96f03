#include "web/AppDetailWebview.h"

AppDetailWebview::AppDetailWebview(const QString& detailKey, int appType, WebViewServices* services,
                                   QWidget* parent)
    : AppWebview(appType, services, parent), m_detailKey(detailKey) {}

AppDetailWebview::~AppDetailWebview() = default;

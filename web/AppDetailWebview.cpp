#include "web/AppDetailWebview.h"

AppDetailWebview::AppDetailWebview(const QString& detailKey, int appType, const WebViewDeps& deps,
                                   QWidget* parent)
    : AppWebview(appType, deps, parent), m_detailKey(detailKey) {}

AppDetailWebview::~AppDetailWebview() = default;

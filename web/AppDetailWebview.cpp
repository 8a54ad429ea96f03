#include "web/AppDetailWebview.h"

AppDetailWebview::AppDetailWebview(const QString& detailKey, int appType, QWidget* parent)
    : AppWebview(appType, parent), m_detailKey(detailKey) {}

AppDetailWebview::~AppDetailWebview() = default;

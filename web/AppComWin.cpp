#include "web/AppComWin.h"

#include <QVBoxLayout>

#include "api/ApiUrls.h"
#include "web/AppWebview.h"

AppComWin::AppComWin(int appType, const QString& key, const QString& address, const QString& title,
                     const WebViewDeps& deps, QWidget* parent)
    : ComWidget(parent), m_key(key), m_appType(appType) {
    auto* layout = new QVBoxLayout(centralWidget());
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    setMinimumSize(clampToScreen(800, 600));
    resize(1000, 700);
    m_webview = new AppWebview(appType, deps, this);
    connect(m_webview, &BaseWebView::sigCloseWin, this, &QWidget::close);
    layout->addWidget(m_webview);
    m_webview->loadUrl(address.startsWith(QLatin1String("http")) ? address : getApiBaseUrl(0) + address);
    setWinTitle(title);
}

#include "web/AppWorkForm.h"

#include <QVBoxLayout>

#include "web/AppWebview.h"
#include "web/WebAppModule.h"

AppWorkForm::AppWorkForm(int appType, QWidget* parent) : QWidget(parent), m_appType(appType) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AppWorkForm"));
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    setWindowTitle(tr("Form"));
    m_webview = new AppWebview(appType, this);
    layout->addWidget(m_webview);
    connect(WebAppModule::instance(), &WebAppModule::sigRefreshPreviewWithFunction, this,
            &AppWorkForm::slotRefreshPreviewWithFunction);
}

void AppWorkForm::loadAppPage() {
    const QString url = WebAppModule::workPageAddress(m_appType);
    if (url.isEmpty())
        return;
    if (m_appType == WebAppAdmin)
        m_webview->loadUrlPosting(url, WebAppModule::adminPageForm(url));
    else
        m_webview->loadUrl(url);
}

void AppWorkForm::slotRefreshPreviewWithFunction(EWebAppType appType, QString funName) {
    if (int(appType) == m_appType)
        m_webview->callJsFunction(funName, QString());
}

#include "web/AppWorkForm.h"

#include <QHideEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "app/HeapTrim.h"
#include "web/AppWebview.h"
#include "web/WebAppModule.h"

AppWorkForm::AppWorkForm(int appType, const WebViewDeps& deps, QWidget* parent)
    : WorkAppPage(parent), m_appType(appType), m_webViews(deps) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AppWorkForm"));
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    setWindowTitle(tr("Form"));
    makeView();
    if (WebAppModule* module = WebAppModule::instance())
        connect(module, &WebAppModule::sigRefreshPreviewWithFunction, this,
                &AppWorkForm::slotRefreshPreviewWithFunction);
}

void AppWorkForm::makeView() {
    m_webview = new AppWebview(m_appType, m_webViews, this);
    layout()->addWidget(m_webview);
}

void AppWorkForm::loadAppPage() {
    const QString url = WebAppModule::workPageAddress(m_appType);
    if (url.isEmpty())
        return;
    if (!m_webview)
        makeView();
    if (m_appType == WebAppAdmin)
        m_webview->loadUrlPosting(url, WebAppModule::adminPageForm(url));
    else
        m_webview->loadUrl(url);
}

void AppWorkForm::slotRefreshPreviewWithFunction(EWebAppType appType, QString funName) {
    // A page let go is loaded afresh when it is shown again.
    if (int(appType) == m_appType && m_webview)
        m_webview->callJsFunction(funName, QString());
}

void AppWorkForm::hideEvent(QHideEvent* event) {
    WorkAppPage::hideEvent(event);
    // Only when another module took its place: a hidden or minimised main window shows the same
    // page again without loading it.
    if (m_appType != WebAppAdmin && !event->spontaneous() && window() != this && !isVisibleTo(window()))
        QTimer::singleShot(0, this, &AppWorkForm::releaseHiddenView);
}

void AppWorkForm::releaseHiddenView() {
    if (!m_webview || window() == this || isVisibleTo(window()) || m_webview->hasWorkRunning())
        return;
    // Later, so that a request of the page that chose another module returns first.
    m_webview->deleteLater();
    m_webview = nullptr;
    HeapTrim::soon(m_webViews.memory);
}

#include "ui/frame/WebViewDialog.h"

#include <QVBoxLayout>
#include <QWebView>

WebViewDialog::WebViewDialog(QWebView* view, QWidget* parent) : ComDialog(parent), m_view(view) {
    m_layout = new QVBoxLayout();
    if (!m_view)
        m_view = new QWebView();
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->addWidget(m_view);
    centralWidget()->setStyleSheet(QStringLiteral("QWidget{background:#F8F8F8;}"));
    centralWidget()->setLayout(m_layout);
}

WebViewDialog::~WebViewDialog() = default;

void WebViewDialog::loadUrl(const QString& url) { m_view->load(QUrl(url)); }

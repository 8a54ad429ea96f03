#pragma once
// A framed dialog whose whole content is one web view, for pages of the service: the view it is
// given (it takes it), or a plain one.

#include "ui/frame/ComWinDialog.h"

class QVBoxLayout;
class QWebView;

class WebViewDialog : public ComDialog {
    Q_OBJECT
public:
    explicit WebViewDialog(QWebView* view = nullptr, QWidget* parent = nullptr);
    ~WebViewDialog() override;

    void loadUrl(const QString& url);
    QWebView* webView() const { return m_view; }

private:
    QVBoxLayout* m_layout;
    QWebView* m_view;
};

#pragma once
// The preview of a task beside the search popup: a frameless window with the local task page,
// filled by three page functions; it shows itself once the page has loaded.

#include "web/WebViewDeps.h"

#include <QFrame>
#include <QJsonObject>

class WorkWebView;

class TaskDetailPreViewWidget : public QFrame {
    Q_OBJECT
public:
    explicit TaskDetailPreViewWidget(const WebViewDeps& deps, QWidget* parent = nullptr);

    void callJs(const QString& function, const QJsonObject& argument);
    WorkWebView* webView() const { return m_view; }
    static QString pageUrl();

private:
    WorkWebView* m_view = nullptr;
};

/*
 * Builds the window around a WorkWebView, starts loading the local page in the constructor and
 * passes script calls on to the view.
 */
#include "task/selectors/TaskDetailPreViewWidget.h"

#include "web/WebOrigin.h"
#include "web/WorkWebView.h"

#include <QUrl>
#include <QVBoxLayout>

TaskDetailPreViewWidget::TaskDetailPreViewWidget(const WebViewDeps& deps, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("TaskDetailPreViewWidget"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("QFrame#TaskDetailPreViewWidget{border:5px solid lightgray;}"));
    m_view = new WorkWebView(deps, nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view was made without a parent; the layout makes it a child of this window, which then
    // owns it.
    layout->addWidget(m_view);
    // Shown only once the page is there; a page that fails to load leaves the window hidden.
    connect(m_view, &QWebView::loadFinished, this, [this](bool ok) {
        if (ok)
            show();
    });
    // Started after the connection above, so the end of the load cannot be missed.
    m_view->loadUrl(pageUrl());
}

QString TaskDetailPreViewWidget::pageUrl() {
    // No separator is added, so programDir() has to end with one.
    return QUrl::fromLocalFile(WebOrigin::programDir() + QStringLiteral("tasktemplate/tasks.html"))
        .toString();
}

void TaskDetailPreViewWidget::callJs(const QString& function, const QJsonObject& argument) {
    m_view->callJsFunctionWithObject(function, argument);
}

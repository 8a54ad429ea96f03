#pragma once
// A task page as it ships ("list.html", "tasks.html"), in a plain web view whose "jsobject" only
// records what the page asks: the page's own scripts under test, without the native side.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include "task/pages/TaskWorkWebview.h"

class ShippedTaskPage {
public:
    bool load(int pageType) {
        QSignalSpy loaded(&m_view, &QWebView::loadFinished);
        m_view.load(QUrl(TaskWorkWebview::pageUrl(pageType, QString())));
        if (!loaded.wait(10000) || !loaded.first().at(0).toBool())
            return false;
        eval(QStringLiteral(
            "window.asked = []; window.jsobject = { notify: function (t) { asked.push(JSON.parse(t)); } };"));
        return eval(QStringLiteral("typeof ask")).toString() == QLatin1String("function");
    }
    QVariant eval(const QString& script) { return m_view.page()->mainFrame()->evaluateJavaScript(script); }
    // Calls a page function as native code does: the Base64 of the UTF-8 of the compact JSON.
    void call(const QString& function, const QJsonObject& argument) {
        const QByteArray text = QJsonDocument(argument).toJson(QJsonDocument::Compact).toBase64();
        eval(function + QStringLiteral("('") + QString::fromLatin1(text) + QStringLiteral("')"));
    }
    // The page's requests so far, each {"apiName", "type", "params"}; then forgotten.
    QJsonArray takeAsked() {
        const QString text = eval(QStringLiteral("JSON.stringify(asked.splice(0, asked.length))")).toString();
        return QJsonDocument::fromJson(text.toUtf8()).array();
    }
    QWebView& view() { return m_view; }

private:
    QWebView m_view;
};

#pragma once
// Web view of the work and task pages and of the service pages shown in windows of their own.
// The page's requests go through the view's page bridge to a WorkHtmlJS, whose signals the view
// and its holders react to. Calls into the page made before it has loaded wait in a queue; a
// failed load is retried four times.

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>
#include <QWebView>

class QNetworkReply;
class WebPageBridge;
class WorkHtmlJS;

class WorkWebView : public QWebView {
    Q_OBJECT
public:
    explicit WorkWebView(QWidget* parent = nullptr);
    ~WorkWebView() override;

    WorkHtmlJS* htmlJs() const { return m_jsObject; }
    WebPageBridge* bridge() const { return m_bridge; }
    void loadUrl(const QString& url);
    QVariant evaluateJs(const QString& script);
    QVariant callJsFunction(const QString& function, const QString& argument);
    QVariant callJsFunctionWithObject(const QString& function, const QJsonObject& object);
    QVariant callJsFunctionWithArray(const QString& function, const QJsonArray& array);
    void setPageLoading(bool on);
    void setPasteEnabled(bool on) { m_pasteEnabled = on; }
    bool isLoaded() const { return m_loaded; }
    QStringList queuedScripts() const { return m_jsFuncList; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void slotWebViewLoadFinished(bool ok);
    void slotNetReqFinished(QNetworkReply* reply);
    void slotGetCacheData(QStringList value);

private:
    QVariant runOrQueue(const QString& script);

    WorkHtmlJS* m_jsObject = nullptr;
    WebPageBridge* m_bridge = nullptr;
    bool m_loaded = false;
    bool m_pasteEnabled = false;
    QStringList m_jsFuncList;
    QString m_url;
    int m_loadRetries = 0;
};

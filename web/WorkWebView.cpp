#include "web/WorkWebView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStyleFactory>
#include <QWebFrame>
#include <QWebSettings>

#include "app/FileLogger.h"
#include "app/HeapTrim.h"
#include "transfer/AttachWindow.h"
#include "web/GuardedWebPage.h"
#include "web/NoForeignRefererAccess.h"
#include "web/PageRequestDispatcher.h"
#include "web/PageRequestDispatcherMaker.h"
#include "web/PageRequests.h"
#include "web/PageScript.h"
#include "web/WebOrigin.h"
#include "web/WebPageBridge.h"

WorkWebView::WorkWebView(const WebViewDeps& deps, QWidget* parent)
    : QWebView(parent), m_attachments(deps.attachments), m_pictures(deps.pictures), m_memory(deps.memory),
      m_stores(deps.stores) {
    // Its pages are opened with the session token in their address.
    m_guard = new GuardedWebPage(this);
    setPage(m_guard);
    page()->setNetworkAccessManager(new NoForeignRefererAccess(this));
    setStyle(QStyleFactory::create(QStringLiteral("windows")));
    settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings()->setFontFamily(QWebSettings::StandardFont, QStringLiteral("Microsoft YaHei"));
    m_jsObject = PageRequestDispatcherMaker::makeDispatcher(deps.dispatchers, nullptr);
    connect(m_jsObject, &PageRequestDispatcher::sigAddAttachFile, this, &WorkWebView::slotAddAttachFile);
    connect(m_jsObject, &PageRequestDispatcher::sigRightClicked, this, &WorkWebView::slotRightClickedOnImage);
    connect(m_jsObject, &PageRequestDispatcher::sigRightClickedInEditor, this,
            &WorkWebView::slotRightClickedInEditor);
    connect(m_jsObject, &PageRequestDispatcher::sigGetCacheData, this, &WorkWebView::slotGetCacheData);
    // The page sees only the guarded bridge, which publishes itself on trusted documents and
    // hands their requests to the dispatcher.
    QPointer<PageRequestDispatcher> js(m_jsObject);
    m_bridge = new WebPageBridge(
        page()->mainFrame(), [js](const QString& request) { return js ? js->notify(request) : false; }, this);
    connect(page()->mainFrame(), &QWebFrame::loadFinished, this, &WorkWebView::slotWebViewLoadFinished);
    page()->mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    page()->mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    installEventFilter(this);
    connect(page()->networkAccessManager(), &QNetworkAccessManager::finished, this,
            &WorkWebView::slotNetReqFinished);
    setAcceptDrops(false);
}

WorkWebView::~WorkWebView() {
    // The page goes only in the base destructor and reports an unfinished load as it goes; that
    // must reach neither this half-destroyed view nor start a reload.
    disconnect(page()->mainFrame(), nullptr, this, nullptr);
    disconnect(page()->networkAccessManager(), nullptr, this, nullptr);
    releaseContextMenu();
    if (m_attachUploadWidget)
        m_attachUploadWidget->deleteLater();
    // The jobs' completions hold a guard of this view and stop when it is gone.
    m_imageSaves.clear();
    m_imageUploads.clear();
    m_htmlUploads.clear();
    m_htmlDownloads.clear();
    delete m_jsObject;
}

void WorkWebView::loadUrl(const QString& url) {
    m_loadRetries = 0;
    m_loaded = false;
    m_url = url;
    m_guard->loadAsked(QNetworkRequest(QUrl(url, QUrl::TolerantMode)));
}

QVariant WorkWebView::runOrQueue(const QString& script) {
    if (m_loaded)
        return page()->mainFrame()->evaluateJavaScript(script);
    m_jsFuncList.append(script);
    return QVariant();
}

QVariant WorkWebView::evaluateJs(const QString& script) {
    qvLog(LogName::Info)->print(3, "[JS] func=%s", WebOrigin::redactText(script).toUtf8().constData());
    return runOrQueue(script);
}

QVariant WorkWebView::callJsFunction(const QString& function, const QString& argument) {
    qvLog(LogName::Info)->print(3, "[JS] func=%s", function.toUtf8().constData());
    return runOrQueue(PageScript::call(function, argument));
}

QVariant WorkWebView::callJsFunctionWithObject(const QString& function, const QJsonObject& object) {
    qvLog(LogName::Info)->print(3, "[JS] func=%s", function.toUtf8().constData());
    return callJsFunction(function, PageScript::compactJson(object));
}

QVariant WorkWebView::callJsFunctionWithArray(const QString& function, const QJsonArray& array) {
    qvLog(LogName::Info)->print(3, "[JS] func=%s", function.toUtf8().constData());
    return callJsFunction(function, PageScript::compactJson(array));
}

void WorkWebView::setPageLoading(bool on) {
    callJsFunction(QStringLiteral("getLoading"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

int WorkWebView::pendingJobs() const {
    return m_imageUploads.size() + m_htmlUploads.size() + m_htmlDownloads.size() + m_imageSaves.size();
}

void WorkWebView::slotWebViewLoadFinished(bool ok) {
    HeapTrim::soon(m_memory);
    if (ok) {
        m_loaded = true;
        const QStringList scripts = m_jsFuncList;
        for (const QString& s : scripts)
            page()->mainFrame()->evaluateJavaScript(s);
        qvLog(LogName::Info)
            ->print(3, "webview loaded:m_jsFuncList.count=%d ok=%d %s", int(scripts.size()), 1,
                    WebOrigin::redactUrl(m_url).toUtf8().constData());
        m_jsFuncList.clear();
        return;
    }
    // A load that failed because the page was refused a navigation would only be refused again.
    if (m_loadRetries > 3 || m_guard->mainNavigationRefused())
        qvLog(LogName::Info)
            ->print(3, "webview loaded:m_jsFuncList.count=%d load fail %s", int(m_jsFuncList.size()),
                    WebOrigin::redactUrl(m_url).toUtf8().constData());
    else
        m_guard->loadAsked(QNetworkRequest(QUrl(m_url, QUrl::TolerantMode)));
    ++m_loadRetries;
}

void WorkWebView::slotNetReqFinished(QNetworkReply* reply) {
    if (!reply || reply->error() == QNetworkReply::NoError)
        return;
    qvLog(LogName::Info)
        ->print(3, "[webview] error url=%s errCode=%d errMsg=%s",
                WebOrigin::redactUrl(reply->url().toString()).toUtf8().constData(), int(reply->error()),
                reply->errorString().toUtf8().constData());
}

void WorkWebView::slotGetCacheData(QStringList value) {
    if (value.isEmpty())
        return;
    callJsFunctionWithObject(QStringLiteral("getCacheDataResult"), PageRequests::readCacheData(value));
}

QString WorkWebView::editorMode() {
    return page()->mainFrame()->evaluateJavaScript(QStringLiteral("getEditorMode();")).toString();
}

bool WorkWebView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyPress && m_pasteEnabled) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_V && key->modifiers() == Qt::ControlModifier) {
            const QString mode = editorMode();
            if ((mode.isEmpty() || mode == QLatin1String("normal")) &&
                pasteMimeData(QApplication::clipboard()->mimeData()))
                return true;
        }
    }
    if (watched == this && event->type() == QEvent::Drop) {
        pasteMimeData(static_cast<QDropEvent*>(event)->mimeData());
        return true;
    }
    return QWebView::eventFilter(watched, event);
}

#include "web/WebPageBridge.h"

#include <QEvent>
#include <QWebFrame>

#include "app/FileLogger.h"
#include "web/WebOrigin.h"

WebPageBridge::WebPageBridge(QWebFrame* mainFrame, Handler handler, QObject* owner)
    : ScriptPublishedObject(owner), m_frame(mainFrame), m_handler(std::move(handler)) {
    if (mainFrame)
        connect(mainFrame, &QWebFrame::javaScriptWindowObjectCleared, this, &WebPageBridge::publish);
}

WebPageBridge::~WebPageBridge() = default;

void WebPageBridge::publish() {
    m_published = false;
    if (!m_frame)
        return;
    if (!WebOrigin::isTrusted(m_frame)) {
        qvLog(LogName::Info)
            ->print(3, "[webview] no jsobject for url=%s",
                    WebOrigin::redactUrl(m_frame->url().toString()).toUtf8().constData());
        return;
    }
    // Qt ownership: the script side never deletes the object.
    m_frame->addToJavaScriptWindowObject(QStringLiteral("jsobject"), this, QWebFrame::QtOwnership);
    m_published = true;
}

bool WebPageBridge::notify(const QString& request) {
    if (!m_frame || !WebOrigin::isTrusted(m_frame) || !m_handler) {
        ++m_refused;
        qvLog(LogName::Info)
            ->print(3, "[webview] notify refused url=%s",
                    m_frame ? WebOrigin::redactUrl(m_frame->url().toString()).toUtf8().constData() : "");
        return false;
    }
    // The handler may run a modal loop; a copy keeps it alive even if the owner replaces it.
    const Handler handler = m_handler;
    return handler(request);
}

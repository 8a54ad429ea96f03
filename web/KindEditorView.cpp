/*
 * Runs the local editor page in a web view and exchanges its content with native code as HTML
 * through script calls. The constructor connects the signals before it starts the load; the load
 * slot then sets the placeholder and marks the editor ready. Keys, input-method events and the
 * page's own change signal all lead to slotCheckContentChange. It compares the HTML with
 * m_lastHtml, so one edit reported several ways is announced once.
 */
#include "web/KindEditorView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QWebFrame>
#include <QWebSettings>

#include "app/FileLogger.h"
#include "web/WebOrigin.h"

KindEditorView::KindEditorView(const QString& placeholderText, const WebViewDeps& deps, QWidget* parent,
                               QNetworkAccessManager* access)
    : WebView(deps, parent), m_placeholderText(placeholderText) {
    if (access)
        page()->setNetworkAccessManager(access);
    settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    connect(page()->mainFrame(), &QWebFrame::loadFinished, this, &KindEditorView::slotkindEditorWebLoaded);
    connect(this, &WebView::sigEditContentChanged, this, &KindEditorView::slotCheckContentChange);
    const QString url = pageUrl();
    qvLog(LogName::Info)->print(3, "%s", url.toUtf8().constData());
    loadUrl(QUrl(url, QUrl::TolerantMode));
    installEventFilter(this);
}

QString KindEditorView::pageUrl() {
    return QUrl::fromLocalFile(WebOrigin::programDir() + QStringLiteral("kindeditor/index.html")).toString();
}

QString KindEditorView::getHtml() {
    return page()->mainFrame()->evaluateJavaScript(QStringLiteral("getHtml()")).toString();
}

void KindEditorView::setHtml(const QString& html) {
    // Base64 keeps quotes and line breaks in the HTML from ending the script's string literal.
    page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("setHtml('%1');").arg(QString::fromLatin1(html.toUtf8().toBase64())));
    if (html != m_lastHtml) {
        emit sigContentChanged();
        m_lastHtml = html;
    }
    if (hasFocus()) {
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier, QString(), false, 1);
        QApplication::sendEvent(this, &home);
    }
}

QString KindEditorView::getPlainText() {
    QString html = getHtml();
    // Plain text would lose images without a trace, so each becomes a marker: a, an image, b gives
    // a[图片]b.
    html.replace(QRegularExpression(QStringLiteral("<img[^>]*>"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("[图片]"));
    QWebView render;
    // The editor's HTML is the user's; nothing in it runs while it is turned into text.
    render.settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
    render.setHtml(html, QUrl());
    return render.page()->mainFrame()->toPlainText();
}

void KindEditorView::setFocusOnSecondParagraph() {
    page()->mainFrame()->evaluateJavaScript(QStringLiteral("setFocusOnSecondParagraph()"));
}

void KindEditorView::slotkindEditorWebLoaded() {
    // The frame's signal may come before the view's: the placeholder call needs the view loaded.
    m_loaded = true;
    callJsFunction(QStringLiteral("setPlaceholderText"), m_placeholderText);
    m_editorLoaded = true;
    emit kindEditorWebLoaded();
    update();
}

void KindEditorView::slotCheckContentChange() {
    const QString html = getHtml();
    if (html == m_lastHtml)
        return;
    update();
    m_lastHtml = html;
    emit sigContentChanged();
}

bool KindEditorView::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the page does, when the HTML is still the old one. The zero
    // timer puts the check after the event has been handled.
    if (watched == this && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
                            event->type() == QEvent::InputMethod))
        QTimer::singleShot(0, this, &KindEditorView::slotCheckContentChange);
    return WebView::eventFilter(watched, event);
}

void KindEditorView::focusOutEvent(QFocusEvent* event) {
    // Receivers get the event itself, which lives only for this call, so they must use it directly
    // and not through a queued connection.
    emit focusOut(event);
    WebView::focusOutEvent(event);
}

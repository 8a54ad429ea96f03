#include "web/WebView.h"
#include "app/FileLogger.h"
#include "web/WebOrigin.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QNetworkRequest>
#include <QPointer>
#include <QUuid>
#include <QWebFrame>
#include <QWebSettings>
#include <QtDebug>

#include "app/UserPaths.h"
#include "ui/frame/MessageBoxes.h"
#include "web/GuardedWebPage.h"
#include "web/NoForeignRefererAccess.h"
#include "web/PageRequestDispatcher.h"
#include "web/PageRequestDispatcherMaker.h"
#include "web/PageScript.h"
#include "web/WebPageBridge.h"
#include "web/WebPictureJobs.h"

WebView::WebView(const WebViewDeps& deps, QWidget* parent) : QWebView(parent), m_pictures(deps.pictures) {
    // Its pages may be opened with the session token in their address.
    setPage(new GuardedWebPage(this));
    page()->setNetworkAccessManager(new NoForeignRefererAccess(this));
    settings()->setFontFamily(QWebSettings::StandardFont, QStringLiteral("Microsoft YaHei"));
    m_jsObject = PageRequestDispatcherMaker::makeDispatcher(deps.dispatchers, this);
    QPointer<PageRequestDispatcher> js(m_jsObject);
    m_bridge = new WebPageBridge(
        page()->mainFrame(), [js](const QString& request) { return js ? js->notify(request) : false; }, this);
    connect(this, &QWebView::loadProgress, this, &WebView::setProgress);
    connect(this, &QWebView::loadFinished, this, &WebView::loadFinished);
    connect(m_jsObject, &PageRequestDispatcher::sigRightClickedInEditor, this,
            &WebView::slotRightClickedInEditor);
    installEventFilter(this);
    setAcceptDrops(false);
}

WebView::~WebView() {
    // The base deletes the page after this, and a page still loading then reports its load as
    // finished: no slot of this half-destroyed view may run for it.
    disconnect(this, nullptr, this, nullptr);
    page()->disconnect(this);
    page()->mainFrame()->disconnect(this);
    closeMenu();
    m_imageUploads.clear();
    m_htmlUploads.clear();
    m_htmlDownloads.clear();
    delete m_bridge;
    m_bridge = nullptr;
    delete m_jsObject;
    m_jsObject = nullptr;
}

void WebView::setProgress(int progress) { m_progress = progress; }

void WebView::loadFinished(bool) {
    if (m_progress != 100)
        qvLog()->print(3, "[WebView] finished at progress %d: %s", m_progress,
                       WebOrigin::redactUrl(m_url.toString()).toUtf8().constData());
    m_progress = 0;
    m_loaded = true;
}

void WebView::loadUrl(const QUrl& url) {
    m_loaded = false;
    m_url = url;
    if (auto* guarded = qobject_cast<GuardedWebPage*>(page()))
        guarded->loadAsked(QNetworkRequest(url));
    else
        load(url);
}

QVariant WebView::callJsFunction(const QString& function, const QString& argument) {
    if (!m_loaded)
        return QVariant();
    return page()->mainFrame()->evaluateJavaScript(PageScript::call(function, argument));
}

void WebView::showLoading(bool on) {
    callJsFunction(QStringLiteral("getLoading"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void WebView::closeEvent(QCloseEvent* event) {
    emit closepage();
    QWebView::closeEvent(event);
}

QString WebView::editorMode() {
    return page()->mainFrame()->evaluateJavaScript(QStringLiteral("getEditorMode();")).toString();
}

void WebView::insertScript(const QString& function, const QString& text) {
    page()->mainFrame()->evaluateJavaScript(
        function + QStringLiteral("('%1');").arg(QString::fromLatin1(text.toUtf8().toBase64())));
}

void WebView::slotRightClickedInEditor(bool hasContent, bool hasSelect, QString editorName) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const bool canPaste = data && (data->hasHtml() || data->hasImage() || data->hasText() || data->hasUrls());
    if (!canPaste && !hasContent && !hasSelect)
        return;
    m_editorName = editorName;
    if (!m_editorMenu) {
        m_editorMenu = new QMenu(nullptr);
        m_copyAction = m_editorMenu->addAction(tr("复制"), this, &WebView::slotMenuEditorCopy);
        m_pasteAction = m_editorMenu->addAction(tr("粘贴"), this, &WebView::slotMenuEditorPaste);
        m_selectAllAction = m_editorMenu->addAction(tr("全部选择"), this, &WebView::slotMenuEditorSelectAll);
    }
    m_copyAction->setEnabled(hasSelect);
    m_pasteAction->setEnabled(canPaste);
    m_selectAllAction->setEnabled(hasContent);
    if (m_runMenus)
        m_editorMenu->exec(QCursor::pos());
}

void WebView::closeMenu() {
    if (m_editorMenu)
        m_editorMenu->deleteLater();
    m_editorMenu = nullptr;
    m_copyAction = m_pasteAction = m_selectAllAction = nullptr;
}

void WebView::slotMenuEditorCopy() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString(), false, 1);
    QApplication::sendEvent(this, &press);
    closeMenu();
}

void WebView::slotMenuEditorPaste() {
    const QString mode = editorMode();
    if (mode.isEmpty() || mode == QLatin1String("normal"))
        pasteMimeData(QApplication::clipboard()->mimeData());
    closeMenu();
}

void WebView::slotMenuEditorSelectAll() {
    callJsFunction(QStringLiteral("selectAll"), m_editorName);
    closeMenu();
}

bool WebView::pasteMimeData(const QMimeData* data) {
    if (!data)
        return false;
    QPointer<WebView> guard(this);
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (!urls.isEmpty() && urls.first().isLocalFile()) {
            emit sigReceivePasteLocalFile(urls);
            return true;
        }
        if (data->hasText()) {
            insertScript(QStringLiteral("insertText"),
                         data->text().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
            emit sigEditContentChanged();
            return true;
        }
        return false;
    }
    if (data->hasImage()) {
        const QVariant value = data->imageData();
        const QImage image = value.canConvert<QImage>() ? value.value<QImage>() : QImage();
        if (image.isNull())
            return false;
        showLoading(true);
        const QString path =
            userTempDir() + QUuid::createUuid().toString().mid(1, 36) + QStringLiteral(".png");
        image.save(path, "PNG");
        m_imageUploads.append(path);
        if (m_pictures)
            m_pictures->uploadImage(path, [guard, path](bool ok, const QString& url) {
                if (!guard)
                    return;
                if (ok) {
                    guard->insertScript(QStringLiteral("insertImg"), url);
                    emit guard->sigEditContentChanged();
                } else {
                    execCloseBox(guard, QStringLiteral("提示"), QStringLiteral("粘贴操作失败，请重试！"), 1);
                }
                if (guard) {
                    guard->m_imageUploads.removeOne(path);
                    guard->hideLoadingWhenIdle();
                }
            });
        return true;
    }
    if (data->hasHtml()) {
        showLoading(true);
        const QString key = QUuid::createUuid().toString();
        m_htmlDownloads.append(key);
        if (m_pictures)
            m_pictures->downloadHtmlImages(data->html(), [guard, key](const QString& html) {
                if (!guard)
                    return;
                const QString uploadKey = QUuid::createUuid().toString();
                guard->m_htmlUploads.append(uploadKey);
                guard->m_htmlDownloads.removeOne(key);
                WebPictureJobs* next = guard->m_pictures;
                if (!next)
                    return;
                next->uploadHtmlImages(html, [guard, uploadKey](bool ok, const QString& rewritten) {
                    if (!guard)
                        return;
                    guard->insertScript(QStringLiteral("insertText"), rewritten);
                    emit guard->sigEditContentChanged();
                    if (!ok)
                        execCloseBox(guard, QStringLiteral("提示"), QStringLiteral("处理失败，请稍后重试！"),
                                     1);
                    if (guard) {
                        guard->m_htmlUploads.removeOne(uploadKey);
                        guard->hideLoadingWhenIdle();
                    }
                });
            });
        return true;
    }
    if (data->hasText()) {
        // Plain text is text: markup in it is shown, never interpreted.
        insertScript(QStringLiteral("insertText"),
                     data->text().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
        emit sigEditContentChanged();
        return true;
    }
    return false;
}

void WebView::hideLoadingWhenIdle() {
    if (m_imageUploads.isEmpty() && m_htmlUploads.isEmpty())
        showLoading(false);
}

bool WebView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString mode = editorMode();
        if (key->key() == Qt::Key_V && key->modifiers() == Qt::ControlModifier &&
            (mode.isEmpty() || mode == QLatin1String("normal")) &&
            pasteMimeData(QApplication::clipboard()->mimeData())) {
            event->ignore();
            return true;
        }
    } else if (watched == this && event->type() == QEvent::Drop) {
        pasteMimeData(static_cast<QDropEvent*>(event)->mimeData());
        return true;
    }
    return QWebView::eventFilter(watched, event);
}

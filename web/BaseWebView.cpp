/*
 * Hosts one page on the shared network manager and carries calls both ways between it and native
 * code. A request arrives as JSON text in notify(), which turns its name into a number and
 * switches on it; the work goes to the helpers given in WebViewDeps or to agent, attachment and
 * print jobs tracked in members. Answers go back through runScript(), which evaluates at once when
 * m_loaded is set and otherwise queues until slotWebViewLoadFinished(). The tracked jobs also feed
 * hasWorkRunning(), so a new kind of job must be entered there and taken off when it ends.
 */
#include "web/BaseWebView.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyleFactory>
#include <QTextDocument>
#include <QUuid>
#include <QWebFrame>
#include <QWebSettings>

#include "api/ActWebviewHttpAgent.h"
#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "app/HeapTrim.h"
#include "app/Qv_PublicSignal.h"
#include "app/UrlOpener.h"
#include "app/UserPaths.h"
#include "transfer/AttachWindow.h"
#include "transfer/AttachmentOpener.h"
#include "ui/frame/MessageBoxes.h"
#include "web/AttachmentSaves.h"
#include "web/GuardedWebPage.h"
#include "web/PageRequests.h"
#include "web/PageScript.h"
#include "web/ResourceOpener.h"
#include "web/SharedNetwork.h"
#include "web/WebOrigin.h"
#include "web/WebPageBridge.h"
#include "web/WebWindowOpener.h"

namespace {

// One printer serves the whole process. It is made on the first call and kept, so settings changed
// in one preview are still set in the next.
QPrinter* processPrinter() {
    static QPrinter* printer = nullptr;
    if (!printer) {
        printer = new QPrinter(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::NativeFormat);
    }
    return printer;
}

QString toText(const QVariant& v) { return v.toString(); }

// Host and port of the first API host, as the download links of the service spell them.
QString apiHostName() {
    QString base = getApiBaseUrl(0);
    const int sep = base.indexOf(QLatin1String("://"));
    if (sep >= 0)
        base = base.mid(sep + 3);
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}
} // namespace

BaseWebView::BaseWebView(const WebViewDeps& deps, QWidget* parent)
    : QWebView(parent), m_attachments(deps.attachments), m_saves(deps.saves), m_windowOpener(deps.windows),
      m_resources(deps.resources), m_pictures(deps.pictures), m_memory(deps.memory) {
    m_guard = new GuardedWebPage(this);
    // The page must be set before the lines below: settings(), mainFrame() and the connections all
    // belong to the current page and would be lost if it were replaced later.
    setPage(m_guard);
    page()->setNetworkAccessManager(sharedNetworkAccessManager());
    setStyle(QStyleFactory::create(QStringLiteral("windows")));
    settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings()->setFontFamily(QWebSettings::StandardFont, QStringLiteral("Microsoft YaHei"));

    // The bridge calls through a guarded pointer, so a request that comes after the view has gone
    // is answered with false. The call is virtual and reaches a subclass's notify().
    QPointer<BaseWebView> self(this);
    m_bridge = new WebPageBridge(
        page()->mainFrame(), [self](const QString& request) { return self ? self->notify(request) : false; },
        this);
    connect(page()->mainFrame(), &QWebFrame::loadFinished, this, &BaseWebView::slotWebViewLoadFinished);
    connect(page()->networkAccessManager(), &QNetworkAccessManager::finished, this,
            &BaseWebView::slotNetReqFinished);

    page()->mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    page()->mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    setAcceptDrops(false);
    initApiNameMap();
    processPrinter();
}

BaseWebView::~BaseWebView() {
    // The page goes only in the view's base destructor and reports an unfinished load (and
    // aborts its replies on the shared manager) as it goes: those signals must not reach the
    // parts of this view that are already gone, nor start a reload.
    disconnect(page()->mainFrame(), nullptr, this, nullptr);
    disconnect(page()->networkAccessManager(), nullptr, this, nullptr);
    // The map holds QPointers: a window that was destroyed on its own reads as null here and is
    // skipped.
    for (const auto& w : qAsConst(m_attachWidgets))
        if (w)
            w->deleteLater();
    m_attachWidgets.clear();
    releaseContextMenu();
    {
        QMutexLocker lock(&m_agentMutex);
        for (ActWebviewHttpAgent* agent : qAsConst(m_httpAgents)) {
            // A reply still on its way must not reach this view any more.
            agent->setCallback(nullptr, nullptr);
            agent->deleteLater();
        }
        m_httpAgents.clear();
    }
    m_imgSaveDownloads.clear();
    m_imageUploads.clear();
    m_htmlUploads.clear();
    m_htmlDownloads.clear();
    // The print view is made without a parent, so nothing else deletes it when this view goes.
    if (m_printView)
        m_printView->deleteLater();
    m_printView = nullptr;
}

// Scripts waiting in m_jsFuncList and a load in progress do not count as work; a view with only
// those may be let go.
bool BaseWebView::hasWorkRunning() const {
    if (pendingJobs() > 0 || pendingHttpAgentCount() > 0 || m_printView || m_printPreview)
        return true;
    if (QMenu* menu = m_menu.menu(); menu && menu->isVisible())
        return true;
    // An entry whose window is already destroyed may still be in the map, so the map's size alone
    // would not do.
    for (const auto& w : m_attachWidgets)
        if (w)
            return true;
    return false;
}

int BaseWebView::pendingJobs() const {
    return m_imageUploads.size() + m_htmlUploads.size() + m_htmlDownloads.size() + m_imgSaveDownloads.size();
}

void BaseWebView::initApiNameMap() {
    const char* names[] = {"client_http_agent", "close_win",           "create_whisper_chat_window",
                           "click_hyperlinks",  "right_copyimage",     "view_source_image",
                           "show_right_menu",   "addAttachFile",       "openAttachWin",
                           "download_file",     "get_attachment",      "link_to",
                           "print_html",        "ready_to_print_html", "saveCacheData",
                           "getCacheData",      "token_is_overdue",    "mandatory_upgrade",
                           "create_task"};
    // A name's number is its place in the list, counted from 1: "client_http_agent" is 1 and
    // "create_task" is 19. The cases in notify() rely on this order, so new names go at the end; 0
    // is left to mean an unknown name.
    int n = 0;
    for (const char* name : names)
        m_apiNameMap.insert(QString::fromLatin1(name), ++n);
}

// ---- page calls and loading ----

void BaseWebView::loadUrl(const QString& url) { loadUrlPosting(url, QByteArray()); }

// Clearing m_loaded makes later page calls wait for the new page. The queue itself is kept, so
// calls still waiting from an earlier load run after this one.
void BaseWebView::loadUrlPosting(const QString& url, const QByteArray& form) {
    m_url = url;
    m_postForm = form;
    m_loaded = false;
    m_loadRetries = 0;
    loadCurrent();
}

void BaseWebView::loadCurrent() {
    QNetworkRequest request(QUrl(m_url, QUrl::TolerantMode));
    // An empty form means a plain load. Both the first try and each retry come through here, so a
    // retry repeats the same address and form.
    if (m_postForm.isEmpty()) {
        m_guard->loadAsked(request);
        return;
    }
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    m_guard->loadAsked(request, QNetworkAccessManager::PostOperation, m_postForm);
}

// A queued script leaves `result` untouched, so the callers return an invalid QVariant. A caller
// that needs the page's answer must check that the page is loaded first.
void BaseWebView::runScript(const QString& script, QVariant* result) {
    if (m_loaded)
        *result = page()->mainFrame()->evaluateJavaScript(script);
    else
        m_jsFuncList.append(script);
}

QVariant BaseWebView::evaluateJs(const QString& script) {
    qvLog(LogName::Info)->print(3, "[JS] func=%s", WebOrigin::redactText(script).toUtf8().constData());
    QVariant result;
    runScript(script, &result);
    return result;
}

QVariant BaseWebView::callJsFunction(const QString& function, const QString& argument) {
    // Only the function name is logged, not the argument, which may hold the user's content.
    qvLog(LogName::Info)->print(3, "[JS] func=%s", function.toUtf8().constData());
    QVariant result;
    runScript(PageScript::call(function, argument), &result);
    return result;
}

QVariant BaseWebView::callJsFunctionWithObject(const QString& function, const QJsonObject& object) {
    qvLog(LogName::Info)->print(3, "[JS] func=%s", function.toUtf8().constData());
    return callJsFunction(function, PageScript::compactJson(object));
}

QVariant BaseWebView::callJsFunctionWithJson(const QString& function, const QString& json) {
    qvLog(LogName::Info)->print(3, "[JS] func=%s", function.toUtf8().constData());
    QVariant result;
    runScript(PageScript::callWithJson(function, json), &result);
    return result;
}

// The page function gets the text "1" or "0", not a boolean.
void BaseWebView::setPageLoading(bool on) {
    callJsFunction(QStringLiteral("getLoading"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void BaseWebView::slotWebViewLoadFinished(bool ok) {
    HeapTrim::soon(m_memory);
    if (ok) {
        m_loaded = true;
        // The queue is copied and emptied before any script runs. A script can call back into
        // notify() and start a new load; calls queued by that must wait for the new page and must
        // not change the list being walked.
        const QStringList scripts = m_jsFuncList;
        m_jsFuncList.clear();
        // The calls waited for one of the service's pages; a document that is not ours (a page
        // opened on a page's request, a redirect) learns nothing of the client from them.
        const bool ours = WebOrigin::isTrusted(page()->mainFrame());
        if (ours)
            for (const QString& s : scripts)
                page()->mainFrame()->evaluateJavaScript(s);
        qvLog(LogName::Info)
            ->print(3, "[webview] loaded: succ %s m_jsFuncList.count=%d%s",
                    WebOrigin::redactUrl(m_url).toUtf8().constData(), int(m_jsFuncList.size()),
                    ours || scripts.isEmpty() ? "" : ", page calls dropped");
        return;
    }
    // A navigation the page was refused (and handed to the browser) fails the load; asking
    // again would only be refused again.
    if (m_guard->mainNavigationRefused()) {
        qvLog(LogName::Info)
            ->print(3, "[webview] loaded: refused %s", WebOrigin::redactUrl(m_url).toUtf8().constData());
        return;
    }
    // The counter is 0 at the first failure, and failures that find 0, 1, 2 or 3 load again. The
    // fifth finds 4 and gives up: m_loaded stays false and the queued calls remain until another
    // load succeeds.
    if (m_loadRetries <= 3) {
        ++m_loadRetries;
        loadCurrent();
        return;
    }
    qvLog(LogName::Info)
        ->print(3, "[webview] loaded: fail %s m_jsFuncList.count=%d",
                WebOrigin::redactUrl(m_url).toUtf8().constData(), int(m_jsFuncList.size()));
}

void BaseWebView::slotNetReqFinished(QNetworkReply* reply) {
    if (!reply || reply->error() == QNetworkReply::NoError)
        return;
    // The manager is shared by every view: each logs only the replies of its own page's frames.
    const auto* frame = qobject_cast<QWebFrame*>(reply->request().originatingObject());
    if (!frame || frame->page() != page())
        return;
    qvLog(LogName::Info)
        ->print(3, "[webview] error url=%s errCode=%d errMsg=%s",
                WebOrigin::redactUrl(reply->url().toString()).toUtf8().constData(), int(reply->error()),
                reply->errorString().toUtf8().constData());
}

// ---- page requests ----

QVariantMap BaseWebView::params(const QVariantMap& request) {
    // Parameters that are not an object give an empty map, so each value read from it is empty or
    // 0. "print_html" sends plain text and is therefore read from `request` directly.
    return request.value(QStringLiteral("params")).toMap();
}

// The result tells a subclass whether the request is dealt with. Only an unknown name gives false;
// a known one gives true even when the helper it needs is null and nothing was done.
bool BaseWebView::notify(QString str) {
    qvLog(LogName::Info)->print(3, "%s", WebOrigin::redactText(str).toUtf8().constData());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(str.toUtf8(), &error);
    // Text that is not JSON counts as dealt with, so a subclass does not try it again. Valid JSON
    // without a known "apiName", such as an array, falls through to number 0 and gives false.
    if (error.error != QJsonParseError::NoError)
        return true;
    const QVariantMap request = doc.object().toVariantMap();
    const int number = m_apiNameMap.value(request.value(QStringLiteral("apiName")).toString(), 0);
    if (number == 0)
        return false;
    // A modal dialog below may run the event loop; the view must outlive this call.
    QPointer<BaseWebView> guard(this);
    const QVariantMap p = params(request);
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    switch (number) {
    case 1: {
        auto* agent = new ActWebviewHttpAgent(nullptr);
        agent->setCallback(&BaseWebView::httpAgentCallback, this);
        {
            // The agent is listed before it starts, so that its completion finds it. The lock is
            // let go before startAsync(), because onHttpAgentFinished() takes the same mutex.
            QMutexLocker lock(&m_agentMutex);
            m_httpAgents.append(agent);
        }
        if (!agent->startAsync(PageRequests::agentRequest(p))) {
            // A refused request never completes: it must not wait in the list until the view goes.
            QMutexLocker lock(&m_agentMutex);
            // The agent is deleted only if it was still listed; otherwise its completion has
            // already taken it off and deleted it, and a second deletion must not follow.
            if (m_httpAgents.removeOne(agent)) {
                agent->setCallback(nullptr, nullptr);
                agent->deleteLater();
            }
        }
        break;
    }
    case 2:
        emit sigCloseWin();
        break;
    case 3:
        if (hub)
            hub->slotOpenChatWin(UserChatWidgetType(10001), toText(p.value(QStringLiteral("userid"))));
        break;
    case 4:
        clickHyperlink(toText(p.value(QStringLiteral("href"))));
        break;
    case 5:
        showImageMenu(toText(p.value(QStringLiteral("imagesrc"))));
        break;
    case 6:
        if (m_resources)
            m_resources->openResource(toText(p.value(QStringLiteral("url"))));
        break;
    case 7:
        showEditorMenu(toText(p.value(QStringLiteral("editor"))),
                       p.value(QStringLiteral("hasselected")).toInt(),
                       p.value(QStringLiteral("hashtml")).toInt());
        break;
    case 8:
        // Number 8 asks for local files before the upload window opens, while number 9 opens the
        // window with just the records the page sent.
        addAttachFile(p, true);
        break;
    case 9:
        addAttachFile(p, false);
        break;
    case 10: {
        QString url = toText(p.value(QStringLiteral("url")));
        // An address without "http" at its start is put straight after the API base, with no
        // separator added between them.
        if (!url.startsWith(QLatin1String("http")))
            url = getApiBaseUrl(0) + url;
        if (m_saves)
            m_saves->saveAttachmentAs(url, QUuid::createUuid().toString().mid(1, 36),
                                      QFileInfo(toText(p.value(QStringLiteral("name")))).fileName(), 0, 3);
        break;
    }
    case 11:
        getAttachment(p);
        break;
    case 12:
        if (!hub)
            break;
        // A "detail" view needs only the task id; any other view is passed on together with its
        // title and id.
        if (toText(p.value(QStringLiteral("view"))) == QLatin1String("detail"))
            emit hub->sigViewTaskById(toText(p.value(QStringLiteral("id"))));
        else
            emit hub->link_to(toText(p.value(QStringLiteral("title"))), toText(p.value(QStringLiteral("id"))),
                              toText(p.value(QStringLiteral("view"))));
        break;
    case 13:
        printHtml(toText(request.value(QStringLiteral("params"))));
        break;
    case 14:
        readyToPrint();
        break;
    case 15:
        PageRequests::saveCacheData(p.value(QStringLiteral("data")).toMap());
        break;
    case 16:
        getCacheData(p.value(QStringLiteral("data")).toStringList());
        break;
    case 17:
        if (hub)
            emit hub->sigTokenExpired();
        break;
    case 18:
        if (hub)
            emit hub->sigForceUpdate();
        break;
    case 19:
        if (m_windowOpener)
            m_windowOpener->showCreateNewTask(7);
        break;
    default:
        break;
    }
    return true;
}

// Static, because the agent takes a plain function and a pointer. Clearing both with
// setCallback(nullptr, nullptr) is what cuts an agent off from its view.
void BaseWebView::httpAgentCallback(ActWebviewHttpAgentRsp* rsp, void* view) {
    if (rsp && view)
        static_cast<BaseWebView*>(view)->onHttpAgentFinished(*rsp);
}

int BaseWebView::pendingHttpAgentCount() const {
    QMutexLocker lock(&m_agentMutex);
    return m_httpAgents.size();
}

void BaseWebView::onHttpAgentFinished(const ActWebviewHttpAgentRsp& rsp) {
    QJsonObject answer;
    answer.insert(QStringLiteral("action"), rsp.action);
    answer.insert(QStringLiteral("url"), rsp.url);
    answer.insert(QStringLiteral("page"), rsp.pageType);
    answer.insert(QStringLiteral("taskid"), rsp.taskId);
    answer.insert(QStringLiteral("replydata"), PageRequests::agentReply(rsp));
    // The page is answered before the mutex is taken. Its getResult may send another request at
    // once, and notify() would then lock m_agentMutex again on the same thread, which a
    // non-recursive QMutex cannot stand.
    callJsFunctionWithObject(QStringLiteral("getResult"), answer);

    QMutexLocker lock(&m_agentMutex);
    for (int i = 0; i < m_httpAgents.size(); ++i) {
        // Agents may finish in any order, so the one that answered is found by its id and not by
        // its place.
        if (m_httpAgents.at(i)->agentId() == rsp.agentId) {
            m_httpAgents.takeAt(i)->deleteLater();
            break;
        }
    }
}

void BaseWebView::clickHyperlink(const QString& href) {
    if (href.contains(apiHostName() + QStringLiteral("/qtask/api/file/down/"))) {
        if (m_saves)
            m_saves->saveAttachmentAs(href, QUuid::createUuid().toString().mid(1, 36),
                                      QFileInfo(QUrl(href, QUrl::TolerantMode).path()).fileName(), 0, 3);
        return;
    }
    UrlOpener::openWebLink(href);
}

bool BaseWebView::isOpenableAttachment(const QString& path) {
    // The canonical path has links and ".." resolved, and is empty when the file does not exist,
    // so a missing file is refused.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return false;
    for (const QString& folder : {taskFileDir(), fileRecvDir(), userTempDir()}) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The slash is part of the test, or "/u/Temp2/a" would pass for a file in "/u/Temp".
        if (!root.isEmpty() && real.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

void BaseWebView::getAttachment(const QVariantMap& p) {
    const QString action = toText(p.value(QStringLiteral("action")));
    const QString url = toText(p.value(QStringLiteral("url")));
    const QString fileId = toText(p.value(QStringLiteral("fileid")));
    // Only a base name: a page cannot steer the download or the open outside the user's folders.
    const QString name = QFileInfo(toText(p.value(QStringLiteral("filename")))).fileName();
    // Text that is not a number gives 0.
    const qint64 size = toText(p.value(QStringLiteral("filesize"))).toLongLong();
    if (action == QLatin1String("copyurl")) {
        putTextOnClipboard(url);
    } else if (action == QLatin1String("download")) {
        if (m_saves)
            m_saves->saveAttachmentAs(url, fileId, name, size, 1);
    } else if (action == QLatin1String("open")) {
        const QUrl asUrl(url, QUrl::TolerantMode);
        const QString local = asUrl.isLocalFile() ? asUrl.toLocalFile() : url;
        // A plain path such as "/u/Temp/a.pdf" has no scheme and counts as local, like a "file:"
        // address; both must pass the folder test. Only http and https addresses skip it.
        const bool remote = asUrl.scheme().startsWith(QLatin1String("http"), Qt::CaseInsensitive);
        if (!remote && !isOpenableAttachment(local)) {
            qvLog(LogName::Info)
                ->print(3, "[webview] attachment refused %s", WebOrigin::redactUrl(url).toUtf8().constData());
            return;
        }
        // The id may be empty, but one that is given must do as a folder name.
        if (!isSafeFolderName(fileId) && !fileId.isEmpty())
            return;
        if (m_attachments)
            m_attachments->openAttachment(url, fileId, name, size, 1);
    }
}

void BaseWebView::addAttachFile(const QVariantMap& p, bool askForFiles) {
    const QString key = toText(p.value(QStringLiteral("id")));
    const QList<AttachItemInfo> saved = PageRequests::attachList(p.value(QStringLiteral("files")));
    const bool imagesOnly = toText(p.value(QStringLiteral("type"))) == QLatin1String("image");
    // Read as text first, so the page may send 3 or "3". A missing or unreadable limit gives 0,
    // and the tests below take anything under 1 as no limit.
    const int limit = p.value(QStringLiteral("number")).toString().toInt();
    if (!askForFiles) {
        openAttachUploadWidget(key, saved, QStringList(), imagesOnly, limit);
        return;
    }
    const QString countText = QStringLiteral("附件个数限制：%1个").arg(limit);
    // With no place left, the user is told before the file dialog opens instead of after choosing
    // files.
    if (limit >= 1 && saved.size() >= limit) {
        execCloseBox(this, QStringLiteral("提示"), countText, 1);
        return;
    }
    // The file dialog runs its own event loop, in which this view can be destroyed; no member may
    // be touched after it until the guard is checked.
    QPointer<BaseWebView> guard(this);
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("打开文件"), getOpenFilePath(),
        imagesOnly ? QStringLiteral("图片 (*.jpg;*.jpeg;*.png;)") : QStringLiteral("All Files (*.*)"));
    if (!guard || files.isEmpty())
        return;
    setOpenFilePath(files.first());
    // Saved and newly chosen files count together. With a limit of 3 and 2 saved, choosing 1 file
    // goes on, but choosing 2 makes 4 and the whole choice is dropped.
    if (limit >= 1 && limit < saved.size() + files.size()) {
        execCloseBox(this, QStringLiteral("提示"), countText, 1);
        return;
    }
    openAttachUploadWidget(key, saved, files, imagesOnly, limit);
}

// The order follows the members of WebViewDeps. The first is left null because a view answers its
// page through its own bridge.
WebViewDeps BaseWebView::needs() const {
    return {nullptr, m_attachments, m_saves, m_windowOpener, m_resources, m_pictures, m_memory};
}

void BaseWebView::printHtml(const QString& address) {
    const QString root = getApiBaseUrl(0);
    // The first character of a relative address is dropped as its leading slash: "/a/b" becomes
    // the base followed by "a/b".
    const QString url = address.startsWith(root) ? address : root + address.mid(1);
    // A print view that still exists is used again, so a second request replaces the page it was
    // loading. The view is not shown here; its own page asks for the preview with
    // "ready_to_print_html", which reaches readyToPrint() on that view.
    if (!m_printView) {
        m_printView = new BaseWebView(needs(), nullptr);
        m_printView->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_printView, &QObject::destroyed, this, &BaseWebView::slotPrintWebviewDestroyed);
    }
    m_printView->loadUrl(url);
}

void BaseWebView::readyToPrint() {
    auto* dialog = new QPrintPreviewDialog(processPrinter(), nullptr);
    dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint);
    dialog->resize(800, 600);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the dialog deletes it, and its end closes this view. A print view has
    // WA_DeleteOnClose as well, so it then deletes itself and the view that made it sees
    // m_printView become null.
    connect(dialog, &QObject::destroyed, this, &QWidget::close);
    connect(dialog, &QPrintPreviewDialog::paintRequested, this, &BaseWebView::slotPrintPreview);
    m_printPreview = dialog;
    // show() does not block, so m_printPreview is what tells hasWorkRunning() that the preview
    // still needs this view's page.
    dialog->show();
}

void BaseWebView::slotPrintWebviewDestroyed() { m_printView = nullptr; }

void BaseWebView::slotPrintPreview(QPrinter* printer) {
    QTextDocument doc;
    // The preview can ask for painting many times, and each time the page is read again as it
    // stands, with the changes its scripts have made. QTextDocument lays it out with its own
    // subset of HTML and CSS, so print may differ from the screen.
    doc.setHtml(page()->mainFrame()->toHtml());
    doc.print(printer);
}

void BaseWebView::getCacheData(const QStringList& keys) {
    // An empty key list gets no answer at all: the page's getCacheDataResult is not called.
    if (!keys.isEmpty())
        callJsFunctionWithObject(QStringLiteral("getCacheDataResult"), PageRequests::readCacheData(keys));
}

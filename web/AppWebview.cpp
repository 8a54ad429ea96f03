#include "web/AppWebview.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTimer>

#include "api/ApiUrls.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UrlOpener.h"
#include "app/UserPaths.h"
#include "contacts/GroupManager.h"
#include "im/sync/pushMsgManager.h"
#include "transfer/ActFileDownload.h"
#include "transfer/ActWebviewUploadAgent.h"
#include "transfer/DocUploadWindow.h"
#include "ui/frame/MessageBoxes.h"
#include "web/AttachmentSaves.h"
#include "web/TemplateDLProgress.h"
#include "web/WebAppModule.h"
#include "web/WebLoading.h"
#include "web/WebWindowOpener.h"

namespace {
// How long a download that has shown progress may run before the user is told it failed.
int g_templateTimeoutMs = 10000;

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
} // namespace

void AppWebview::setTemplateTimeout(int ms) { g_templateTimeoutMs = ms; }

AppWebview::AppWebview(int appType, const WebViewDeps& deps, QWidget* parent)
    : BaseWebView(deps, parent), m_appType(appType) {
    const char* names[] = {"open_webview_win",
                           "refresh_preview",
                           "download_template",
                           "excelSuccess",
                           "uploadBatchFile",
                           "view_doc_center_log",
                           "get_document_center_attachment",
                           "batch_download_files",
                           "upload_files",
                           "create_new_kpi",
                           "config_card_punch",
                           "create_new_post",
                           "start_discussions"};
    int n = 0;
    for (const char* name : names)
        m_appApiNameMap.insert(QString::fromLatin1(name), ++n);
    m_templateTimer.setSingleShot(true);
    connect(&m_templateTimer, &QTimer::timeout, this, &AppWebview::slotDownloadTemplateTimeOut);
    m_loadingWidget = new WebLoading(this);
    m_loadingWidget->raise();
    m_loadingWidget->hide();
    connect(this, &QWebView::loadStarted, this, &AppWebview::slotWebViewLoadStart);
    connect(this, &QWebView::loadFinished, this, &AppWebview::slotWebViewLoadFin);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &AppWebview::slotUserInfoUpdate);
    if (pushMsgManager* push = pushMsgManager::instance())
        connect(push, &pushMsgManager::sigRefreshPostList, this, &AppWebview::slotRefreshPost);
}

AppWebview::~AppWebview() {
    // Completions of running uploads and downloads must not reach the destroyed view.
    for (ActWebviewUploadAgent* agent : qAsConst(m_uploadAgents)) {
        agent->cancel();
        agent->deleteLater();
    }
    m_uploadAgents.clear();
    if (m_templateDownload) {
        disconnect(m_templateDownload, nullptr, this, nullptr);
        m_templateDownload->cancel();
        m_templateDownload->deleteLater();
        m_templateDownload = nullptr;
    }
    dropProgress();
}

bool AppWebview::hasWorkRunning() const {
    return isDownloading() || runningUploads() > 0 || m_docUploadManager || BaseWebView::hasWorkRunning();
}

QStringList AppWebview::allApiNames() const { return m_appApiNameMap.keys() + apiNames(); }

void AppWebview::loadUrl(const QString& url) { loadUrlPosting(url, QByteArray()); }

void AppWebview::loadUrlPosting(const QString& url, const QByteArray& form) {
    BaseWebView::loadUrlPosting(url, form);
    QJsonObject names;
    names.insert(QStringLiteral("allApiName"), QJsonArray::fromStringList(allApiNames()));
    callJsFunctionWithObject(QStringLiteral("getClientData"), names);
}

void AppWebview::resizeEvent(QResizeEvent* event) {
    if (m_loadingWidget)
        m_loadingWidget->resize(event->size());
    BaseWebView::resizeEvent(event);
}

void AppWebview::slotWebViewLoadStart() {
    if (!m_loadingWidget)
        return;
    m_loadingWidget->resize(size());
    m_loadingWidget->start();
    m_loadingWidget->show();
    m_loadingWidget->raise();
}

void AppWebview::slotWebViewLoadFin() {
    if (!m_loadingWidget)
        return;
    m_loadingWidget->stop();
    m_loadingWidget->hide();
}

void AppWebview::slotRefreshPost() { callJsFunction(QStringLiteral("refreshLoad"), QString()); }

void AppWebview::slotUserInfoUpdate(QString uid) {
    // The id stays one script string whatever it holds.
    QString quoted = uid;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("\\'"));
    if (evaluateJs(QStringLiteral("isMembers('%1');").arg(quoted)).toBool())
        slotRefreshPost();
}

bool AppWebview::notify(QString str) {
    if (BaseWebView::notify(str))
        return true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(str.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return true;
    const QVariantMap request = doc.object().toVariantMap();
    const int number = m_appApiNameMap.value(request.value(QStringLiteral("apiName")).toString(), 0);
    if (number == 0)
        return false;
    const QVariantMap p = request.value(QStringLiteral("params")).toMap();
    auto text = [&p](const char* key) { return p.value(QString::fromLatin1(key)).toString(); };
    WebAppModule* module = WebAppModule::instance();
    switch (number) {
    case 1:
        if (module)
            module->openAppWindow(m_appType, text("url"), text("title"), text("isUnique").toInt() == 1,
                                  text("winState"));
        break;
    case 2:
        if (module)
            emit module->sigRefreshPreviewWithFunction(EWebAppType(m_appType), text("function"));
        break;
    case 3:
        downloadTemplate(text("href"),
                         documentsFolder() + QLatin1Char('/') + QFileInfo(text("href")).fileName());
        break;
    case 4:
        downloadTemplate(getApiBaseUrl(0) + text("href"),
                         getSaveAsPath() + QString::number(QDateTime::currentMSecsSinceEpoch()) +
                             QStringLiteral(".xls"));
        break;
    case 5:
        uploadBatchFile(p);
        break;
    case 6:
        module->openAppWindow(
            m_appType,
            WebAppModule::pageAddress(QStringLiteral("html/quorvaneQT/document_center/logs.html"),
                                      {{QStringLiteral("user_id"), getUserId()}}),
            QStringLiteral("文档中心操作日志"), true, text("winState"));
        break;
    case 7:
        if (AttachmentSaves* to = saves()) {
            bool ok = false;
            const qlonglong size = text("filesize").toLongLong(&ok, 10);
            to->saveAttachmentAs(text("url"), text("fileid"), text("filename"), ok && size > 0 ? size : 0,
                                 FILE_DOWN_FROM_APP_PAGE);
        }
        break;
    case 8:
        batchDownloadFiles(p.value(QStringLiteral("files")).toList());
        break;
    case 9:
        uploadFiles(text("url"));
        break;
    case 10:
        module->openAppWindow(m_appType,
                              WebAppModule::pageAddress(QStringLiteral("html/quorvaneQT/kpi/kpi_ui.html"),
                                                        {{QStringLiteral("kpitype"), text("kpitype")},
                                                         {QStringLiteral("userID"), getUserId()}}),
                              QStringLiteral("新建考核表"), true, text("winState"));
        break;
    case 11:
        configCardPunch();
        break;
    case 12: {
        const QString type = text("type");
        const QStringList kinds{QStringLiteral("DEF"), QStringLiteral("NOTICE"), QStringLiteral("VOTE"),
                                QStringLiteral("ACTIVITY")};
        const int kind = kinds.indexOf(type);
        if (kind >= 0) {
            if (WebWindowOpener* to = windowOpener())
                to->showCreateColleagueCircle(kind);
        } else if (WebWindowOpener* to = windowOpener()) {
            to->showCreatePost(0);
        }
        break;
    }
    case 13:
        startDiscussions(text("name"), p.value(QStringLiteral("members")).toStringList());
        break;
    default:
        break;
    }
    return true;
}

void AppWebview::downloadTemplate(const QString& url, const QString& proposedPath) {
    // One download at a time: a second request while one runs is refused, so the end of the
    // first can never cut off the second.
    if (m_templateDownload)
        return;
    QPointer<AppWebview> guard(this);
    const QString path =
        QFileDialog::getSaveFileName(nullptr, tr("保存为"), proposedPath, tr("所有文件 (*.*)"));
    if (!guard || path.isEmpty() || m_templateDownload)
        return;
    setPageLoading(true);
    ActFileDownloadReq req;
    req.url = url;
    req.savePath = path;
    req.overwrite = true;
    req.renameIfExists = false;
    m_templateDownload = new ActFileDownload(req);
    connect(m_templateDownload, &ActFileDownload::sigFiledownloadFinish, this,
            &AppWebview::DownloadTemplateFinishCb);
    connect(m_templateDownload, &ActFileDownload::sigFiledownloadPrg, this,
            &AppWebview::fileDownloadUpdatePrgCb);
    m_templateDownload->start();
    // The view's own timer, stopped when the download ends: a free one-shot of an earlier
    // download would fire into a later one.
    m_templateTimer.start(g_templateTimeoutMs);
}

void AppWebview::fileDownloadUpdatePrgCb(qlonglong readed, qlonglong total) {
    if (readed > total || total <= 0)
        return;
    const int percent = int(readed * 100 / total);
    if (!m_templateProgress) {
        QWidget* host = parentWidget();
        m_templateProgress = new TemplateDLProgress(host);
        if (host)
            m_templateProgress->move(host->width() / 2 - m_templateProgress->width() / 2,
                                     host->height() / 2 - m_templateProgress->height() / 2);
        m_templateProgress->show();
    }
    m_templateProgress->setProgress(percent);
    if (readed == total)
        dropProgress();
}

void AppWebview::dropProgress() {
    if (m_templateProgress)
        m_templateProgress->deleteLater();
    m_templateProgress = nullptr;
}

void AppWebview::DownloadTemplateFinishCb(ActFileDownloadRsp rsp) {
    m_templateTimer.stop();
    dropProgress();
    QPointer<AppWebview> guard(this);
    if (rsp.isSucceed)
        UrlOpener::openUrl(QUrl::fromLocalFile(rsp.savePath));
    else
        execCloseBox(this, QStringLiteral("提示"), rsp.msg, 1);
    if (!guard)
        return;
    setPageLoading(false);
    if (m_templateDownload)
        m_templateDownload->deleteLater();
    m_templateDownload = nullptr;
}

void AppWebview::slotDownloadTemplateTimeOut() {
    if (!m_templateProgress)
        return;
    QPointer<AppWebview> guard(this);
    execOkBoxForObject(this, QStringLiteral("提示"), QStringLiteral("下载失败"), 1);
    if (guard)
        dropProgress();
}

void AppWebview::uploadBatchFile(const QVariantMap& p) {
    QPointer<AppWebview> guard(this);
    const QString file = QFileDialog::getOpenFileName(nullptr, QStringLiteral("选择文件"), documentsFolder(),
                                                      tr("Excel Files (*.xlsx *.xls)"));
    if (!guard || file.isEmpty())
        return;
    auto* agent = new ActWebviewUploadAgent;
    m_uploadAgents.append(agent);
    ActWebviewUploadAgentReq req;
    req.url = p.value(QStringLiteral("url")).toString();
    req.filePath = file;
    req.param = p.value(QStringLiteral("param")).toString().toUtf8();
    req.taskid = p.value(QStringLiteral("taskid")).toString();
    req.page = p.value(QStringLiteral("page")).toString();
    req.action = p.value(QStringLiteral("action")).toString();
    req.pid = p.value(QStringLiteral("pid")).toString();
    req.httpHeader = p.value(QStringLiteral("httpHeader")).toMap();
    agent->startUpload(req, nullptr, &AppWebview::uploadAgentFinishedCallback, this);
}

void AppWebview::uploadAgentFinishedCallback(const ActWebviewUploadAgentRsp& rsp, void* view) {
    if (view)
        static_cast<AppWebview*>(view)->onUploadAgentFinished(rsp);
}

void AppWebview::onUploadAgentFinished(const ActWebviewUploadAgentRsp& rsp) {
    for (int i = 0; i < m_uploadAgents.size(); ++i) {
        if (m_uploadAgents.at(i)->agentId() == rsp.agentId) {
            m_uploadAgents.takeAt(i)->deleteLater();
            return;
        }
    }
}

void AppWebview::uploadFiles(const QString& url) {
    const QString start = getOpenFilePath().isEmpty() ? documentsFolder() : getOpenFilePath();
    QPointer<AppWebview> guard(this);
    const QStringList files = QFileDialog::getOpenFileNames(nullptr, QStringLiteral("选择一个或多个文件"),
                                                            start, tr("All Files (*.*)"));
    if (!guard || files.isEmpty())
        return;
    setOpenFilePath(files.first());
    if (m_docUploadManager) {
        if (m_docUploadManager->isMinimized())
            m_docUploadManager->showNormal();
        else
            m_docUploadManager->show();
    } else {
        DocUploadWindow* win = DocUploadWindow::make();
        if (!win)
            return;
        m_docUploadManager = win;
        connect(win, &DocUploadWindow::closeWidget, this, &AppWebview::closeDocFileUploadmanager);
        connect(win, &DocUploadWindow::allUploadFinished, this, &AppWebview::slotAllUploadFinished);
        win->show();
    }
    m_docUploadManager->addFiles(files, url);
    m_docUploadManager->raise();
    m_docUploadManager->activateWindow();
}

void AppWebview::closeDocFileUploadmanager() {
    if (m_docUploadManager)
        m_docUploadManager->deleteLater();
    m_docUploadManager = nullptr;
}

void AppWebview::slotAllUploadFinished() { callJsFunction(QStringLiteral("refreshPage"), QString()); }

void AppWebview::batchDownloadFiles(const QVariantList& files) {
    QList<AttachSaveItem> items;
    for (const QVariant& v : files) {
        const QVariantMap m = v.toMap();
        AttachSaveItem item;
        item.fileId = m.value(QStringLiteral("fileid")).toString();
        item.fileName = m.value(QStringLiteral("filename")).toString();
        item.fileSize = qulonglong(qMax<qlonglong>(0, m.value(QStringLiteral("filesize")).toLongLong()));
        item.url = m.value(QStringLiteral("url")).toString();
        items.append(item);
    }
    if (items.isEmpty())
        return;
    if (AttachmentSaves* to = saves())
        to->saveAttachmentsTo(items, FILE_DOWN_FROM_APP_PAGE);
}

void AppWebview::startDiscussions(const QString& name, const QStringList& members) {
    const QString me = getUserId();
    QMap<QString, int> roles;
    roles.insert(me, 0);
    for (const QString& id : members)
        roles.insert(id, id == me ? 0 : 2);
    GroupDetailInfo group;
    group.name = name;
    QList<GroupMemberInfo> list;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        GroupMemberInfo member;
        member.userId = it.key();
        member.role = it.value();
        list.append(member);
    }
    // The new group's editor, pre-filled; the controller goes once the operation ends.
    auto* op = new GroupManager(group, list, GroupManager::ModeCreate, false, nullptr);
    connect(op, &GroupManager::sig_groupOperateFinished, op, &QObject::deleteLater);
    QMetaObject::invokeMethod(
        op, [op] { op->start(); }, Qt::QueuedConnection);
}

void AppWebview::configCardPunch() {
    // The attendance program is named by the installation settings; only an absolute path to an
    // executable file is started, with the account id as its one argument.
    const QString program = InstallSettings::text(QStringLiteral("attendance/program"), QString());
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isAbsolute() || !info.isFile()) {
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("阔文考勤程序 未找到！"), 1);
        return;
    }
    if (!info.isExecutable() || !QProcess::startDetached(info.absoluteFilePath(), {getAccountId()}))
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("阔文考勤程序 启动失败！"), 1);
}

#include "web/AppWebview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include "api/ApiUrls.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "ui/frame/MessageBoxes.h"
#include "web/WebAppModule.h"
#include "web/WebHooks.h"

AppWebview::AppWebview(int appType, QWidget* parent)
    : BaseWebView(parent)
    , m_appType(appType)
{
    const char* names[] = {"open_webview_win", "refresh_preview", "download_template", "excelSuccess",
                           "uploadBatchFile", "view_doc_center_log", "get_document_center_attachment",
                           "batch_download_files", "upload_files", "create_new_kpi", "config_card_punch",
                           "create_new_post", "start_discussions"};
    int n = 0;
    for (const char* name : names)
        m_appApiNameMap.insert(QString::fromLatin1(name), ++n);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &AppWebview::slotUserInfoUpdate);
}

QStringList AppWebview::allApiNames() const { return m_appApiNameMap.keys() + apiNames(); }

void AppWebview::loadUrl(const QString& url)
{
    BaseWebView::loadUrl(url);
    QJsonObject names;
    names.insert(QStringLiteral("allApiName"), QJsonArray::fromStringList(allApiNames()));
    callJsFunctionWithObject(QStringLiteral("getClientData"), names);
}

void AppWebview::slotRefreshPost() { callJsFunction(QStringLiteral("refreshPage"), QString()); }

void AppWebview::slotUserInfoUpdate(QString id)
{
    if (id == getUserId())
        callJsFunction(QStringLiteral("refreshLoad"), QString());
}

bool AppWebview::notify(QString str)
{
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
        module->openAppWindow(m_appType, text("url"), text("title"), text("isUnique").toInt() == 1, text("winState"));
        break;
    case 2:
        emit module->sigRefreshPreviewWithFunction(EWebAppType(m_appType), text("function"));
        break;
    case 3:
        downloadTemplate(text("href"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/')
                                           + QFileInfo(text("href")).fileName());
        break;
    case 4:
        downloadTemplate(getApiBaseUrl(0) + text("href"),
                         getSaveAsPath() + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".xls"));
        break;
    case 6:
        module->openAppWindow(m_appType, WebAppModule::pageAddress(QStringLiteral("html/quorvaneQT/document_center/logs.html"),
                                                                   {{QStringLiteral("user_id"), getUserId()}}),
                              QStringLiteral("文档中心操作日志"), true, text("winState"));
        break;
    case 10:
        module->openAppWindow(m_appType, WebAppModule::pageAddress(QStringLiteral("html/quorvaneQT/kpi/kpi_ui.html"),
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
            if (WebHooks::instance().showCreateColleagueCircle)
                WebHooks::instance().showCreateColleagueCircle(kind);
        } else if (WebHooks::instance().showCreatePost) {
            WebHooks::instance().showCreatePost(0);
        }
        break;
    }
    case 13:
        startDiscussions(text("name"), p.value(QStringLiteral("members")).toStringList());
        break;
    default:
        // Spreadsheet and document-centre uploads and downloads: their windows are not built yet.
        break;
    }
    return true;
}

void AppWebview::downloadTemplate(const QString& url, const QString& proposedPath)
{
    if (m_downloading || !WebHooks::instance().downloadFile)
        return;
    QPointer<AppWebview> guard(this);
    const QString path = QFileDialog::getSaveFileName(nullptr, tr("保存为"), proposedPath, tr("所有文件 (*.*)"));
    if (!guard || path.isEmpty())
        return;
    setPageLoading(true);
    m_downloading = true;
    WebHooks::instance().downloadFile(url, path, [guard](bool ok, const QString& msg) {
        if (!guard)
            return;
        guard->m_downloading = false;
        guard->setPageLoading(false);
        execCloseBox(guard, QStringLiteral("提示"), ok ? QStringLiteral("下载成功！") : msg, 1);
    });
}

void AppWebview::startDiscussions(const QString& name, const QStringList& members)
{
    const QString me = getUserId();
    QMap<QString, int> roles;
    roles.insert(me, 0);
    for (const QString& id : members)
        roles.insert(id, id == me ? 0 : 2);
    QList<QPair<QString, int>> list;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        list.append(qMakePair(it.key(), it.value()));
    if (WebHooks::instance().startDiscussionGroup)
        WebHooks::instance().startDiscussionGroup(name, list);
}

void AppWebview::configCardPunch()
{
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

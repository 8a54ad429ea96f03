#pragma once
// The view of the service's web applications: a BaseWebView whose pages learn, after every
// load, every request name the client understands, and which handles requests of its own when
// the base does not know a name: windows, editors and groups, template and spreadsheet
// downloads with a progress widget, spreadsheet uploads and the document centre's files. A
// white loading overlay covers the page while it loads.

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "transfer/TransferRecords.h"
#include "web/BaseWebView.h"

class ActFileDownload;
class ActWebviewUploadAgent;
#include "transfer/DocUploadWindow.h"
class TemplateDLProgress;
class WebLoading;

class AppWebview : public BaseWebView {
    Q_OBJECT
public:
    AppWebview(int appType, const WebViewDeps& deps, QWidget* parent = nullptr);
    ~AppWebview() override;

    void loadUrl(const QString& url);
    void loadUrlPosting(const QString& url, const QByteArray& form);
    int appType() const { return m_appType; }
    // This view's names (sorted), then the base's (sorted).
    QStringList allApiNames() const;

    WebLoading* loadingWidget() const { return m_loadingWidget; }
    TemplateDLProgress* templateProgress() const { return m_templateProgress; }
    bool isDownloading() const { return m_templateDownload != nullptr; }
    int runningUploads() const { return m_uploadAgents.size(); }
    DocUploadWindow* docUploadWindow() const { return m_docUploadManager; }
    bool hasWorkRunning() const override;

    // Tests shorten the wait before a stalled download is reported.
    static void setTemplateTimeout(int ms);
    static void uploadAgentFinishedCallback(const ActWebviewUploadAgentRsp& rsp, void* view);

public slots:
    bool notify(QString str) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slotDownloadTemplateTimeOut();
    void closeDocFileUploadmanager();
    void slotAllUploadFinished();
    void slotRefreshPost();
    void slotUserInfoUpdate(QString uid);
    void DownloadTemplateFinishCb(ActFileDownloadRsp rsp);
    void fileDownloadUpdatePrgCb(qlonglong readed, qlonglong total);
    void slotWebViewLoadStart();
    void slotWebViewLoadFin();

private:
    void downloadTemplate(const QString& url, const QString& proposedPath);
    void uploadBatchFile(const QVariantMap& p);
    void uploadFiles(const QString& url);
    void batchDownloadFiles(const QVariantList& files);
    void onUploadAgentFinished(const ActWebviewUploadAgentRsp& rsp);
    void dropProgress();
    void startDiscussions(const QString& name, const QStringList& members);
    void configCardPunch();

    QMap<QString, int> m_appApiNameMap;
    int m_appType;
    ActFileDownload* m_templateDownload = nullptr;
    QTimer m_templateTimer;
    TemplateDLProgress* m_templateProgress = nullptr;
    QList<ActWebviewUploadAgent*> m_uploadAgents;
    QPointer<DocUploadWindow> m_docUploadManager;
    WebLoading* m_loadingWidget = nullptr;
};

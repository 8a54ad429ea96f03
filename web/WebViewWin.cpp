#include "web/WebViewWin.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/UserPaths.h"
#include "transfer/ActFileDownload.h"
#include "ui/frame/MessageBoxes.h"
#include "web/PageRequestDispatcher.h"
#include "web/WorkWebView.h"

WebViewWin::WebViewWin(const WebViewDeps& deps, QWidget* parent)
    : ComWidget(parent), m_layout(new QVBoxLayout), m_view(new WorkWebView(deps, nullptr)) {
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->addWidget(m_view);
    centralWidget()->setStyleSheet(QStringLiteral("QWidget{background:#F8F8F8;}"));
    centralWidget()->setLayout(m_layout);
    PageRequestDispatcher* js = m_view->htmlJs();
    connect(js, &PageRequestDispatcher::sigLogin, this, &WebViewWin::sigLogin);
    connect(js, &PageRequestDispatcher::sigCloseWin, this, &QWidget::close);
    connect(js, &PageRequestDispatcher::sigDownloadTemplete, this, &WebViewWin::slotDownloadTemplete);
    connect(js, &PageRequestDispatcher::sigDownloadAccountList, this, &WebViewWin::slotDownloadAccountList);
}

WebViewWin::~WebViewWin() {
    if (m_cancelDownload) {
        const auto cancel = m_cancelDownload;
        m_cancelDownload = nullptr;
        cancel();
    }
}

void WebViewWin::loadUrl(const QString& url) { m_view->loadUrl(url); }

void WebViewWin::showWaiting(bool on) {
    m_view->callJsFunction(QStringLiteral("showWatting"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void WebViewWin::slotDownloadTemplete(QString templeteUrl) { startDownload(templeteUrl, true); }

void WebViewWin::slotDownloadAccountList(QString accListUrl) { startDownload(accListUrl, false); }

void WebViewWin::startDownload(const QString& url, bool templateFile) {
    // One download at a time: a second request while one runs is refused.
    if (m_cancelDownload)
        return;
    const QString name = QFileInfo(QUrl(url, QUrl::TolerantMode).path()).fileName();
    QPointer<WebViewWin> guard(this);
    const QString path =
        QFileDialog::getSaveFileName(nullptr, tr("保存为"), getSaveAsPath() + name, tr("所有文件 (*.*)"));
    if (!guard || path.isEmpty())
        return;
    setSaveAsPath(path);
    showWaiting(true);
    // The chosen file is replaced only once the new one is complete.
    ActFileDownloadReq req;
    req.url = url;
    req.savePath = path;
    req.overwrite = true;
    m_cancelDownload =
        ActFileDownload::startOnce(req, this, 0, [guard, templateFile](const ActFileDownloadRsp& rsp) {
            if (guard)
                guard->downloadFinished(templateFile, rsp.isSucceed, rsp.isSucceed ? QString() : rsp.msg);
        });
}

void WebViewWin::downloadFinished(bool templateFile, bool ok, const QString& msg) {
    m_cancelDownload = nullptr;
    QPointer<WebViewWin> guard(this);
    if (ok && templateFile)
        execOkBoxForObject(this, QStringLiteral("提示"), QStringLiteral("下载成功！"), 1);
    else
        execCloseBox(this, QStringLiteral("提示"), ok ? QStringLiteral("下载成功！") : msg, 1);
    if (guard)
        showWaiting(false);
}

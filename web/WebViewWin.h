#pragma once
// A framed window around a work web view, for pages of the service outside the main window
// (password retrieval, links of the service). The page can ask it to log in, to close, and to
// download an import template or a member account list into a file the user chooses.

#include <functional>

#include <QString>

#include "ui/frame/ComWinWidget.h"

class QVBoxLayout;
#include "web/WorkWebView.h"

class WebViewWin : public ComWidget {
    Q_OBJECT
public:
    explicit WebViewWin(const WebViewDeps& deps, QWidget* parent = nullptr);
    ~WebViewWin() override;

    void loadUrl(const QString& url);
    void showWaiting(bool on);
    WorkWebView* view() const { return m_view; }
    bool isDownloading() const { return bool(m_cancelDownload); }

signals:
    void sigLogin(QString url);

public slots:
    void slotDownloadTemplete(QString templeteUrl);
    void slotDownloadAccountList(QString accListUrl);

private:
    void startDownload(const QString& url, bool templateFile);
    void downloadFinished(bool templateFile, bool ok, const QString& msg);

    QVBoxLayout* m_layout;
    WorkWebView* m_view;
    // Cancels the running download; empty while none runs.
    std::function<void()> m_cancelDownload;
};

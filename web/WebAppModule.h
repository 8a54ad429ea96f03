#pragma once
// Opens the windows of the web applications (one per page address where asked), applies a
// requested window state, and carries a page's request to refresh the work-area page of its
// application. The workplace's; instance() is the first one made and still alive, or null.
// Main thread.

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include "web/EWebAppType.h"

class AppComWin;
#include "web/AppDetailTabWin.h"
#include "web/WebViewDeps.h"
class QWidget;

class WebAppModule : public QObject {
    Q_OBJECT
public:
    // `deps` outlive the module; its windows' views are given them.
    explicit WebAppModule(const WebViewDeps& deps, QObject* parent = nullptr);
    ~WebAppModule() override;
    static WebAppModule* instance();

    // The first API host's base, "qtask/", the page, the common query and the pairs, every
    // value percent-encoded.
    static QString pageAddress(const QString& page, const QList<QPair<QString, QString>>& pairs);
    // The work-area page of an application; empty outside 0 to 8.
    static QString workPageAddress(int appType);
    // What the management page is posted: the login password signs it in. It never goes into an
    // address, where server and proxy logs, the history and plain "http" would keep it; empty
    // when the page's address is not on the configured API host.
    static QByteArray adminPageForm(const QString& address);
    static QString windowKey(const QString& address);

    AppComWin* openAppWindow(int appType, const QString& address, const QString& title, bool unique,
                             const QString& winState);
    void openDashboard();
    // The assessment templates' editor and a project's detail, each in its unique window.
    AppComWin* openKpiTemplateEditor();
    AppComWin* openProjectDetail(const QString& projectId, const QString& title);
    static void applyWinState(QWidget* window, const QString& winState);
    AppComWin* uniqueWindow(const QString& key) const;
    // The detail-tab window of the application (one per type, shown maximised) with the detail.
    AppDetailTabWin* openAppDetailTab(int appType, const QString& title, const QString& detailKey);
    AppDetailTabWin* detailTabWindow(int appType) const { return m_detailTabWins.value(appType); }

signals:
    void sigRefreshPreviewWithFunction(EWebAppType appType, QString funName);

private slots:
    void slotComWinClosed();
    void slotTabWinClosed();

private:
    WebViewDeps m_webViews;
    QMap<QString, QPointer<AppComWin>> m_appWindows;
    QMap<int, QPointer<AppDetailTabWin>> m_detailTabWins;
};

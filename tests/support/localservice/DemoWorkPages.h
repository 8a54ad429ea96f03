#pragma once
// The work-area pages of the web applications under "qtask/", as the client's module builds
// their addresses: work summaries and a summary's detail, assessments with the new-table and
// template editors, personnel and attendance, financial approvals, projects and a project's
// detail, customers and the dashboard. Small pages of the demo company that ask the client only through the
// page bridge of the application views (link_to, open_webview_win, create_new_kpi,
// refresh_preview); the document centre and the post bar are served elsewhere.

#include <QByteArray>
#include <QObject>

class LocalDemoService;

class DemoWorkPages : public QObject {
    Q_OBJECT
public:
    explicit DemoWorkPages(LocalDemoService* service);

    static QByteArray reportListPage();
    static QByteArray reportDetailPage();
    static QByteArray kpiListPage();
    static QByteArray kpiEditorPage(const char* title);
    static QByteArray hrPage();
    static QByteArray financePage();
    static QByteArray projectListPage();
    static QByteArray crmPage();
    static QByteArray dashboardPage();
};

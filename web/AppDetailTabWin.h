#pragma once
// One window per web application holding its detail pages (a post, a report, a KPI sheet...) as
// tabs. A detail opens once: asking again selects its tab. A page's close request closes its own
// tab, and the window closes with its last tab.

#include <QList>

#include "ui/frame/ComWinWidget.h"
#include "web/WebViewDeps.h"

class AppDetailWebview;
class QTabWidget;
class QVBoxLayout;

class AppDetailTabWin : public ComWidget {
    Q_OBJECT
public:
    // `deps` outlive the window; every detail page is given them.
    AppDetailTabWin(int appType, const WebViewDeps& deps, QWidget* parent = nullptr);
    ~AppDetailTabWin() override;

    int appType() const { return m_appType; }
    void addDetail(const QString& key, const QString& title);
    // The detail page's address; empty for applications without detail pages.
    static QString detailAddress(int appType, const QString& key);

    QTabWidget* tabs() const { return m_tabs; }
    QList<AppDetailWebview*> pages() const { return m_pages; }

public slots:
    void slotCloseTab(int index);
    void slotTabCurrentChanged(int index);
    void slotCloseTabWinByDelete();

private:
    int m_appType;
    WebViewDeps m_webViews;
    QVBoxLayout* m_layout = nullptr;
    QTabWidget* m_tabs = nullptr;
    QList<AppDetailWebview*> m_pages;
};

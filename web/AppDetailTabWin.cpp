#include "web/AppDetailTabWin.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "web/AppDetailWebview.h"
#include "web/EWebAppType.h"
#include "web/WebAppModule.h"

AppDetailTabWin::AppDetailTabWin(int appType, const WebViewDeps& deps, QWidget* parent)
    : ComWidget(parent), m_appType(appType), m_webViews(deps) {
    m_layout = new QVBoxLayout;
    m_tabs = new QTabWidget;
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->setTabsClosable(true);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_tabs);
    centralWidget()->setLayout(m_layout);
    m_tabs->setObjectName(QStringLiteral("KpiDetailSubPage"));
    m_tabs->tabBar()->setObjectName(QStringLiteral("Kpi_tabBar"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/kpiwork.qss")));
    setWinTitle(QString());
    setMinimumSize(clampToScreen(800, 600));
    resize(clampToScreen(1000, 700));
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &AppDetailTabWin::slotCloseTab);
    connect(m_tabs, &QTabWidget::currentChanged, this, &AppDetailTabWin::slotTabCurrentChanged);
}

AppDetailTabWin::~AppDetailTabWin() {
    // The pages are children of the tab widget, which goes with the central area.
    for (AppDetailWebview* page : qAsConst(m_pages))
        page->deleteLater();
    m_pages.clear();
}

QString AppDetailTabWin::detailAddress(int appType, const QString& key) {
    using Pairs = QList<QPair<QString, QString>>;
    auto page = [](const char* path, const Pairs& pairs) {
        return WebAppModule::pageAddress(QString::fromLatin1(path), pairs);
    };
    switch (appType) {
    case WebAppPost:
        return page("face/modules/post/detail.html", {{QStringLiteral("post_id"), key}});
    case WebAppProject:
        return page("html/quorvaneQT/project/list.html", {{QStringLiteral("userID"), apiUserId()}});
    case WebAppReport:
        return page("face/modules/report/reportDetail.html",
                    {{QStringLiteral("report_id"), key}, {QStringLiteral("userID"), getUserId()}});
    case WebAppHr:
        return page("face/modules/hr/index.html", {{QStringLiteral("userID"), apiUserId()}});
    case WebAppAdmin:
        // Its password is posted apart (WebAppModule::adminPageForm).
        return page("admin/index.html", {{QStringLiteral("is_first"), QStringLiteral("2")},
                                         {QStringLiteral("user_id"), getAccountId()},
                                         {QStringLiteral("comp_name"), getCompanyName()},
                                         {QStringLiteral("comp_id"), getCompanyId()},
                                         {QStringLiteral("user_uuid"), getUserId()}});
    case WebAppDocCenter:
        return page("html/quorvaneQT/document_center/list.html", {{QStringLiteral("user_id"), apiUserId()}});
    case WebAppKpi:
        return page("html/quorvaneQT/kpi/list.html", {{QStringLiteral("userID"), apiUserId()}});
    case WebAppCrm:
        return page("face/modules/crm/index.html", {}) + QStringLiteral("#custom");
    default:
        return QString();
    }
}

void AppDetailTabWin::addDetail(const QString& key, const QString& title) {
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i)->detailKey() == key) {
            m_tabs->setCurrentIndex(i);
            return;
        }
    }
    auto* page = new AppDetailWebview(key, m_appType, m_webViews, this);
    connect(page, &BaseWebView::sigCloseWin, this, &AppDetailTabWin::slotCloseTabWinByDelete);
    const QString address = detailAddress(m_appType, key);
    if (m_appType == WebAppAdmin)
        page->loadUrlPosting(address, WebAppModule::adminPageForm(address));
    else
        page->loadUrl(address);
    m_pages.append(page);
    const int index = m_tabs->addTab(page, title);
    m_tabs->setCurrentIndex(index);
    setWinTitle(title);
}

void AppDetailTabWin::slotCloseTab(int index) {
    if (index < 0)
        index = m_tabs->currentIndex();
    if (index < 0 || index >= m_pages.size())
        return;
    AppDetailWebview* page = m_pages.takeAt(index);
    m_tabs->removeTab(index);
    page->deleteLater();
    if (m_tabs->count() == 0)
        close();
}

void AppDetailTabWin::slotTabCurrentChanged(int index) {
    if (index >= 0 && index < m_tabs->count())
        setWinTitle(m_tabs->tabText(index));
}

void AppDetailTabWin::slotCloseTabWinByDelete() {
    auto* page = qobject_cast<AppDetailWebview*>(sender());
    if (!page)
        return;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i)->detailKey() == page->detailKey()) {
            slotCloseTab(i);
            return;
        }
    }
}

#include "task/pages/TaskWorkSearchPage.h"

#include <QCloseEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QVBoxLayout>

#include "task/actions/ActTaskSearchByKey.h"
#include "task/pages/TaskPageTypes.h"
#include "task/pages/TaskWorkWebview.h"
#include "web/PageRequestDispatcher.h"

TaskWorkSearchPage::TaskWorkSearchPage(const WebViewDeps& deps, ContactPersons& people,
                                       UserStoreSource& stores, QWidget* parent)
    : ComWidget(parent), m_search(new ActTaskSearchByKey(stores, this)) {
    m_layout = new QVBoxLayout(centralWidget());
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_view = new TaskWorkWebview(deps, people, stores, centralWidget());
    m_layout->addWidget(m_view);
    setWinTitle(QStringLiteral("任务搜索"));
    resize(clampToScreen(1150, 700));
    connect(m_view->htmlJs(), &PageRequestDispatcher::sigGetTaskSearch, this,
            &TaskWorkSearchPage::slotGetTaskSearch);
}

TaskWorkSearchPage::~TaskWorkSearchPage() = default;

QString TaskWorkSearchPage::keywordQuery(const QString& keyword) {
    return QStringLiteral("?keyword=") + QString::fromLatin1(QUrl::toPercentEncoding(keyword));
}

void TaskWorkSearchPage::startSearch(const QString& keyword) {
    m_view->loadPage(TaskPageSearch, keywordQuery(keyword));
}

void TaskWorkSearchPage::slotGetTaskSearch(int rules, int status, QString keyword, int pageindex) {
    m_search->search(rules, status, keyword, 20, pageindex, &TaskWorkSearchPage::searchDone, this, 1);
}

void TaskWorkSearchPage::searchDone(ActTaskSearchByKeyRsp* rsp, void* self) {
    if (rsp && self)
        static_cast<TaskWorkSearchPage*>(self)->onSearchResult(*rsp);
}

QJsonObject TaskWorkSearchPage::makeSearchItemJson(const TaskSearchRecord& r) {
    return {
        {QStringLiteral("id"), r.id},
        {QStringLiteral("show_id"), r.showId},
        {QStringLiteral("name"), r.name},
        {QStringLiteral("content"), r.detail},
        {QStringLiteral("creator_name"), r.creatorName},
        {QStringLiteral("plan_end_date"),
         r.planEndDate.isValid() ? r.planEndDate.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString()},
        {QStringLiteral("groupType"), r.groupType},
        {QStringLiteral("manager_name"), r.managerName},
        {QStringLiteral("status"), r.status},
        {QStringLiteral("progress_percent"), r.progressPercent}};
}

void TaskWorkSearchPage::onSearchResult(const ActTaskSearchByKeyRsp& rsp) {
    QJsonArray list;
    if (rsp.isSucced)
        for (const TaskSearchRecord& r : rsp.page.list)
            list.append(makeSearchItemJson(r));
    m_view->callPage(QStringLiteral("updateSearchList"),
                     QJsonObject{{QStringLiteral("pagenum"), rsp.pageIndex},
                                 {QStringLiteral("total"), rsp.isSucced ? rsp.page.total : 0},
                                 {QStringLiteral("list"), list}});
}

void TaskWorkSearchPage::closeEvent(QCloseEvent* event) {
    emit sigClosePage();
    ComWidget::closeEvent(event);
}

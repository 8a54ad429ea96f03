#include "task/actions/ActTaskGetParentList.h"

#include "storage/UserStoreSource.h"
#include "task/store/DBTask.h"

ActTaskGetParentList::ActTaskGetParentList(UserStoreSource& stores)
    : TaskQuery("ActTaskGetParentList", BusyGuard), m_stores(stores) {}

void ActTaskGetParentList::startAsync(const QString& taskId, int roleFilter, const QString& keyword,
                                      int pageSize, int pageIndex, Callback callback, void* userData) {
    logLine("startAsync taskId=%s", taskId.toUtf8());
    if (!canStart())
        return;
    m_roleFilter = roleFilter;
    m_keyword = keyword;
    m_pageSize = pageSize;
    m_pageIndex = pageIndex;
    begin(taskId, SourceLocal, callback, userData);
}

bool ActTaskGetParentList::readStore() {
    DBTask* store = m_stores.taskDb();
    int total = 0;
    if (!store || m_pageSize < 1 ||
        !store->getTaskParentList(m_input, m_roleFilter, m_keyword, m_pageSize, m_pageIndex, &m_rsp.list,
                                  &total)) {
        m_rsp.isSucced = false;
        m_rsp.msg = QStringLiteral("暂时没有可选择的项目。");
        return false;
    }
    m_rsp.isSucced = true;
    m_rsp.page = m_pageIndex;
    m_rsp.pageCount = total / m_pageSize + (total % m_pageSize ? 1 : 0);
    return true;
}

#include "task/actions/ActTaskSearchByKey.h"

#include "storage/UserStoreSource.h"
#include "task/store/LocalTaskSearch.h"

ActTaskSearchByKey::ActTaskSearchByKey(UserStoreSource& stores, QObject* parent)
    : QObject(parent), m_stores(stores) {}

void ActTaskSearchByKey::search(int rules, int status, const QString& keyword, int pageSize, int pageIndex,
                                Callback callback, void* userData, int sortType) {
    m_callback = callback;
    m_userData = userData;
    ActTaskSearchByKeyRsp rsp;
    rsp.isSucced = LocalTaskSearch(m_stores.taskDb())
                       .search(rules, status, keyword, pageSize, pageIndex, rsp.page, sortType);
    rsp.pageIndex = pageIndex;
    if (m_callback)
        m_callback(&rsp, m_userData);
}

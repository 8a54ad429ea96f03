#include "task/actions/ActTaskSearchByKey.h"

#include "task/store/LocalTaskSearch.h"

ActTaskSearchByKey::ActTaskSearchByKey(QObject* parent) : QObject(parent) {}

void ActTaskSearchByKey::search(int rules, int status, const QString& keyword, int pageSize, int pageIndex,
                                Callback callback, void* userData, int sortType) {
    m_callback = callback;
    m_userData = userData;
    ActTaskSearchByKeyRsp rsp;
    rsp.isSucced = LocalTaskSearch().search(rules, status, keyword, pageSize, pageIndex, rsp.page, sortType);
    rsp.pageIndex = pageIndex;
    if (m_callback)
        m_callback(&rsp, m_userData);
}

#include "task/actions/ActTaskGetDetailByShowId.h"

#include "api/ApiUrls.h"
#include "storage/UserStoreSource.h"
#include "task/actions/TaskDetailReply.h"
#include "task/store/DBTask.h"

ActTaskGetDetailByShowId::ActTaskGetDetailByShowId(UserStoreSource& stores, QObject* parent)
    : TaskQuery("ActTaskGetDetailByShowId", StoreFallback, parent), m_stores(stores) {}

void ActTaskGetDetailByShowId::startAsync(const QString& showId, int mode, Callback callback,
                                          void* userData) {
    logLine("startAsync taskShowId=%s", showId.toUtf8());
    begin(showId, mode, callback, userData);
}

QString ActTaskGetDetailByShowId::requestUrl() const { return apiUrls().taskDetail + segment(m_input); }

ParamList ActTaskGetDetailByShowId::ownParams() const {
    return {qMakePair(QStringLiteral("method"), QStringLiteral("find_by_show_id"))};
}

bool ActTaskGetDetailByShowId::parseReply(const QByteArray& body) {
    m_rsp.isSucced = parseTaskDetailReply(body, m_rsp.detail, m_rsp.msg);
    return m_rsp.isSucced;
}

bool ActTaskGetDetailByShowId::readStore() {
    DBTask* store = m_stores.taskDb();
    m_rsp.isSucced = store && store->getTaskDetailByShowId(m_input, m_rsp.detail);
    return m_rsp.isSucced;
}

// A failed query still tells the caller which number it asked for.
void ActTaskGetDetailByShowId::resetRecord() {
    m_rsp = ActTaskGetDetailByShowIdRsp();
    m_rsp.detail.showId = m_input;
}

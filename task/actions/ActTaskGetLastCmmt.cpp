#include "task/actions/ActTaskGetLastCmmt.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "storage/UserStoreSource.h"
#include "task/actions/TaskReplies.h"
#include "task/store/DBTask.h"

ActTaskGetLastCmmt::ActTaskGetLastCmmt(UserStoreSource& stores)
    : TaskQuery("ActTaskGetLastCmmt", StoreFallback), m_stores(stores) {}

void ActTaskGetLastCmmt::startAsync(const QStringList& taskIds, int mode, Callback callback, void* userData) {
    logLine("startAsync%s");
    m_taskIds = taskIds;
    begin(QString(), mode, callback, userData);
}

QString ActTaskGetLastCmmt::requestUrl() const { return apiUrls().commentGetLast; }

ParamList ActTaskGetLastCmmt::ownParams() const {
    ParamList params;
    for (const QString& id : m_taskIds)
        params << qMakePair(QStringLiteral("subject_id"), id);
    return params;
}

bool ActTaskGetLastCmmt::parseReply(const QByteArray& body) {
    m_rsp.isSucced = TaskReplies::lastComments(body, m_rsp.lastComments, m_rsp.msg);
    return m_rsp.isSucced;
}

bool ActTaskGetLastCmmt::readStore() {
    DBTask* store = m_stores.taskDb();
    QMap<QString, TaskLastCmmtInfo> last;
    m_rsp.isSucced = store && store->getLastCmmtByTaskId(m_taskIds, last);
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        m_rsp.lastComments.insert(it.key(), it.value());
    return m_rsp.isSucced;
}

void ActTaskGetLastCmmt::report() {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActTaskGetLastCmmt OnFinished isSucced=%d msg=%s", m_rsp.isSucced ? 1 : 0,
                m_rsp.msg.toUtf8().constData());
    TaskQuery::report();
}

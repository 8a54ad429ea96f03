#include "task/actions/ActTaskGetByPeriod.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "storage/UserStoreSource.h"
#include "task/actions/TaskReplies.h"
#include "task/store/DBTask.h"

ActTaskGetByPeriod::ActTaskGetByPeriod(UserStoreSource& stores)
    : TaskQuery("ActTaskGetByPeriod", 0), m_stores(stores) {}

void ActTaskGetByPeriod::startAsync(const QDateTime& startTime, const QDateTime& endTime, int mode,
                                    Callback callback, void* userData) {
    qvLog(LogName::Info)
        ->print(3, "[Action] ActTaskGetByPeriod startAsync startTime=%s endTime=%s",
                startTime.toString().toUtf8().constData(), endTime.toString().toUtf8().constData());
    m_startTime = startTime;
    m_endTime = endTime;
    begin(QString(), mode, callback, userData);
}

QString ActTaskGetByPeriod::requestUrl() const { return apiUrls().reportTask; }

ParamList ActTaskGetByPeriod::ownParams() const {
    ParamList params{qMakePair(QStringLiteral("obj_user_id"), getUserId())};
    if (m_startTime.isValid() && m_endTime.isValid())
        params << qMakePair(QStringLiteral("start_date"), QString::number(m_startTime.toMSecsSinceEpoch()))
               << qMakePair(QStringLiteral("end_date"), QString::number(m_endTime.toMSecsSinceEpoch()));
    return params;
}

bool ActTaskGetByPeriod::parseReply(const QByteArray& body) {
    m_rsp.isSucced = TaskReplies::periodList(body, m_rsp.taskList, m_rsp.msg);
    return m_rsp.isSucced;
}

bool ActTaskGetByPeriod::readStore() {
    DBTask* store = m_stores.taskDb();
    m_rsp.isSucced = store && store->getTaskByTimAndStat(m_startTime, m_endTime, &m_rsp.taskList);
    return m_rsp.isSucced;
}

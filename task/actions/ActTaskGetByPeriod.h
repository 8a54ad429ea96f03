#pragma once
// The signed-in user's tasks whose end falls in a time window, from the store or the server.

#include "api/TaskRecords.h"
#include "task/actions/TaskQueryAction.h"

#include <QDateTime>

class UserStoreSource;

struct ActTaskGetByPeriodRsp {
    QString msg;
    bool isSucced = false;
    QList<TaskPeriodRecord> taskList;
};

class ActTaskGetByPeriod : public TaskQuery<ActTaskGetByPeriodRsp> {
    Q_OBJECT
public:
    // Reads and writes the task store of `stores`, which outlive it.
    explicit ActTaskGetByPeriod(UserStoreSource& stores);
    void startAsync(const QDateTime& startTime, const QDateTime& endTime, int mode, Callback callback,
                    void* userData);

protected:
    QString requestUrl() const override;
    ParamList ownParams() const override;
    bool parseReply(const QByteArray& body) override;
    bool readStore() override;
    void resetRecord() override { m_rsp = ActTaskGetByPeriodRsp(); }

private:
    UserStoreSource& m_stores;
    QDateTime m_startTime;
    QDateTime m_endTime;
};

#pragma once
// The change history of a task, from the server. One query at a time.

#include "api/TaskRecords.h"
#include "task/actions/TaskQueryAction.h"

struct ActTaskGetHistoryRsp {
    bool isSucced = false;
    QString msg;
    QString taskId;
    QList<TaskHistoryInfo> logs;
};

class ActTaskGetHistory : public TaskQuery<ActTaskGetHistoryRsp> {
    Q_OBJECT
public:
    explicit ActTaskGetHistory(QObject* parent = nullptr);
    // A negative start asks for the whole history. False while a query runs.
    bool startAsync(const QString& taskId, Callback callback, void* userData, int start, int limit);
    QString taskId() const { return m_input; }

protected:
    QString requestUrl() const override;
    ParamList ownParams() const override;
    bool parseReply(const QByteArray& body) override;
    void resetRecord() override;

private:
    int m_start = -1;
    int m_limit = 0;
};

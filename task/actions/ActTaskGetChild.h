#pragma once
// The tree around a task (its parents and children) from the server, with which of those tasks
// the signed-in user follows. One query at a time.

#include "api/TaskRecords.h"
#include "task/actions/TaskQueryAction.h"

#include <QHash>

struct ActTaskGetChildRsp {
    bool isSucced = false;
    QString msg;
    QString taskId;
    QList<TaskBaseInfo> list;
    QHash<QString, bool> followed;
};

class ActTaskGetChild : public TaskQuery<ActTaskGetChildRsp> {
    Q_OBJECT
public:
    ActTaskGetChild();
    // False while a query runs.
    bool startAsync(const QString& taskId, Callback callback, void* userData);
    QString taskId() const { return m_input; }

protected:
    QString requestUrl() const override;
    bool parseReply(const QByteArray& body) override;
    void resetRecord() override;
};

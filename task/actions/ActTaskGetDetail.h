#pragma once
// The whole task for a task id, from the server or the local task store.

#include "api/TaskRecords.h"
#include "task/actions/TaskQueryAction.h"

class UserStoreSource;

struct ActTaskGetDetailRsp {
    QString msg;
    QString taskId;
    bool isSucced = false;
    TaskDetailInfo detail;
};

class ActTaskGetDetail : public TaskQuery<ActTaskGetDetailRsp> {
    Q_OBJECT
public:
    // Reads and writes the task store of `stores`, which outlive it.
    explicit ActTaskGetDetail(UserStoreSource& stores);
    void startAsync(const QString& taskId, int mode, Callback callback, void* userData);

protected:
    QString requestUrl() const override;
    bool parseReply(const QByteArray& body) override;
    bool readStore() override;
    void resetRecord() override;

private:
    UserStoreSource& m_stores;
};

#pragma once
// Gives a task's edit lock up with its key. One request at a time.

#include "task/actions/TaskQueryAction.h"

struct ActTaskReleaseLockRsp {
    bool isSucced = false;
    QString msg;
};

class ActTaskReleaseLock : public TaskQuery<ActTaskReleaseLockRsp> {
    Q_OBJECT
public:
    ActTaskReleaseLock();
    // False while a request runs.
    bool startAsync(const QString& taskId, const QString& lockKey, Callback callback, void* userData);

protected:
    QString requestUrl() const override;
    ParamList ownParams() const override;
    bool parseReply(const QByteArray& body) override;
    void resetRecord() override { m_rsp = ActTaskReleaseLockRsp(); }

private:
    QString m_lockKey;
};

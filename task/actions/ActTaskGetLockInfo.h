#pragma once
// Who holds a task's edit lock.

#include "task/actions/TaskQueryAction.h"

struct ActTaskGetLockInfoRsp {
    QString msg;
    bool isSucced = false;
    QString creatorId; // the lock holder's user id
};

class ActTaskGetLockInfo : public TaskQuery<ActTaskGetLockInfoRsp> {
    Q_OBJECT
public:
    explicit ActTaskGetLockInfo(QObject* parent = nullptr);
    void startAsync(const QString& taskId, Callback callback, void* userData);

protected:
    QString requestUrl() const override;
    bool parseReply(const QByteArray& body) override;
    void resetRecord() override { m_rsp = ActTaskGetLockInfoRsp(); }
};

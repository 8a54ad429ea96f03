#pragma once
// The newest comment of each of several tasks, from the task store or the server.

#include "api/TaskRecords.h"
#include "task/actions/TaskQueryAction.h"

#include <QHash>
#include <QStringList>

class UserStoreSource;

struct ActTaskGetLastCmmtRsp {
    QString msg;
    bool isSucced = false;
    QHash<QString, TaskLastCmmtInfo> lastComments; // by task id; tasks without comments absent
};

class ActTaskGetLastCmmt : public TaskQuery<ActTaskGetLastCmmtRsp> {
    Q_OBJECT
public:
    // Reads and writes the task store of `stores`, which outlive it.
    explicit ActTaskGetLastCmmt(UserStoreSource& stores);
    void startAsync(const QStringList& taskIds, int mode, Callback callback, void* userData);

protected:
    QString requestUrl() const override;
    ParamList ownParams() const override;
    bool parseReply(const QByteArray& body) override;
    bool readStore() override;
    void resetRecord() override { m_rsp = ActTaskGetLastCmmtRsp(); }
    void report() override;

private:
    UserStoreSource& m_stores;
    QStringList m_taskIds;
};

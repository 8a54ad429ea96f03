#pragma once
// The newest comment of each of several tasks, from the task store or the server.

#include "api/TaskRecords.h"
#include "task/actions/TaskQueryAction.h"

#include <QHash>
#include <QStringList>

struct ActTaskGetLastCmmtRsp {
    QString msg;
    bool isSucced = false;
    QHash<QString, TaskLastCmmtInfo> lastComments; // by task id; tasks without comments absent
};

class ActTaskGetLastCmmt : public TaskQuery<ActTaskGetLastCmmtRsp> {
    Q_OBJECT
public:
    ActTaskGetLastCmmt();
    void startAsync(const QStringList& taskIds, int mode, Callback callback, void* userData);

protected:
    QString requestUrl() const override;
    ParamList ownParams() const override;
    bool parseReply(const QByteArray& body) override;
    bool readStore() override;
    void resetRecord() override { m_rsp = ActTaskGetLastCmmtRsp(); }
    void report() override;

private:
    QStringList m_taskIds;
};

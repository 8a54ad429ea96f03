#pragma once
// One page of a task's comments, from the task store or the server. A server page of a task
// the store holds is written to the store before it is reported.

#include "task/actions/TaskQueryAction.h"
#include "task/store/TaskStoreRecords.h"

class UserStoreSource;

struct ActTaskGetCmmtRsp {
    QString msg;
    bool isSucced = false;
    QString taskId;
    CommentPage page;
    int queryFlag = 0; // the owner's own tag of the request, handed back
};

class ActTaskGetCmmt : public TaskQuery<ActTaskGetCmmtRsp> {
    Q_OBJECT
public:
    // Reads and writes the task store of `stores`, which outlive it.
    explicit ActTaskGetCmmt(UserStoreSource& stores);
    void setQueryFlag(int flag) { m_queryFlag = flag; }
    void startAsync(const QString& taskId, int start, int limit, int mode, Callback callback, void* userData);
    QString taskId() const { return m_input; }

protected:
    QString requestUrl() const override;
    ParamList ownParams() const override;
    bool parseReply(const QByteArray& body) override;
    bool readStore() override;
    void resetRecord() override;

private:
    UserStoreSource& m_stores;
    int m_queryFlag = 0;
    int m_start = 0;
    int m_limit = 0;
};

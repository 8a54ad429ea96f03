#pragma once
// One page of the tasks that may become a task's parent, from the task store only.

#include "api/TaskRecords.h"
#include "task/actions/TaskQueryAction.h"

class UserStoreSource;

struct ActTaskGetParentListRsp {
    bool isSucced = false;
    QString msg;
    int page = 0;
    int pageCount = 0;
    QList<TaskBaseInfo> list;
};

class ActTaskGetParentList : public TaskQuery<ActTaskGetParentListRsp> {
    Q_OBJECT
public:
    // Reads and writes the task store of `stores`, which outlive it.
    explicit ActTaskGetParentList(UserStoreSource& stores);
    // Role filter 1 to 3 picks a tab's candidates, 0 searches by keyword. Ignored while busy.
    void startAsync(const QString& taskId, int roleFilter, const QString& keyword, int pageSize,
                    int pageIndex, Callback callback, void* userData);

protected:
    QString requestUrl() const override { return QString(); }
    bool parseReply(const QByteArray&) override { return false; }
    bool readStore() override;
    void resetRecord() override { m_rsp = ActTaskGetParentListRsp(); }

private:
    UserStoreSource& m_stores;
    int m_roleFilter = 0;
    QString m_keyword;
    int m_pageSize = 0;
    int m_pageIndex = 0;
};

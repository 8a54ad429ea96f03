#pragma once
// One page of the tasks that may become a task's parent, from the task store only.

#include "api/TaskRecords.h"
#include "task/actions/TaskQueryAction.h"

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
    ActTaskGetParentList();
    // Role filter 1 to 3 picks a tab's candidates, 0 searches by keyword. Ignored while busy.
    void startAsync(const QString& taskId, int roleFilter, const QString& keyword, int pageSize,
                    int pageIndex, Callback callback, void* userData);

protected:
    QString requestUrl() const override { return QString(); }
    bool parseReply(const QByteArray&) override { return false; }
    bool readStore() override;
    void resetRecord() override { m_rsp = ActTaskGetParentListRsp(); }

private:
    int m_roleFilter = 0;
    QString m_keyword;
    int m_pageSize = 0;
    int m_pageIndex = 0;
};

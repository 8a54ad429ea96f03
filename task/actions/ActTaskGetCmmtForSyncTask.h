#pragma once
// One page of a task's comments for the background comment fetch, handed over unparsed. The
// owner walks the pages by advancing start and running the action again from its callback.

#include "api/ActBase.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct ActTaskGetCmmtForSyncTaskRsp {
    QString taskId;
    QByteArray data; // the reply body, or the error text after a transport failure
};

class ActTaskGetCmmtForSyncTask : public ActBase {
    Q_OBJECT
public:
    using Callback = std::function<void(const ActTaskGetCmmtForSyncTaskRsp&)>;

    ActTaskGetCmmtForSyncTask();

    void setCallback(const Callback& callback) { m_callback = callback; }
    void setTaskId(const QString& taskId) { m_taskId = taskId; }
    void setStart(int start) { m_start = start; }
    void setLimit(int limit) { m_limit = limit; }
    void advanceStart(int n) { m_start += n; }
    // The current offset; run the action with restart().
    int start() const { return m_start; }

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    void deliver(const QByteArray& data);

    QString m_taskId;
    int m_start = 0;
    int m_limit = 0;
    Callback m_callback;
};

#pragma once
// Moves a task under another parent task.

#include "task/actions/TaskFieldChange.h"

#include <QMetaType>

struct ActTaskUpdateParentRsp {
    bool isSucced = false;
    QString msg;
    QString taskId; // the task of the request
};
Q_DECLARE_METATYPE(ActTaskUpdateParentRsp)

class ActTaskUpdateParent : public TaskFieldChange {
    Q_OBJECT
public:
    ActTaskUpdateParent();
    bool startRequest(const QString& taskId, const QString& parentId);

signals:
    void sigGetHttpResult(ActTaskUpdateParentRsp rsp);

protected:
    ParamList formFields() const override;
    void deliver(bool isSucced, const QString& msg) override;

private:
    QString m_value;
};

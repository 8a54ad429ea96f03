#pragma once
// Hands a task to another principal.

#include "task/actions/TaskFieldChange.h"

#include <QMetaType>

struct ActTaskUpdateManagerRsp {
    bool isSucced = false;
    QString msg;
};
Q_DECLARE_METATYPE(ActTaskUpdateManagerRsp)

class ActTaskUpdateManager : public TaskFieldChange {
    Q_OBJECT
public:
    ActTaskUpdateManager();
    bool startRequest(const QString& taskId, const QString& managerId);

signals:
    void sigGetHttpResult(ActTaskUpdateManagerRsp rsp);

protected:
    ParamList formFields() const override;
    void deliver(bool isSucced, const QString& msg) override;

private:
    QString m_value;
};

#pragma once
// Moves a task's planned end.

#include "task/actions/TaskFieldChange.h"

#include <QMetaType>

struct ActTaskUpdateEndtimeRsp {
    bool isSucced = false;
    QString msg;
};
Q_DECLARE_METATYPE(ActTaskUpdateEndtimeRsp)

class ActTaskUpdateEndtime : public TaskFieldChange {
    Q_OBJECT
public:
    ActTaskUpdateEndtime();
    bool startRequest(const QString& taskId, const QDateTime& planEndDate);

signals:
    void sigGetHttpResult(ActTaskUpdateEndtimeRsp rsp);

protected:
    ParamList formFields() const override;
    void deliver(bool isSucced, const QString& msg) override;

private:
    QDateTime m_value;
};

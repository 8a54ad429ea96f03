#pragma once
// Rewrites a task under its edit lock. Reports by signal; the store is refreshed by the next
// synchronisation.

#include "task/actions/TaskFormAction.h"
#include "task/actions/TaskFormRecords.h"

#include <QMetaType>

struct ActTaskUpdateRsp {
    bool isSucced = false;
    QString msg;
};
Q_DECLARE_METATYPE(ActTaskUpdateRsp)

class ActTaskUpdate : public TaskFormAction {
    Q_OBJECT
public:
    ActTaskUpdate();
    // Replaces the whole record and starts; always true.
    bool startRequest(const TaskModifyRecord& record);

    // The modify form after the common parameters.
    static ParamList buildForm(const TaskModifyRecord& record);

signals:
    void sigGetHttpResult(ActTaskUpdateRsp rsp);

protected:
    QString formUrl() const override;
    ParamList formFields() const override { return buildForm(m_record); }
    void deliver(bool isSucced, const QString& msg) override;

private:
    TaskModifyRecord m_record;
};

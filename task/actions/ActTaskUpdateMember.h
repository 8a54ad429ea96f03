#pragma once
// Replaces a task's participants.

#include "task/actions/TaskFieldChange.h"

#include <QMetaType>

struct ActTaskUpdateMemberRsp {
    bool isSucced = false;
    QString msg;
};
Q_DECLARE_METATYPE(ActTaskUpdateMemberRsp)

class ActTaskUpdateMember : public TaskFieldChange {
    Q_OBJECT
public:
    ActTaskUpdateMember();
    bool startRequest(const QString& taskId, const QList<QString>& memberIds);

signals:
    void sigGetHttpResult(ActTaskUpdateMemberRsp rsp);

protected:
    ParamList formFields() const override;
    void deliver(bool isSucced, const QString& msg) override;

private:
    QList<QString> m_value;
};

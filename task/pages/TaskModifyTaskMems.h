#pragma once
// Changes one task's participants through the employee selector; ends with
// sigCloseTaskModifyMems whatever the outcome. Owned by the standalone windows' manager.

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "task/actions/ActTaskGetDetailCmmt.h"
#include "task/actions/ActTaskUpdateMember.h"
#include "task/selectors/ES_Types.h"
#include "ui/frame/StandaloneWindow.h"

class ES_EmployeeSelect;
class SessionSyncs;
class UserStoreSource;

class TaskModifyTaskMems : public QObject, public StandaloneWindow {
    Q_OBJECT
public:
    // Reads the task of the task store of `stores`, and its selector the people of their stores;
    // a change made starts the task sync `syncs` answers at the time (null: none). Both outlive it.
    TaskModifyTaskMems(const QString& taskId, UserStoreSource& stores, const SessionSyncs* syncs,
                       QObject* parent = nullptr);
    ~TaskModifyTaskMems() override;

    QString taskId() const { return m_taskId; }
    const QList<ES_EmployeeSelect*>& selectors() const { return m_selectors; }

signals:
    void sigCloseTaskModifyMems();

public slots:
    void slotActTaskUpdateMemberFinish(ActTaskUpdateMemberRsp rsp);
    void slotGetEmployeeChosen(QList<ES_EmployeeDataStr>& list);
    void slotEsRelease();

private:
    static void detailDone(ActTaskGetDetailCmmtRsp* rsp, void* self);
    void onDetail(const ActTaskGetDetailCmmtRsp& rsp);
    void dropSelector(QObject* selector);

    QString m_taskId;
    UserStoreSource& m_stores;
    const SessionSyncs* m_syncs = nullptr;
    ActTaskGetDetailCmmt m_detail;
    ActTaskUpdateMember m_update;
    QHash<QString, QString> m_members;
    QSet<QString> m_memberIds;
    QList<ES_EmployeeSelect*> m_selectors;
};

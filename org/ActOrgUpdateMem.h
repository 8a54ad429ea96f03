#pragma once
// Brings a department to a wanted member list: one add of the missing users, then one removal
// of the others, strictly one after the other. Exactly one callback per update that could
// start: the first failure, the last request's result, or that there was nothing to do.

#include <QObject>
#include <QStringList>

#include "org/ActOrgAddMember.h"
#include "org/ActOrgDeleteMember.h"

class ActOrgUpdateMem : public QObject {
    Q_OBJECT
public:
    explicit ActOrgUpdateMem(QObject* parent = nullptr);

    void startAsync(const QString& deptId, const QStringList& wanted, const QStringList& current,
                    ActOrgMemberCallback callback, void* userData);
    QString groupId() const { return m_deptId; }

private:
    static void addFinishedCallback(ActOrgMemberRsp* rsp, void* self);
    static void removeFinishedCallback(ActOrgMemberRsp* rsp, void* self);
    void onAddFinished(const ActOrgMemberRsp& rsp);
    void onRemoveFinished(const ActOrgMemberRsp& rsp);
    void startRemove();
    void OnFinished(ActOrgMemberRsp rsp);

    ActOrgAddMember m_add;
    ActOrgDeleteMember m_remove;
    QString m_deptId;
    QStringList m_wanted;
    QStringList m_current;
    QStringList m_toAdd;
    QStringList m_toRemove;
    ActOrgMemberCallback m_callback = nullptr;
    void* m_userData = nullptr;
};

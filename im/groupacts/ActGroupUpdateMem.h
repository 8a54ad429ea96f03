#pragma once
// Turns a new and a current member list of a chat group into one addition and then one
// removal; the removal runs only after a successful addition. One object serves one change.

#include <QObject>
#include <QStringList>

#include "im/groupacts/ActGroupAddMem.h"
#include "im/groupacts/ActGroupDelMem.h"

class ActGroupUpdateMem : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(const ActGroupUpdateMemRsp* rsp, void* userData);

    explicit ActGroupUpdateMem(QObject* parent = nullptr) : QObject(parent) {}
    // May call back before it returns (nothing to change).
    void startAsync(const QString& groupId, const QStringList& newMembers, const QStringList& currentMembers,
                    Callback callback, void* userData);

private:
    static void onAdded(const ActGroupRsp* rsp, void* self);
    static void onRemoved(const ActGroupRsp* rsp, void* self);
    void finish(bool ok, const QString& msg);

    ActGroupAddMem m_addAct;
    ActGroupDelMem m_delAct;
    QString m_groupId;
    QStringList m_newMembers;
    QStringList m_currentMembers;
    QStringList m_toAdd;
    QStringList m_toRemove;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
};

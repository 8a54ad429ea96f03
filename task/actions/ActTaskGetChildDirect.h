#pragma once
// The direct children of a task as list rows: from the task store when it holds some, else
// from the server's tree. One object serves one query: its record is only added to. After
// cancel() nothing is reported, so an owner may release it while the server still answers.

#include "api/TaskRecords.h"
#include "task/actions/ActTaskGetChild.h"

class UserStoreSource;

struct ActTaskGetChildDirectRsp {
    QString msg;
    QString taskId;
    QString loadType; // the caller's request kind, handed back
    bool isSucced = false;
    QList<ActTaskListItem> list;
};

class ActTaskGetChildDirect : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(ActTaskGetChildDirectRsp* rsp, void* userData);

    // Reads and writes the task store of `stores`, which outlive it.
    explicit ActTaskGetChildDirect(UserStoreSource& stores);
    void startAsync(const QString& taskId, const QString& loadType, int mode, Callback callback,
                    void* userData);
    void cancel();

private:
    UserStoreSource& m_stores;
    void log(const char* step);
    void fromStore();
    void fromServer();
    void report();
    static void treeArrived(ActTaskGetChildRsp* rsp, void* me);

    QString m_taskId;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    int m_mode = SourceLocal;
    ActTaskGetChildDirectRsp m_rsp;
    ActTaskGetChild m_tree;
};

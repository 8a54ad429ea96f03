#pragma once
// One page of the local keyword search over the task store; answers before search() returns.

#include "task/store/TaskStoreRecords.h"

#include <QObject>

struct ActTaskSearchByKeyRsp {
    QString msg;
    bool isSucced = false; // at least one task found
    int pageIndex = 0;
    TaskSearchPage page;
};

class UserStoreSource;

class ActTaskSearchByKey : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(ActTaskSearchByKeyRsp* rsp, void* userData);

    // Searches the task store of `stores`, which outlive it.
    explicit ActTaskSearchByKey(UserStoreSource& stores, QObject* parent = nullptr);
    // rules: the fields to match (1 name, 2 detail, 4 show id, 8 principal, 16 creator, 32 tag).
    void search(int rules, int status, const QString& keyword, int pageSize, int pageIndex, Callback callback,
                void* userData, int sortType);

private:
    UserStoreSource& m_stores;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
};

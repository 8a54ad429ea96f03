#pragma once
// A page of tasks deleted since the store's deletion version.

#include "task/actions/TaskSyncPage.h"

class UserStoreSource;

class ActTaskSyncDel : public TaskSyncPage {
    Q_OBJECT
public:
    explicit ActTaskSyncDel(UserStoreSource& stores);
};

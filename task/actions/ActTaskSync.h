#pragma once
// A page of tasks changed since the store's task version.

#include "task/actions/TaskSyncPage.h"

class UserStoreSource;

class ActTaskSync : public TaskSyncPage {
    Q_OBJECT
public:
    explicit ActTaskSync(UserStoreSource& stores);
};

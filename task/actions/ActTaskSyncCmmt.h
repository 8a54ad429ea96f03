#pragma once
// A page of comments changed since the store's comment version.

#include "task/actions/TaskSyncPage.h"

class UserStoreSource;

class ActTaskSyncCmmt : public TaskSyncPage {
    Q_OBJECT
public:
    explicit ActTaskSyncCmmt(UserStoreSource& stores);
};

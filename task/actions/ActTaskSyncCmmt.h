#pragma once
// A page of comments changed since the store's comment version.

#include "task/actions/TaskSyncPage.h"

class ActTaskSyncCmmt : public TaskSyncPage {
    Q_OBJECT
public:
    ActTaskSyncCmmt();
};

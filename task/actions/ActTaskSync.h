#pragma once
// A page of tasks changed since the store's task version.

#include "task/actions/TaskSyncPage.h"

class ActTaskSync : public TaskSyncPage {
    Q_OBJECT
public:
    ActTaskSync();
};

#include "task/actions/ActTaskSyncDel.h"

#include "api/ApiUrls.h"
#include "task/store/DBTask.h"

namespace {
QString deletedPageEndpoint() { return apiUrls().taskSyncDeleted; }
} // namespace

ActTaskSyncDel::ActTaskSyncDel(UserStoreSource& stores)
    : TaskSyncPage(stores, "ActTaskSyncDel", "delVersion", &deletedPageEndpoint, &DBTask::getDelVersion) {}

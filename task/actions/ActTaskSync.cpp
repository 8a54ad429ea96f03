#include "task/actions/ActTaskSync.h"

#include "api/ApiUrls.h"
#include "task/store/DBTask.h"

namespace {
QString taskPageEndpoint() { return apiUrls().taskSync; }
} // namespace

ActTaskSync::ActTaskSync(UserStoreSource& stores)
    : TaskSyncPage(stores, "ActTaskSync", "maxVersion", &taskPageEndpoint, &DBTask::getTaskVersion) {}

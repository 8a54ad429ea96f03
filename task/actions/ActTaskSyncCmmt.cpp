#include "task/actions/ActTaskSyncCmmt.h"

#include "api/ApiUrls.h"
#include "task/store/DBTask.h"

namespace {
QString commentPageEndpoint() { return apiUrls().commentSync; }
} // namespace

ActTaskSyncCmmt::ActTaskSyncCmmt(UserStoreSource& stores)
    : TaskSyncPage(stores, "ActTaskSyncCmmt", "maxVersion", &commentPageEndpoint,
                   &DBTask::getCommentVersion) {}

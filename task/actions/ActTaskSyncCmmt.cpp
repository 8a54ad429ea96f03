#include "task/actions/ActTaskSyncCmmt.h"

#include "api/ApiUrls.h"
#include "task/store/DBTask.h"

namespace {
QString commentPageEndpoint() { return apiUrls().commentSync; }
} // namespace

ActTaskSyncCmmt::ActTaskSyncCmmt()
    : TaskSyncPage("ActTaskSyncCmmt", "maxVersion", &commentPageEndpoint, &DBTask::getCommentVersion) {}

#pragma once
// The chat manager's logger. It writes lines for every received message, and looking the logger
// up resolves and checks the user's log folder on disk each time: the logger is kept and looked
// up again only when the signed-in account changed or the registry closed it.

#include "app/FileLogger.h"
#include "app/SessionValues.h"

#include <QString>

namespace chatmgrlog {

inline FileLogger* info() {
    thread_local FileLogger* kept = nullptr;
    thread_local QString keptFor;
    const QString user = apiUserId();
    if (!kept || !kept->isInitialised() || user != keptFor) {
        kept = qvLog();
        keptFor = user;
    }
    return kept;
}

} // namespace chatmgrlog

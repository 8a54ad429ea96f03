#include "app/DepartedUser.h"

#include "app/FileLogger.h"
#include "app/UserPaths.h"

#include <QDebug>
#include <QDir>

namespace {
DepartedAccountDelete& deleteFn() {
    static DepartedAccountDelete fn;
    return fn;
}
} // namespace

void setDepartedAccountDelete(DepartedAccountDelete fn) { deleteFn() = std::move(fn); }

void removeDepartedUserDir(const QString& userId, bool quitting) {
    // The id comes from the server and the folder is removed recursively: it must name one
    // folder inside the users folder, never the users folder itself or anything above it.
    if (userId.isEmpty() || !isSafeFolderName(userId))
        return;
    const QString users = usersDir();
    if (users.isEmpty())
        return;
    const QString folder = users + userId;
    if (!deleteFn() || !deleteFn()(userId))
        return;
    // The user's own log files lie in the folder about to go.
    if (quitting)
        LoggerRegistry::instance()->shutdown();
    else
        LoggerRegistry::instance()->closeAll();
    QDir dir(folder);
    if (dir.exists())
        dir.removeRecursively(); // nothing is logged: the user's loggers are closed by now
}

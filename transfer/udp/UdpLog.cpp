#include "transfer/udp/UdpLog.h"

#include "app/FileLogger.h"
#include "app/SessionValues.h"

#include <QMutex>
#include <QString>

#include <cstdarg>
#include <cstdio>

namespace {

QMutex& sinkMutex() {
    static QMutex m;
    return m;
}

udplog::Sink& sink() {
    static udplog::Sink s;
    return s;
}

// Looking the logger up resolves the user's log folder on disk, so each thread keeps it until
// the signed-in account changes.
FileLogger* defaultLogger() {
    thread_local FileLogger* kept = nullptr;
    thread_local QString keptFor;
    const QString user = apiUserId();
    if (!kept || !kept->isInitialised() || user != keptFor) {
        kept = qvLog(LogName::Udp);
        keptFor = user;
    }
    return kept;
}

} // namespace

namespace udplog {

void setSink(Sink s) {
    QMutexLocker l(&sinkMutex());
    sink() = std::move(s);
}

void print(int level, const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Sink s;
    {
        QMutexLocker l(&sinkMutex());
        s = sink();
    }
    if (s)
        s(level, line);
    else
        defaultLogger()->print(level, "%s", line);
}

} // namespace udplog

/*
 * Writes the log line that names a step skipped for want of the services.
 */
#include "pages/PageServices.h"

#include "app/FileLogger.h"

void PageServices::logMissing(const char* step) {
    qvLog(LogName::Info)->print(3, "[AlonePage] %s is not available", step);
}

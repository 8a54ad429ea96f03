#include "pages/PagesFactory.h"

#include "app/FileLogger.h"

PagesFactory& PagesFactory::instance()
{
    static PagesFactory factory;
    return factory;
}

void PagesFactory::logMissing(const char* entry)
{
    qvLog(LogName::Info)->print(3, "[AlonePage] %s is not available", entry);
}

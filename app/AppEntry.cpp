#include "app/AppEntry.h"

#include "app/SessionValues.h"

bool schemeFromArguments(int argc, char** argv, bool initial)
{
    bool https = initial;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("http"))
            https = false;
        else if (a == QLatin1String("https"))
            https = true;
    }
    return https;
}

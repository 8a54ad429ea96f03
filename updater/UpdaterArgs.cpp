/*
 * Picks the scheme from the command line, starting from https, skipping the program name at index
 * 0 and ignoring arguments it does not know.
 */
#include "updater/UpdaterArgs.h"

#include <cstring>

bool updaterSchemeIsHttps(int argc, char** argv) {
    bool https = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "http") == 0)
            https = false;
        else if (std::strcmp(argv[i], "https") == 0)
            https = true;
    }
    return https;
}

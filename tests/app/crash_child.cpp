// Helper of tst_CrashReport: installs the crash handler, then faults the way it is told.
#include "app/CrashReport.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
int* volatile g_null = nullptr;
volatile int g_zero = 0;

__attribute__((noinline)) void fault(const char* how) {
    if (!std::strcmp(how, "segv-write"))
        *g_null = 1;
    else if (!std::strcmp(how, "segv-read"))
        std::exit(*g_null);
    else if (!std::strcmp(how, "fpe"))
        std::exit(100 / g_zero);
    else if (!std::strcmp(how, "ill"))
        __builtin_trap();
    else if (!std::strcmp(how, "abort"))
        std::abort();
    else if (!std::strcmp(how, "bus"))
        std::raise(SIGBUS);
    else if (!std::strcmp(how, "wait")) {
        // For a signal from another process: say so, then sleep until it comes.
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !CrashReport::install(QString::fromLocal8Bit(argv[1])))
        return 2;
    fault(argv[2]);
    return 0;
}

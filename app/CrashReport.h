#pragma once
// Plain-text report of a fatal fault, written from the signal handler of SIGSEGV, SIGBUS,
// SIGFPE, SIGILL and SIGABRT: the system, the program, the fault (signal, address, module,
// access kind, or the process that sent the signal), the first instruction bytes, the x86-64 registers, a
// frame-pointer call stack with the module of every address, and the loaded modules. The writer uses only
// async-signal-safe calls (open/read/write/close, readlink, uname, process_vm_readv) and no
// heap, since the heap may be what broke.

#include <QString>

#include <csignal>

class CrashReport {
public:
    // Installs the handlers; the report goes to `reportPath` (created 0600, truncated).
    static bool install(const QString& reportPath);
    // "crash-<pid>.txt" in the folder of logs written before sign-in; the entry installs with it.
    static QString defaultReportPath();
    static void uninstall();

    // A report for a given signal context outside a handler (tools, tests). Null info: only the
    // system line, the process line, the call stack and the modules.
    void setSignalContext(int sig, const siginfo_t* info, const void* ucontext);
    QString reportText() const;

    static QString systemVersion();
    // Path of the loaded file mapped at the address, or empty; *base is its load base.
    static QString moduleOfAddress(quintptr address, quintptr* base = nullptr);

private:
    int m_sig = 0;
    const siginfo_t* m_info = nullptr;
    const void* m_context = nullptr;
};

// The report writer itself; safe inside a signal handler.
void writeCrashReport(int fd, int sig, const siginfo_t* info, const void* ucontext);

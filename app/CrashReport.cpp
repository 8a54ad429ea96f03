/*
 * Turns a fatal signal into a text report. install() copies the report path into a static buffer
 * and registers onFatalSignal, which opens that file and passes the signal context to
 * writeCrashReport. The writer formats through Out, finds modules by reading /proc/self/maps and
 * follows frame pointers with reads that cannot fault. reportText() runs the same writer into a
 * temporary file, outside a handler. The handler state is shared by the whole process, so one
 * report path holds at a time.
 */
#include "app/CrashReport.h"

#include "app/UserPaths.h"

#include <QFile>
#include <QTemporaryFile>

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

// ---- output without the heap or stdio -------------------------------------------------------

struct Out {
    explicit Out(int f) : fd(f) {}
    int fd;
    char buf[2048];
    size_t used = 0;

    // write() may take only part of the buffer, hence the loop. On an error the rest is dropped,
    // so a full disk cannot hold the handler in an endless loop.
    void flush() {
        size_t off = 0;
        while (off < used) {
            const ssize_t n = ::write(fd, buf + off, used - off);
            if (n <= 0)
                break;
            off += size_t(n);
        }
        used = 0;
    }
    void put(const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (used == sizeof buf)
                flush();
            buf[used++] = s[i];
        }
    }
    void put(const char* s) { put(s, std::strlen(s)); }
    // Fixed width, filled from the right: hex(0x1F, 4) writes "001F". The buffer allows at most 16
    // digits, and bits above the requested width are lost.
    void hex(unsigned long long v, int digits) {
        char t[16];
        for (int i = digits - 1; i >= 0; --i) {
            t[i] = "0123456789ABCDEF"[v & 0xF];
            v >>= 4;
        }
        put(t, size_t(digits));
    }
    void dec(unsigned long long v) {
        char t[24];
        int i = sizeof t;
        // The body runs at least once, so 0 prints as "0". The largest 64-bit value has 20 digits
        // and fits the 24 bytes.
        do {
            t[--i] = char('0' + v % 10);
            v /= 10;
        } while (v && i > 0);
        put(t + i, sizeof t - size_t(i));
    }
};

// Reads memory that may be unmapped without faulting again.
bool readMemory(const void* address, void* out, size_t n) {
    struct iovec local {
        out, n
    };
    struct iovec remote {
        const_cast<void*>(address), n
    };
    // The kernel does the copying and returns an error for an unmapped address where a plain read
    // would raise SIGSEGV. A partial copy counts as a failure too.
    return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == ssize_t(n);
}

// ---- /proc/self/maps, one line at a time ----------------------------------------------------

struct Mapping {
    unsigned long long start = 0, end = 0, offset = 0;
    bool exec = false;
    char path[PATH_MAX + 1] = {0};
};

// Leaves p on the first character that is not a digit or a to f: "7f3a-" gives 0x7f3a with p at
// the dash, which parseMapping then checks.
unsigned long long parseHex(const char*& p) {
    unsigned long long v = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            v = v * 16 + unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + unsigned(c - 'a' + 10);
        else
            return v;
    }
}

// A line such as "00400000-0040b000 r-xp 00001000 08:01 1234 /usr/bin/x" gives start 0x400000, end
// 0x40b000, exec true, offset 0x1000 and the path. Without a path, as for anonymous memory, the
// path is empty.
bool parseMapping(const char* line, Mapping* m) {
    const char* p = line;
    m->start = parseHex(p);
    if (*p++ != '-')
        return false;
    m->end = parseHex(p);
    if (*p++ != ' ')
        return false;
    m->exec = p[2] == 'x';
    p += 5; // "r-xp "
    m->offset = parseHex(p);
    // device and inode, then the path after spaces
    for (int field = 0; field < 2; ++field) {
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ')
            ++p;
    }
    while (*p == ' ')
        ++p;
    // The rest of the line is the path, so spaces inside it are kept.
    size_t n = 0;
    while (p[n] && n < PATH_MAX) {
        m->path[n] = p[n];
        ++n;
    }
    m->path[n] = 0;
    return true;
}

// Calls fn(mapping) for every line; stops when fn returns false.
template <typename Fn> void forEachMapping(Fn fn) {
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char chunk[1024];
    // A line may straddle two reads, so the partial line and its length are kept across chunks.
    char line[PATH_MAX + 128];
    size_t len = 0;
    Mapping m;
    bool go = true;
    ssize_t n;
    while (go && (n = ::read(fd, chunk, sizeof chunk)) > 0) {
        for (ssize_t i = 0; go && i < n; ++i) {
            if (chunk[i] != '\n') {
                // An overlong line loses its tail; one byte stays reserved for the closing NUL.
                if (len + 1 < sizeof line)
                    line[len++] = chunk[i];
                continue;
            }
            line[len] = 0;
            len = 0;
            if (parseMapping(line, &m))
                go = fn(m);
        }
    }
    ::close(fd);
}

// The file mapping holding the address: its path and load base.
bool findModule(unsigned long long address, char* path, unsigned long long* base, bool* exec) {
    bool found = false;
    forEachMapping([&](const Mapping& m) {
        if (address < m.start || address >= m.end)
            return true;
        if (m.path[0] == '/') {
            // The caller's buffer must hold PATH_MAX + 1 bytes. The base is the start less the
            // file offset: a start of 0x7f0000028000 at offset 0x28000 gives 0x7f0000000000.
            std::memcpy(path, m.path, std::strlen(m.path) + 1);
            *base = m.start - m.offset;
            *exec = m.exec;
            found = true;
        }
        // Mappings do not overlap, so the first one holding the address ends the search, even when
        // it has no file behind it.
        return false;
    });
    return found;
}

void putModuleOf(Out& o, unsigned long long address, const char* prefix) {
    char path[PATH_MAX + 1];
    unsigned long long base = 0;
    bool exec = false;
    if (findModule(address, path, &base, &exec)) {
        o.put(prefix);
        o.put(path);
    }
}

// Executable memory without a file behind it does not count, so the call stack stops there.
bool isCodeAddress(unsigned long long address) {
    char path[PATH_MAX + 1];
    unsigned long long base = 0;
    bool exec = false;
    return address != 0 && findModule(address, path, &base, &exec) && exec;
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// ---- the handler -------------------------------------------------------------------------

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Filled in before any fault, because the handler must not build a QString.
char g_reportPath[PATH_MAX + 1];
// The actions in force before install(), in the order of kSignals, for uninstall() to put back.
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];
bool g_installed = false;
// The writer's nested calls hold several buffers of PATH_MAX bytes, some 20 KB together; larger
// local buffers there must still fit in this stack.
alignas(16) char g_altStack[64 * 1024];

// The signal is blocked while its handler runs, so the raise stays pending and takes effect on
// return. That happens even when the report file cannot be opened.
void onFatalSignal(int sig, siginfo_t* info, void* ucontext) {
    const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeCrashReport(fd, sig, info, ucontext);
        ::close(fd);
    }
    // SA_RESETHAND put the default action back: re-raise so the process still dies of it
    // (a faulting instruction would also fault again on return).
    ::raise(sig);
}

} // namespace

void writeCrashReport(int fd, int sig, const siginfo_t* info, const void* ucontext) {
    Out o(fd);
    struct utsname u;
    o.put("Linux:  ");
    if (::uname(&u) == 0) {
        o.put(u.sysname);
        o.put(" ");
        o.put(u.release);
        o.put(" ");
        o.put(u.version);
        o.put(" ");
        o.put(u.machine);
    }
    o.put("\n");

    char exe[PATH_MAX + 1];
    const ssize_t exeLen = ::readlink("/proc/self/exe", exe, PATH_MAX);
    o.put("Process:  ");
    if (exeLen > 0)
        o.put(exe, size_t(exeLen));
    o.put("\n");

    // Without a context, or on another processor, both stay 0: the call stack is then empty, but
    // the modules are still listed.
    unsigned long long pc = 0, fp = 0;
    const auto* uc = static_cast<const ucontext_t*>(ucontext);
    if (info && uc) {
#if defined(__x86_64__)
        const greg_t* r = uc->uc_mcontext.gregs;
        pc = (unsigned long long)r[REG_RIP];
        fp = (unsigned long long)r[REG_RBP];
#endif
        o.put("Exception Addr:  ");
        o.hex(pc, 16);
        o.put("  ");
        putModuleOf(o, pc, " Module: ");
        o.put("\nException Code:  ");
        o.hex((unsigned)sig, 8);
        o.put(" (");
        o.put(signalName(sig));
        o.put(")\n");
        // si_code <= 0: kill(), sigqueue(), tgkill() or raise(). Nothing faulted at an address;
        // the sender is what a reader of the report needs.
        if (info->si_code <= 0) {
            o.put("Sent by process:  ");
            o.dec((unsigned long long)info->si_pid);
            o.put(" (uid ");
            o.dec((unsigned long long)info->si_uid);
            o.put(")\n");
        } else if (sig == SIGSEGV || sig == SIGBUS) {
            bool write = false;
#if defined(__x86_64__)
            // Page-fault error code: bit 1 set for a write access.
            write = (r[REG_ERR] & 2) != 0;
#endif
            o.put(write ? "Write" : "Read");
            o.put(" Address:  ");
            o.hex((unsigned long long)(quintptr)info->si_addr, 16);
            o.put("\n");
        }
        o.put("Instruction: ");
        unsigned char code[16];
        const bool readable = readMemory(reinterpret_cast<const void*>(pc), code, sizeof code);
        for (unsigned i = 0; i < sizeof code; ++i) {
            o.put(" ");
            if (readable)
                o.hex(code[i], 2);
            else
                o.put("??");
        }
        o.put("\nRegisters: ");
#if defined(__x86_64__)
        struct Reg {
            const char* name;
            int index;
        };
        static const Reg rows[][4] = {
            {{"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}},
            {{"RSI", REG_RSI}, {"RDI", REG_RDI}, {"RSP", REG_RSP}, {"RBP", REG_RBP}},
            {{"R8", REG_R8}, {"R9", REG_R9}, {"R10", REG_R10}, {"R11", REG_R11}},
            {{"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14}, {"R15", REG_R15}},
        };
        for (const auto& row : rows) {
            o.put("\n");
            for (int i = 0; i < 4; ++i) {
                if (i)
                    o.put("  ");
                o.put(row[i].name);
                o.put(": ");
                o.hex((unsigned long long)r[row[i].index], 16);
            }
        }
        o.put("\nRIP: ");
        o.hex(pc, 16);
        o.put("  EFlags: ");
        o.hex((unsigned long long)r[REG_EFL] & 0xFFFFFFFFull, 8);
#endif
    }

    // Frame records are (saved frame pointer, return address); the first is the fault itself.
    o.put("\nCall Stack:");
    // At most 64 frames are printed. Each address is written before its frame record is read, so
    // the faulting one appears even when the frame pointer is useless.
    unsigned long long ret = pc;
    for (int depth = 0; depth < 64 && ret != 0; ++depth) {
        if (!isCodeAddress(ret))
            break;
        o.put("\n");
        o.hex(ret, 16);
        o.put("  ");
        putModuleOf(o, ret, "");
        // With fp 0x7ffd1000 pointing at {0x7ffd1040, 0x401234}, the next line shows 0x401234 and
        // the next record is read at 0x7ffd1040.
        unsigned long long record[2];
        if (fp == 0 || !readMemory(reinterpret_cast<const void*>(fp), record, sizeof record))
            break;
        // The chain must move towards the stack's base, or it loops.
        if (record[0] <= fp)
            break;
        fp = record[0];
        ret = record[1];
    }

    o.put("\nModules:");
    forEachMapping([&](const Mapping& m) {
        if (m.exec && m.path[0] == '/') {
            o.put("\n");
            o.hex(m.start, 16);
            o.put("-");
            o.hex(m.end, 16);
            o.put("  ");
            o.put(m.path);
        }
        return true;
    });
    o.put("\n");
    // Out does not flush when destroyed; without this call the end of the report, up to 2048
    // bytes, would be lost.
    o.flush();
}

QString CrashReport::defaultReportPath() {
    const QString dir = logBeforeLoginDir();
    if (dir.isEmpty())
        return QString();
    return dir + QStringLiteral("crash-%1.txt").arg(::getpid());
}

bool CrashReport::install(const QString& reportPath) {
    const QByteArray path = QFile::encodeName(reportPath);
    // The length is checked in encoded bytes, and PATH_MAX still leaves room for the NUL copied
    // below.
    if (path.isEmpty() || path.size() > PATH_MAX)
        return false;
    std::memcpy(g_reportPath, path.constData(), size_t(path.size()) + 1);
    // A stack overflow leaves no stack for the handler; give it one of its own.
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = onFatalSignal;
    // SA_SIGINFO passes the fault details and registers, and SA_ONSTACK selects the stack set
    // above. With SA_RESETHAND a second signal of the same kind gets the default action.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    // The old actions are saved on the first install only. A repeat would save onFatalSignal
    // itself, and uninstall() would then put that back.
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        if (::sigaction(kSignals[i], &sa, g_installed ? nullptr : &g_previous[i]) != 0)
            return false;
    g_installed = true;
    return true;
}

void CrashReport::uninstall() {
    if (!g_installed)
        return;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

// Only the pointers are kept, so both objects must live until the last reportText() call.
void CrashReport::setSignalContext(int sig, const siginfo_t* info, const void* ucontext) {
    m_sig = sig;
    m_info = info;
    m_context = ucontext;
}

QString CrashReport::reportText() const {
    QTemporaryFile tmp;
    if (!tmp.open())
        return QString();
    // The writer uses the descriptor directly, which leaves the file position at the end; the seek
    // brings it back before reading.
    writeCrashReport(tmp.handle(), m_sig, m_info, m_context);
    tmp.seek(0);
    return QString::fromUtf8(tmp.readAll());
}

QString CrashReport::systemVersion() {
    const QString text = CrashReport().reportText();
    // Keeps the first line with its newline. For an empty report indexOf gives -1, so left(0)
    // returns an empty string.
    return text.left(text.indexOf(QLatin1Char('\n')) + 1);
}

QString CrashReport::moduleOfAddress(quintptr address, quintptr* base) {
    char path[PATH_MAX + 1];
    unsigned long long b = 0;
    bool exec = false;
    if (!findModule(address, path, &b, &exec))
        return QString();
    if (base)
        *base = quintptr(b);
    return QFile::decodeName(path);
}

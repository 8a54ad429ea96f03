/* By hand, under an X server: build/tests/mapwatch [-s SECONDS] [-m PIXELS] [-t SECONDS] [-S FILE]
 *                                               -- PROGRAM [ARGUMENTS...]
 * Starts PROGRAM and prints the time from just before its start to the first top-level window it
 * maps of at least PIXELS x PIXELS (default 100; menus, tool tips and other override-redirect
 * windows do not count) and the processor time its process had used by then, then, SECONDS later
 * (default 3), the resident memory of the process that owns that window (its _NET_WM_PID, else
 * the started process), then ends the program. -S copies
 * that process's /proc/PID/smaps to FILE at the same moment. -t gives up after that many seconds
 * without a window (default 60). One line on standard output:
 *   map_ms=N cpu_ms=N rss_kib=N anon_kib=N pid=N
 * Run it on an X server of its own (no window manager): every top-level window is then a child
 * of the root window, and no other program's windows are seen. */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static void sleep_ms(double ms)
{
    struct timespec t;
    t.tv_sec = (time_t)(ms / 1e3);
    t.tv_nsec = (long)((ms - t.tv_sec * 1e3) * 1e6);
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* A window may be gone before its attributes are read: that is not an error here. */
static int ignore_x_error(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

static long window_pid(Display* d, Window w)
{
    Atom pid_atom = XInternAtom(d, "_NET_WM_PID", True);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = NULL;
    long pid = 0;
    if (pid_atom == None)
        return 0;
    if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data && items == 1 && format == 32)
        pid = (long)*(unsigned long*)data;
    if (data)
        XFree(data);
    return pid;
}

static long status_kib(long pid, const char* field)
{
    char path[64], line[256];
    size_t len = strlen(field);
    long value = -1;
    FILE* f;
    snprintf(path, sizeof path, "/proc/%ld/status", pid);
    f = fopen(path, "r");
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, len) == 0 && line[len] == ':') {
            value = strtol(line + len + 1, NULL, 10);
            break;
        }
    fclose(f);
    return value;
}

/* User and system time of all the process's threads, from /proc/PID/stat. */
static double cpu_ms(long pid)
{
    char path[64], buf[1024];
    unsigned long long utime = 0, stime = 0;
    const char* p;
    size_t n;
    FILE* f;
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    f = fopen(path, "r");
    if (!f)
        return -1;
    n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    /* The command name may hold spaces: fields are counted from its closing parenthesis. */
    p = strrchr(buf, ')');
    if (!p || sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    return (utime + stime) * 1e3 / sysconf(_SC_CLK_TCK);
}

static void copy_file(const char* from, const char* to)
{
    char buf[65536];
    size_t n;
    FILE* in = fopen(from, "r");
    FILE* out = in ? fopen(to, "w") : NULL;
    if (!out) {
        fprintf(stderr, "mapwatch: cannot copy %s to %s: %s\n", from, to, strerror(errno));
        if (in)
            fclose(in);
        return;
    }
    while ((n = fread(buf, 1, sizeof buf, in)) > 0)
        fwrite(buf, 1, n, out);
    fclose(in);
    fclose(out);
}

/* The program's own group, so that whatever it started ends with it. */
static void end_program(pid_t child)
{
    int i;
    kill(-child, SIGTERM);
    for (i = 0; i < 300; ++i) {
        if (waitpid(child, NULL, WNOHANG) == child)
            break;
        sleep_ms(10);
    }
    kill(-child, SIGKILL);
    waitpid(child, NULL, 0);
}

int main(int argc, char** argv)
{
    double settle = 3, timeout = 60, start, mapped = -1, cpu = -1;
    int min_size = 100, i = 1;
    const char* smaps_copy = NULL;
    Display* d;
    Window root;
    pid_t child;
    long owner = 0;

    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 >= argc)
            break;
        if (strcmp(argv[i], "-s") == 0)
            settle = atof(argv[++i]);
        else if (strcmp(argv[i], "-m") == 0)
            min_size = atoi(argv[++i]);
        else if (strcmp(argv[i], "-t") == 0)
            timeout = atof(argv[++i]);
        else if (strcmp(argv[i], "-S") == 0)
            smaps_copy = argv[++i];
        else
            break;
    }
    if (i >= argc - 1 || strcmp(argv[i], "--") != 0) {
        fprintf(stderr, "usage: mapwatch [-s SECONDS] [-m PIXELS] [-t SECONDS] [-S FILE] -- PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    ++i;

    d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "mapwatch: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_error);
    root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    start = now_ms();
    child = fork();
    if (child < 0) {
        perror("mapwatch: fork");
        return 2;
    }
    if (child == 0) {
        setpgid(0, 0);
        close(ConnectionNumber(d));
        execvp(argv[i], argv + i);
        fprintf(stderr, "mapwatch: cannot start %s: %s\n", argv[i], strerror(errno));
        _exit(127);
    }
    setpgid(child, child);

    while (mapped < 0) {
        double left = start + timeout * 1e3 - now_ms();
        XEvent e;
        if (left <= 0 || waitpid(child, NULL, WNOHANG) == child)
            break;
        if (!XPending(d)) {
            fd_set fds;
            struct timeval tv;
            int fd = ConnectionNumber(d);
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            /* Wake now and then to notice a program that ended without a window. */
            tv.tv_sec = 0;
            tv.tv_usec = left > 100 ? 100000 : (long)(left * 1e3);
            select(fd + 1, &fds, NULL, NULL, &tv);
            continue;
        }
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect) {
            XWindowAttributes a;
            double at = now_ms();
            if (XGetWindowAttributes(d, e.xmap.window, &a) && a.width >= min_size && a.height >= min_size) {
                mapped = at - start;
                owner = window_pid(d, e.xmap.window);
                cpu = cpu_ms(owner > 0 ? owner : child);
            }
        }
    }
    if (mapped < 0) {
        fprintf(stderr, "mapwatch: no window of %dx%d from %s\n", min_size, min_size, argv[i]);
        end_program(child);
        return 1;
    }
    if (owner <= 0)
        owner = child;
    sleep_ms(settle * 1e3);
    {
        long rss = status_kib(owner, "VmRSS"), anon = status_kib(owner, "RssAnon");
        if (smaps_copy) {
            char path[64];
            snprintf(path, sizeof path, "/proc/%ld/smaps", owner);
            copy_file(path, smaps_copy);
        }
        printf("map_ms=%.1f cpu_ms=%.0f rss_kib=%ld anon_kib=%ld pid=%ld\n", mapped, cpu, rss, anon, owner);
        fflush(stdout);
    }
    end_program(child);
    XCloseDisplay(d);
    return 0;
}

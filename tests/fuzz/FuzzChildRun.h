#pragma once
// A second look at an input that seemed slow, taken in a child process. Taken here, it would run
// the input again and count in its coverage; since which inputs seem slow hangs on the machine's
// load, the same seed would then take another course on every run, and a run of the suite could
// fail on an input that the run before never made. A child's counts die with it.

#include <QString>

#include <cerrno>
#include <unistd.h>

#include <sys/wait.h>

#if defined(__clang__)
#define QV_FUZZ_UNTRACED __attribute__((noinline, no_sanitize("coverage")))
#else
#define QV_FUZZ_UNTRACED
#endif

// An input that took `ms` of CPU time against its budget: why it is slow when it is slow again
// (`measure` says, in a child process), otherwise an empty string. Outside the coverage, the
// comparison included, since which inputs come past it hangs on the machine's load.
template <typename Measure> QV_FUZZ_UNTRACED QString fuzzSlowAgain(qint64 ms, qint64 budget, Measure measure);

// What `measure` returns (why the input is slow, or an empty string), run in a child process.
// Itself outside the coverage: only the slow inputs come here.
template <typename Measure> QV_FUZZ_UNTRACED QString fuzzInChild(Measure measure) {
    int fds[2];
    if (pipe(fds) != 0)
        return measure();
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return measure();
    }
    if (child == 0) {
        close(fds[0]);
        const QByteArray why = measure().toUtf8();
        for (qsizetype done = 0; done < why.size();) {
            const ssize_t n = write(fds[1], why.constData() + done, size_t(why.size() - done));
            if (n <= 0 && errno != EINTR)
                break;
            done += n > 0 ? n : 0;
        }
        _exit(0); // no exit handlers: the sanitizers' leak check is the parent's
    }
    close(fds[1]);
    QByteArray why;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            why.append(buffer, int(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status))
        return QStringLiteral("the second run ended by signal %1")
            .arg(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return QString::fromUtf8(why);
}

template <typename Measure>
QV_FUZZ_UNTRACED QString fuzzSlowAgain(qint64 ms, qint64 budget, Measure measure) {
    return ms > budget ? fuzzInChild(measure) : QString();
}

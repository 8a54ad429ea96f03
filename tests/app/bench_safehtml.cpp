// Run by hand: the mail allow-list over each hostile shape at three lengths, against plain text
// of the same length. Prints the median time of the runs, milliseconds a megabyte, the ratio to
// plain text and the growth of resident memory over the body's UTF-8 size.
//   build/tests/bench_safehtml [runs, default 5]
// One shape (or dense body of tests/app/HostileHtml.h) at one length through one cutter, in a
// process of its own so that no earlier case leaves its peak: wall and processor time (all
// threads) and the growth of the resident peak, after the same shape at 4 K characters.
//   build/tests/bench_safehtml -case "SHAPE" CHARS mail|task|chat
// The same for a body read from a file (UTF-8), such as one a fuzz target found:
//   build/tests/bench_safehtml -file FILE mail|task|chat

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/SafeHtml.h"
#include "tests/app/HostileHtml.h"
#include "tests/support/ResidentMemory.h"

namespace {

struct Cost {
    double ms = 0;
    double memory = 0; // times the body's size
};

Cost measure(const QString& body, int runs) {
    std::vector<double> times;
    double memory = 0;
    const double bodyKb = body.toUtf8().size() / 1024.0;
    cutToMailHtml(body.left(4096)); // as runBody() does
    for (int r = 0; r < runs; ++r) {
        const qint64 before = residentKb("VmRSS:");
        resetResidentPeak();
        QElapsedTimer t;
        t.start();
        const QString cut = cutToMailHtml(body);
        times.push_back(t.nsecsElapsed() / 1e6);
        memory = std::max(memory, (residentKb("VmHWM:") - before) / bodyKb);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], memory};
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A file's text whole: fromUtf8() of a byte array stops at its first NUL, and bodies a fuzz
// target found hold them.
QString textOf(const QByteArray& bytes) { return QString::fromUtf8(bytes.constData(), bytes.size()); }

using Cutter = QString (*)(const QString&);

Cutter cutterNamed(const QByteArray& cutter) {
    return cutter == "mail"   ? &cutToMailHtml
           : cutter == "task" ? &cutToEditorHtml
           : cutter == "chat" ? &cutToAllowedHtml
                              : nullptr;
}

int runBody(const char* name, const QString& body, Cutter cut, const QByteArray& cutter,
            const QString& warm) {
    // The first cut of a process faults in the cutter's code and tables, some 0.4 MB: a short
    // body of the same kind goes first, so that the figures are the body's.
    cut(warm);
    const qint64 before = residentKb("VmRSS:");
    resetResidentPeak();
    QElapsedTimer t;
    t.start();
    const double cpu = processCpuMs();
    const QString out = cut(body);
    const double cpuMs = processCpuMs() - cpu;
    const double ms = t.nsecsElapsed() / 1e6;
    const double bodyKb = body.toUtf8().size() / 1024.0;
    const double grownMb = (residentKb("VmHWM:") - before) / 1024.0;
    std::printf("%-46s %-4s %8.0f KB %9.1f ms %9.1f ms cpu %8.1f MB (%.1fx)  %s\n", name, cutter.constData(),
                bodyKb, ms, cpuMs, grownMb, grownMb * 1024 / bodyKb,
                out.startsWith(QLatin1Char('<')) ? "markup" : "text");
    return 0;
}

int runCase(const char* name, int chars, const QByteArray& cutter) {
    QString (*make)(int) = nullptr;
    for (const HostileShape& s : hostileShapes())
        if (qstrcmp(s.name, name) == 0)
            make = s.make;
    for (const DenseBody& b : denseBodies())
        if (qstrcmp(b.name, name) == 0)
            make = b.make;
    const Cutter cut = cutterNamed(cutter);
    if (!make || !cut) {
        std::fprintf(stderr, "no shape \"%s\" or cutter %s\n", name, cutter.constData());
        return 2;
    }
    return runBody(name, make(chars), cut, cutter, make(4096));
}

int runFile(const char* path, const QByteArray& cutter) {
    QFile f(QString::fromLocal8Bit(path));
    const Cutter cut = cutterNamed(cutter);
    if (!f.open(QIODevice::ReadOnly) || !cut) {
        std::fprintf(stderr, "no file %s or cutter %s\n", path, cutter.constData());
        return 2;
    }
    const QString body = textOf(f.readAll());
    return runBody(path, body, cut, cutter, body.left(4096));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // "-cut FILE" ("-cut-editor FILE"): the mail (editor) cut of the file's text, and whether
    // cutting it again changes it.
    if (argc > 2 && QByteArray(argv[1]).startsWith("-cut")) {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        const bool editor = QByteArray(argv[1]) == "-cut-editor";
        const auto cut = editor ? &cutToEditorHtml : &cutToMailHtml;
        const QString once = cut(textOf(f.readAll()));
        const QString twice = cut(once);
        std::printf("%s\n%s\n%s\n", once.toUtf8().constData(), twice.toUtf8().constData(),
                    once == twice ? "stable" : "NOT STABLE");
        return 0;
    }
    if (argc > 3 && QByteArray(argv[1]) == "-file")
        return runFile(argv[2], QByteArray(argv[3]));
    if (argc > 4 && QByteArray(argv[1]) == "-case")
        return runCase(argv[2], atoi(argv[3]), QByteArray(argv[4]));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int sizes[] = {100 * 1024, 1024 * 1024, 4 * 1024 * 1024};
    std::printf("%-26s %10s %10s %8s %8s\n", "shape", "chars", "ms", "ms/MB", "x plain");
    for (const int size : sizes) {
        const Cost plain = measure(hostileShapes().first().make(size), runs);
        for (const HostileShape& s : hostileShapes()) {
            const QString body = s.make(size);
            const Cost c = measure(body, runs);
            std::printf("%-26s %10d %10.1f %8.1f %8.2f   memory %.1fx\n", s.name, int(body.size()), c.ms,
                        c.ms / (body.toUtf8().size() / 1048576.0), c.ms / plain.ms, c.memory);
        }
    }
    return 0;
}

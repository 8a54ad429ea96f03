#pragma once
// What the sign-in benchmarks print of the process they run in, as "signed in: …" lines the
// memory script reads: /proc/self/status's memory lines, the heap in use (every arena), with
// QV_BENCH_SMAPS=1 the resident kB per mapping and with QV_BENCH_SHEETS=1 the widgets that carry a
// style sheet of their own; and, with QV_BENCH_IDLE=SECONDS, the CPU used while left alone and each
// thread's share and wake-ups (QV_BENCH_IDLE_FROM=SECONDS: not before that long after the sign-in).
// Only Qt: the driver loaded into the real program uses it too.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include <malloc.h>
#include <unistd.h>

#include "tests/support/ThreadSchedStats.h"

// utime + stime of the whole process, in seconds.
inline double processCpuSeconds() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return f.size() > 12 ? (f.at(11).toDouble() + f.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK)) : -1.0;
}

inline void printMappings() {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    QMap<QString, qint64> byName;
    if (smaps.open(QIODevice::ReadOnly)) {
        QString name;
        for (const QByteArray& line : smaps.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (!f.isEmpty() && f.first().contains('-') && !f.first().endsWith(':'))
                name = f.size() > 5 ? QString::fromLocal8Bit(f.at(5)) : QStringLiteral("[anonymous]");
            else if (f.size() > 1 && f.first() == "Rss:")
                byName[name] += f.at(1).toLongLong();
        }
    }
    QList<QPair<qint64, QString>> sorted;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        sorted << qMakePair(it.value(), it.key());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int k = 0; k < sorted.size() && k < 30; ++k)
        std::printf("  %7lld kB %s\n", sorted.at(k).first, qPrintable(sorted.at(k).second));
}

// By class, window and sheet length, the most characters first.
inline void printSheets() {
    QMap<QString, QPair<int, qint64>> sheets;
    for (QWidget* w : QApplication::allWidgets()) {
        const QString sheet = w->styleSheet();
        if (sheet.isEmpty())
            continue;
        // The nearest widget above with a sheet of its own: the same sheet there again is parsed
        // twice for nothing.
        QWidget* above = w->parentWidget();
        while (above && above->styleSheet().isEmpty())
            above = above->parentWidget();
        const QString key =
            QStringLiteral("%1 in %2, %3 characters, under %4")
                .arg(QString::fromLatin1(w->metaObject()->className()),
                     QString::fromLatin1(w->window()->metaObject()->className()))
                .arg(sheet.size())
                .arg(above ? QStringLiteral("%1 (%2%3)")
                                 .arg(QString::fromLatin1(above->metaObject()->className()))
                                 .arg(above->styleSheet().size())
                                 .arg(above->styleSheet() == sheet ? QStringLiteral(", the same") : QString())
                           : QStringLiteral("none"));
        sheets[key].first += 1;
        sheets[key].second += sheet.size();
    }
    QList<QPair<qint64, QString>> byChars;
    int widgets = 0;
    for (auto it = sheets.cbegin(); it != sheets.cend(); ++it) {
        byChars << qMakePair(it.value().second,
                             QStringLiteral("%1 x %2").arg(it.value().first).arg(it.key()));
        widgets += it.value().first;
    }
    std::sort(byChars.begin(), byChars.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("signed in: %d widgets with a sheet of their own\n", widgets);
    for (int k = 0; k < byChars.size() && k < 80; ++k)
        std::printf("  %7lld %s\n", byChars.at(k).first, qPrintable(byChars.at(k).second));
}

inline void printMemoryReading() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS") || line.startsWith("RssAnon") || line.startsWith("RssFile") ||
                line.startsWith("RssShmem") || line.startsWith("Threads"))
                std::printf("signed in: %s\n", line.simplified().constData());
    // The live heap: what the allocator has handed out and not had back, in every arena.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("signed in: heap in use: %zu kB\n", (heap.uordblks + heap.hblkhd) / 1024);
    if (qEnvironmentVariableIntValue("QV_BENCH_SMAPS") > 0)
        printMappings();
    if (qEnvironmentVariableIntValue("QV_BENCH_SHEETS") > 0)
        printSheets();
    std::fflush(stdout);
}

// A plain event loop waits here: QTest::qWait would wake the process every 10 ms itself.
inline void waitInLoop(qint64 ms) {
    if (ms <= 0)
        return;
    QEventLoop wait;
    QTimer::singleShot(int(ms), &wait, &QEventLoop::quit);
    wait.exec();
}

// How long to wait before the idle window: QV_BENCH_IDLE_FROM seconds after the sign-in at the
// earliest (`signedIn` runs since it).
inline qint64 idleWaitMs(const QElapsedTimer& signedIn) {
    return std::max<qint64>(0,
                            qEnvironmentVariableIntValue("QV_BENCH_IDLE_FROM") * 1000LL - signedIn.elapsed());
}

// The CPU used while left alone, from its making to print().
class IdleUse {
public:
    explicit IdleUse(qint64 sinceSignInMs)
        : m_startedAt(sinceSignInMs), m_cpu(processCpuSeconds()),
          m_threads(threadSchedStats(QStringLiteral("/proc/self/task"))) {
        m_wall.start();
    }
    void print() const {
        const double used = processCpuSeconds() - m_cpu;
        const QMap<QString, ThreadSchedStat> after = threadSchedStats(QStringLiteral("/proc/self/task"));
        std::printf("idle from +%lld s: %.2f s of CPU in %.1f s, %.3f %% of a core\n", m_startedAt / 1000,
                    used, m_wall.elapsed() / 1000.0, 100.0 * used / (m_wall.elapsed() / 1000.0));
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const ThreadSchedStat was = m_threads.value(it.key());
            if (it.value().runs > was.runs)
                std::printf("  %s: %.1f ms, %lld wake-ups\n", qPrintable(it.key()),
                            (it.value().cpuNs - was.cpuNs) / 1e6, it.value().runs - was.runs);
        }
        std::fflush(stdout);
    }

private:
    qint64 m_startedAt;
    double m_cpu;
    QMap<QString, ThreadSchedStat> m_threads;
    QElapsedTimer m_wall;
};

// With QV_BENCH_IDLE=SECONDS, waits and prints the idle use; `signedIn` runs since the sign-in.
inline void printIdleUse(const QElapsedTimer& signedIn) {
    const int idle = qEnvironmentVariableIntValue("QV_BENCH_IDLE");
    if (idle <= 0)
        return;
    waitInLoop(idleWaitMs(signedIn));
    const IdleUse use(signedIn.elapsed());
    waitInLoop(idle * 1000LL);
    use.print();
}

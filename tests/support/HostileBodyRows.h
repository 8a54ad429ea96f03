#pragma once
// The hostile bodies of tests/app/HostileHtml.h as rows of a pane test: a few of the costliest at
// 100 KB by default, every shape at 100 KB and 1 MB when QV_BODY_BENCH is set (by hand, for the
// performance notes). Each body starts with a marker paragraph, so a test sees its first screen
// whatever the rest shows (some shapes show no text at all).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

#include "tests/app/HostileHtml.h"

namespace hostilebodies {

inline const QString kMarker = QStringLiteral("qvfirst");

inline bool benchMode() { return !qEnvironmentVariableIsEmpty("QV_BODY_BENCH"); }

// Columns "shape" (QString) and "body" (QString).
inline void addRows(const QStringList& quick) {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("body");
    const bool all = benchMode();
    // What the pane costs whatever the body: the figures of the long rows less these are the body's.
    if (all)
        QTest::newRow("short body") << QStringLiteral("short body")
                                    << QStringLiteral("<p>%1</p>").arg(kMarker);
    for (const int kb : {100, 1024}) {
        if (kb > 100 && !all)
            break;
        for (const HostileShape& s : hostileShapes()) {
            const QString name = QString::fromLatin1(s.name);
            if (!all && !quick.contains(name))
                continue;
            const int n = kb * 1024;
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 KB").arg(name).arg(kb)))
                << name << QStringLiteral("<p>%1</p>").arg(kMarker) + s.make(n - 14);
        }
    }
}

// One line of the bench's table: the pane, the row, the body's length, the time the cut took on
// its worker (wall), the GUI thread's CPU time and the wall time to the first screen, and the
// growth of the peak resident size over the opening.
inline void report(const char* pane, const char* row, int chars, qint64 cutMs, qint64 cpuMs, qint64 wallMs,
                   qint64 peakGrowthKb) {
    qInfo("BENCH|%s|%s|%d|%lld|%lld|%lld|%.1f", pane, row, chars, static_cast<long long>(cutMs),
          static_cast<long long>(cpuMs), static_cast<long long>(wallMs), double(peakGrowthKb) / 1024.0);
}

} // namespace hostilebodies

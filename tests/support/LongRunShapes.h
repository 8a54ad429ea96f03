#pragma once
// The long runs without a break a sender can write, as rows of a test table at 100 KB and 1 MB:
// the body, its text once shown whole, and whether it opens in parts. A letter under marks is one
// cluster, kept to its first units, and so short enough to open whole.

#include <QString>
#include <QTest>

#include "app/LongBody.h"

namespace longruns {

inline QString marks(int n) { return QString(n, QChar(0x0301)); }

// Columns "body" (QString), "text" (QString) and "parts" (bool); `more(n, size)` adds the rows of
// a caller's own at each size.
template <typename More> void addRows(More more) {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parts");
    for (const int kb : {100, 1024}) {
        const int n = kb * 1024;
        const QString size = QStringLiteral(" %1 KB").arg(kb);
        const QString braces(n, QLatin1Char('{'));
        QTest::newRow(qPrintable("open braces" + size)) << braces << braces << true;
        const QString brackets(n, QLatin1Char('<'));
        QTest::newRow(qPrintable("open angle brackets" + size)) << brackets << brackets << true;
        const QString letters(n, QLatin1Char('a'));
        QTest::newRow(qPrintable("one letter" + size)) << letters << letters << true;
        const QString marked = QStringLiteral("a") + marks(n / 2);
        QTest::newRow(qPrintable("one letter under marks" + size))
            << marked << marked.left(LongBody::kClusterUnits) << false;
        more(n, size);
    }
}

inline void addRows() {
    addRows([](int, const QString&) {});
}

} // namespace longruns

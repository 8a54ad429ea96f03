#pragma once
// What the allow-list fuzz targets share: bodies built from fuzz bytes and a list of fragments of
// hostile markup (raw bytes seldom form the tags and addresses worth trying), the checks every
// list must pass, and the run of one input through a cutter.

#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/SafeHtml.h"
#include "tests/fuzz/FuzzChildRun.h"
#include "tests/fuzz/FuzzCpuTimer.h"

// A byte from 0xC0 picks a fragment by its low six bits; other high bytes are Chinese characters.
template <size_t N>
QString fuzzHtmlFrom(const uint8_t* data, size_t size, const char* const (&fragments)[N]) {
    QString s;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b >= 0xC0 && (b & 0x3F) < N)
            s += QString::fromUtf8(fragments[b & 0x3F]);
        else if (b >= 0x80)
            s += QChar(0x4E00 + b);
        else
            s += QChar(b);
    }
    return s;
}

[[noreturn]] inline void fuzzFail(const char* what, const QString& detail) {
    std::fprintf(stderr, "%s: %s\n", what,
                 QString(detail).replace(QChar(0), QLatin1String("\\0")).toUtf8().constData());
    std::abort();
}

// Tags of script and frames, and event handlers, which no list may leave: "tag", "handler" or "".
inline QString fuzzUnsafeTagOrHandler(const QString& html) {
    static const QRegularExpression tag(
        QStringLiteral("<\\s*(script|style|iframe|frame|object|embed|svg|math|textarea|template|noscript|"
                       "form|input|base|meta|link)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression handler(QStringLiteral("<[^>]*\\son[a-z]+\\s*="),
                                            QRegularExpression::CaseInsensitiveOption);
    // Attribute values are quoted with '"' and hold no '"': blanked, they cannot fake a handler.
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    const QString bare = QString(html).replace(quoted, QStringLiteral("\"\""));
    if (tag.match(bare).hasMatch())
        return QStringLiteral("tag");
    if (handler.match(bare).hasMatch())
        return QStringLiteral("handler");
    return QString();
}

// The first link or picture address the list should have refused, as "address …"; "" when none.
// Links follow the shared link rule; pictures the list's own.
inline QString fuzzRefusedAddress(const QString& html, bool (*imageAllowed)(const QString&)) {
    static const QRegularExpression href(QStringLiteral("\\s(href|src)=\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    auto it = href.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString v = decodeHtmlEntities(m.captured(2));
        const bool ok =
            m.captured(1).toLower() == QLatin1String("href") ? isAllowedLinkTarget(v) : imageAllowed(v);
        if (!ok)
            return QStringLiteral("address ") + v;
    }
    return QString();
}

// One input through `cut`: fails when the output holds what `unsafePart` names, when cutting the
// output again changes it, or when the input takes over its budget of CPU time and its cost grows
// faster than its length.
inline int fuzzHtmlCut(const QString& html, QString (*cut)(const QString&),
                       QString (*unsafePart)(const QString&)) {
    FuzzCpuTimer timer;
    const QString once = cut(html);
    const qint64 ms = timer.elapsed();
    const QString why = unsafePart(once);
    if (!why.isEmpty())
        fuzzFail(qPrintable(QStringLiteral("unsafe output (") + why + QLatin1Char(')')), once);
    if (cut(once) != once)
        fuzzFail("not stable", once);
    // An input that is really slow is slow again, and costs more than three times its first half:
    // a cut that is not linear (twice for a linear one, four times for one that grows with the
    // square). A long input's linear cost under the sanitizers sits near its budget, and a loaded
    // machine takes it past.
    const qint64 budget = fuzzSlowBudgetMs(html.size());
    const QString slow = fuzzSlowAgain(ms, budget, [&] {
        const QString half = html.left(html.size() / 2);
        QString reason;
        for (int attempt = 0; attempt < 3; ++attempt) {
            FuzzCpuTimer again;
            cut(html);
            const qint64 wholeMs = again.elapsed();
            again.restart();
            cut(half);
            const qint64 halfMs = qMax<qint64>(again.elapsed(), 10);
            if (wholeMs <= budget || wholeMs <= 3 * halfMs)
                return QString();
            reason = QString::number(wholeMs) + " ms, its first half " + QString::number(halfMs) + " ms";
        }
        return reason;
    });
    if (!slow.isEmpty())
        fuzzFail("slow input", slow);
    return 0;
}

#pragma once
// The long runs without a break a sender can write, as rows of a test table at 100 KB and 1 MB:
// the body, its text once shown whole, and whether it opens in parts. Tabs in pre are such a run
// too. A letter under marks is one cluster, kept to its first units, and so short enough to open
// whole.

#include <QString>
#include <QStringList>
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
        // Where white space is kept, blanks in a row are laid out as one piece as well.
        const QString tabs(n - 11, QLatin1Char('\t'));
        QTest::newRow(qPrintable("tabs in pre" + size)) << "<pre>" + tabs + "</pre>" << tabs << true;
        const QString marked = QStringLiteral("a") + marks(n / 2);
        QTest::newRow(qPrintable("one letter under marks" + size))
            << marked << marked.left(LongBody::kClusterUnits) << false;
        more(n, size);
    }
}

inline void addRows() {
    addRows([](int, const QString&) {});
}

// Columns "body" and "text" (what the pane shows once the rest is added): megabyte bodies whose
// cut keeps a long rest, a run of "<" after markup (cut to its text) and a long letter of Latin
// letters (the first use of a font of East Asia costs the process megabytes of its own).
inline void addLongCutRows() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    const int n = 1 << 20;
    QTest::newRow("angle brackets after markup") << "<p>qvfirst</p>" + QString(n - 14, QLatin1Char('<'))
                                                 << "qvfirst" + QString(n - 14, QLatin1Char('<'));
    const QString letter =
        QStringLiteral("Dear colleagues, this week the interface tests went on; please review them. ");
    QTest::newRow("a long letter") << "<p>" + letter.repeated(n / letter.size()) + "</p>"
                                   << letter.repeated(n / letter.size());
}

// Column "body": blanks kept by a style however it is written, at 100 KB and 1 MB, the blanks past
// the first part's length. The engine lays blanks in a row out as one piece where white space
// is kept: 16 000 tabs stopped the pane for half a second.
inline void addKeptBlankRows() {
    QTest::addColumn<QString>("body");
    const QStringList styles{QStringLiteral("white-space:normal;white-space:pre"),
                             QStringLiteral("font-family:white-space;white-space:pre"),
                             QStringLiteral("white-space:pre-wrap"), QStringLiteral("WHITE-SPACE:PRE")};
    for (const int kb : {100, 1024}) {
        for (const QString& style : styles) {
            if (kb > 100 && style != styles.first())
                continue;
            const QString tag = QStringLiteral("<div style=\"%1\">").arg(style);
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 KB").arg(style).arg(kb)))
                << tag + QString(kb * 1024 - tag.size() - 6, QLatin1Char('\t')) + QStringLiteral("</div>");
        }
    }
}

// Script: the longest run of blanks in a row under `root` (an expression of an element) where
// the engine keeps them, as its computed style says, up to a line end or a line break.
inline QString longestKeptBlanksScript(const QString& root) {
    return QStringLiteral("(function(){var root=%1;if(!root)return -1;var w=root.ownerDocument.defaultView;"
                          "var longest=0,run=0;function walk(n){for(var c=n.firstChild;c;c=c.nextSibling){"
                          "if(c.nodeType===3){var ws=w.getComputedStyle(c.parentNode).whiteSpace;"
                          "var kept=ws==='pre'||ws==='pre-wrap'||ws==='break-spaces';var t=c.data;"
                          "for(var i=0;i<t.length;++i){var ch=t.charAt(i);"
                          "if(kept&&(ch===' '||ch==='\\t')){if(++run>longest)longest=run;}else run=0;}}"
                          "else if(c.nodeType===1){if(c.tagName==='BR')run=0;walk(c);}}}"
                          "walk(root);return longest;})()")
        .arg(root);
}

} // namespace longruns

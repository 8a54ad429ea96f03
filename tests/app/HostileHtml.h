#pragma once
// Bodies any sender can write that cost an HTML parser far more than their length: each shape
// repeated up to a length, shared by the cost test and the hand-run benchmark.

#include <QString>
#include <QVector>

struct HostileShape {
    const char* name;
    QString (*make)(int chars);
};

inline QString repeatedTo(const QString& unit, int chars) {
    return unit.repeated(qMax(1, chars / unit.size()));
}

// `open` + `unit`, `unit` numbered from 0 on (pre, number, post), repeated up to a length.
inline QString numberedTo(const QString& open, const QString& pre, const QString& post, int chars) {
    QString s = open;
    for (int k = 0; s.size() < chars; ++k)
        s += pre + QString::number(k) + post;
    return s;
}

// A paragraph holding `count` distinct formatting elements with attributes of `attribute`
// characters, left open.
inline QString distinctFormatting(int count, int attribute) {
    QString s = QStringLiteral("<p>");
    for (int k = 0; k < count; ++k)
        s += QStringLiteral("<b title=\"") + QString::number(k) + QString(attribute, QLatin1Char('y')) +
             QStringLiteral("\">");
    return s;
}

inline const QVector<HostileShape>& hostileShapes() {
    static const QVector<HostileShape> shapes{
        {"plain text", [](int n) { return repeatedTo(QStringLiteral("plain words "), n); }},
        {"stray end tags", [](int n) { return repeatedTo(QStringLiteral("<div></q>"), n); }},
        {"stray ends inside spans",
         [](int n) {
             return QStringLiteral("<span>").repeated(200) + repeatedTo(QStringLiteral("</q>"), n);
         }},
        {"deep nesting", [](int n) { return repeatedTo(QStringLiteral("<div>"), n); }},
        {"crossed formatting", [](int n) { return repeatedTo(QStringLiteral("<b><i>x</b></i>"), n); }},
        {"formatting across blocks",
         [](int n) { return repeatedTo(QStringLiteral("<p><b x=1><div>t</p>"), n); }},
        {"comments", [](int n) { return repeatedTo(QStringLiteral("<!-- c -->"), n); }},
        {"unclosed comment",
         [](int n) { return QStringLiteral("<!--") + repeatedTo(QStringLiteral("<b>c"), n); }},
        {"huge attribute",
         [](int n) {
             return QStringLiteral("<p title=\"") + QString(n, QLatin1Char('a')) + QStringLiteral("\">x</p>");
         }},
        {"unclosed attribute",
         [](int n) { return QStringLiteral("<p title=\"") + repeatedTo(QStringLiteral("<b>"), n); }},
        {"many attributes",
         [](int n) { return QStringLiteral("<p ") + repeatedTo(QStringLiteral("a b c "), n) + ">x"; }},
        {"tables", [](int n) { return repeatedTo(QStringLiteral("<table><tr><td>x</td></tr></table>"), n); }},
        {"nested tables", [](int n) { return repeatedTo(QStringLiteral("<table><tr><td>"), n); }},
        {"cells out of tables",
         [](int n) { return QStringLiteral("<table>") + repeatedTo(QStringLiteral("<div><tr></div>"), n); }},
        {"long attribute opened again",
         [](int n) {
             return QStringLiteral("<p><b style=\"") + QString(n / 2, QLatin1Char('y')) +
                    QStringLiteral("\">") + repeatedTo(QStringLiteral("<p><b x=1><div>t</p>"), n / 2);
         }},
        // Formatting the parser opens again at every later list item or block: one more distinct
        // element at each item, or a paragraph of many before many blocks.
        {"formatting opened at every item",
         [](int n) {
             return numberedTo(QStringLiteral("<ul>"), QStringLiteral("<li><b c="), QStringLiteral(">t"), n);
         }},
        {"distinct formatting before blocks",
         [](int n) { return distinctFormatting(200, 4) + repeatedTo(QStringLiteral("<div>t</div>"), n); }},
        {"formatting with attributes before paragraphs",
         [](int n) { return distinctFormatting(200, 240) + repeatedTo(QStringLiteral("<p>t"), n); }},
        {"formatting open at a table",
         [](int n) {
             return distinctFormatting(200, 4) + QStringLiteral("<table>") +
                    repeatedTo(QStringLiteral("t<tr>"), n);
         }},
        {"table left open",
         [](int n) { return QStringLiteral("<div><table>") + repeatedTo(QStringLiteral("<p>t</p>"), n); }},
        {"text fostered out of tables",
         [](int n) { return QStringLiteral("<div>") + repeatedTo(QStringLiteral("<table>t</table>"), n); }},
        // Rows inside SVG, which the parser reads as SVG elements nesting ever deeper, and a pass
        // reading them as rows saw closing each other.
        {"rows inside SVG",
         [](int n) {
             return repeatedTo(
                 QStringLiteral("<tr><ul><font color=red face=f1></a><object><hr>&nbsp;<svg><blockquote>"),
                 n);
         }},
        {"entities", [](int n) { return repeatedTo(QStringLiteral("&amp;&lt;&#x4e2d;&nbsp;"), n); }},
        {"open braces", [](int n) { return QString(n, QLatin1Char('{')); }},
        {"open angle brackets", [](int n) { return QString(n, QLatin1Char('<')); }},
        // A formatting element left open in every list item: the parser opens the three alike it
        // holds again inside each later item, a short tree a piece and a cut five times the body.
        {"formatting left open in every item",
         [](int n) { return repeatedTo(QStringLiteral("<li><b>"), n); }},
        // Formatting open across the items of a list and closed by each item's end: the first pass
        // writes the end tags of all of it, a prepared body twice the body, and the tree held at
        // once is counted against the body's own length.
        {"formatting held across items",
         [](int n) {
             return QStringLiteral("<ul>") +
                    repeatedTo(QStringLiteral("<b>").repeated(8) + "<dd></li><li>", n);
         }},
    };
    return shapes;
}

// The body of the shape of that name up to a length; a name no shape has is a fault of the test.
inline QString hostileShape(const char* name, int chars) {
    for (const HostileShape& s : hostileShapes())
        if (qstrcmp(s.name, name) == 0)
            return s.make(chars);
    qFatal("no hostile shape \"%s\"", name);
}

// Dense bodies of small elements as ordinary mail has them, at the top or inside elements that
// never close, each with a tag the cut must keep every one of.
struct DenseBody {
    const char* name;
    QString (*make)(int chars);
    const char* tag;
};

inline const QVector<DenseBody>& denseBodies() {
    static const QVector<DenseBody> bodies{
        {"bold letters", [](int n) { return repeatedTo(QStringLiteral("<b>x</b>"), n); }, "<b>"},
        {"bold letters in a block",
         [](int n) { return QStringLiteral("<div>") + repeatedTo(QStringLiteral("<b>x</b>"), n); }, "<b>"},
        {"list",
         [](int n) { return QStringLiteral("<ul>") + repeatedTo(QStringLiteral("<li>item text</li>"), n); },
         "<li>"},
        {"list of open items",
         [](int n) { return QStringLiteral("<ul>") + repeatedTo(QStringLiteral("<li>item"), n); }, "<li>"},
        {"paragraphs of words",
         [](int n) {
             return QStringLiteral("<div>") + repeatedTo(QStringLiteral("<p>a<b>b</b> <i>c</i></p>"), n);
         },
         "<i>"},
        {"line breaks", [](int n) { return QStringLiteral("<div>") + repeatedTo(QStringLiteral("<br>"), n); },
         "<br>"},
        // The parser keeps three alike in its list of formatting: the fourth leaves the first out.
        {"identical fonts nested four deep around blocks",
         [](int n) {
             return QStringLiteral("<font face=\"Arial\">").repeated(4) +
                    repeatedTo(QStringLiteral("<div>a <i>b</i> c</div>"), n);
         },
         "<i>"},
        {"table cells",
         [](int n) {
             return QStringLiteral("<table>") +
                    repeatedTo(QStringLiteral("<tr><td>a</td><td><b>b</b></td></tr>"), n);
         },
         "<td>"},
        {"rows of plain cells",
         [](int n) {
             return QStringLiteral("<table>") +
                    repeatedTo(QStringLiteral("<tr><td>a</td><td>b</td></tr>"), n);
         },
         "<td>"},
        {"mail in a layout table",
         [](int n) {
             return QStringLiteral("<table width=\"600\"><tr><td><div style=\"font-family: Arial\">") +
                    repeatedTo(QStringLiteral("<p>a <b>b</b> <a href=\"http://h/\">c</a></p>"), n);
         },
         "<b>"},
        // Now and then a link inside a link, long enough that a piece begins inside it: the
        // pieces around it are parsed again as one.
        {"paragraphs with links inside links",
         [](int n) {
             return QStringLiteral("<div>") +
                    repeatedTo(QStringLiteral("<p>a<b>b</b> <i>c</i></p>").repeated(200) +
                                   QStringLiteral("<p><a href=\"http://h/1\">") +
                                   QStringLiteral("<b>b</b> <i>c</i> ").repeated(120) +
                                   QStringLiteral("<a href=\"http://h/2\">d</a> ") +
                                   QStringLiteral("<b>b</b> <i>c</i> ").repeated(120) +
                                   QStringLiteral("</a></p>"),
                               n);
         },
         "<i>"},
    };
    return bodies;
}

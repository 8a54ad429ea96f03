/*
 * Walks the HTML from one < to the next >, checks the tag name against a fixed list, then eats the
 * attributes one at a time from the front of what is left. The first refusal ends the walk and, if
 * asked, leaves its reason in why. Text between tags is not examined, and HTML without a < passes.
 */
#pragma once
// Checks display HTML of a message against what the client itself writes: only its own tags and
// attributes, event handlers only with the client's fixed calls, addresses only of the allowed
// kinds. Shared by the tests and the fuzz target.

#include <QRegExp>
#include <QSet>
#include <QString>

inline bool isSafeDisplayHtml(const QString& html, QString* why = nullptr) {
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    static const QSet<QString> tags{"br", "img", "a", "span", "div", "/a", "/span", "/div", "/img"};
    static const QSet<QString> attrs{"src",   "title",   "style",      "href",         "target",
                                     "rel",   "width",   "height",     "class",        "id",
                                     "mntag", "onclick", "ondblclick", "oncontextmenu"};
    // Compared as whole strings with case, so an extra space or a second statement in a handler is
    // refused.
    static const QSet<QString> handlers{
        "jsobject.imageDoubleClick(src);",  "jsobject.imageContextMenu(src);",
        "jsobject.imageMouseClick(src);",   "jsobject.openTaskDetail(title);",
        "jsobject.linksMouseClicked(href)", "jsobject.downloadOfflineFile(this.rel)",
        "jsobject.openAppWebWin(this.rel)"};
    const QRegExp nameRe(QStringLiteral("^<(/?[A-Za-z]+)"));
    const QRegExp attrRe(QStringLiteral("^\\s+([A-Za-z-]+)\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
    int pos = 0;
    while (true) {
        const int open = html.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            return true;
        // A > inside a quoted value also ends the tag here; the cut-off quote then fails as stray
        // text.
        const int close = html.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            return fail(QStringLiteral("unclosed <"));
        const QString tag = html.mid(open, close - open + 1);
        QRegExp n = nameRe;
        if (n.indexIn(tag) != 0 || !tags.contains(n.cap(1).toLower()))
            return fail(QStringLiteral("tag ") + tag);
        // Drops the name and the final >. For <br/> the name match takes 3 of 5 characters,
        // leaving "/", which the check after the loop accepts.
        QString rest = tag.mid(n.matchedLength(), tag.size() - n.matchedLength() - 1);
        while (true) {
            QRegExp a = attrRe;
            if (a.indexIn(rest) != 0)
                break;
            const QString name = a.cap(1).toLower();
            // Either quote style may be used; the opening quote tells which capture holds the
            // value, which may be empty.
            const QString value = a.cap(2).startsWith(QLatin1Char('"')) ? a.cap(3) : a.cap(4);
            if (!attrs.contains(name))
                return fail(QStringLiteral("attribute ") + name);
            if (name.startsWith(QLatin1String("on")) && !handlers.contains(value))
                return fail(QStringLiteral("handler ") + value);
            // The match must start at index 0, so an allowed scheme further along does not count.
            if (name == QLatin1String("href") && value != QLatin1String("javascript:void(0);") &&
                QRegExp(QStringLiteral("((https?|news|gopher|telnet|ftp|file)://|www)"), Qt::CaseInsensitive)
                        .indexIn(value) != 0)
                return fail(QStringLiteral("href ") + value);
            if (name == QLatin1String("src") &&
                !QRegExp(QStringLiteral("^(qrc:|file:///|https?://).*"), Qt::CaseInsensitive)
                     .exactMatch(value))
                return fail(QStringLiteral("src ") + value);
            if (name == QLatin1String("style") &&
                (value.contains(QLatin1String("url("), Qt::CaseInsensitive) ||
                 value.contains(QLatin1String("expression"), Qt::CaseInsensitive)))
                return fail(QStringLiteral("style ") + value);
            // Applies to each attribute, title and rel included, after leading blanks are trimmed.
            if (value.trimmed().startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive) &&
                value != QLatin1String("javascript:void(0);"))
                return fail(QStringLiteral("script address ") + value);
            rest = rest.mid(a.matchedLength());
        }
        // Whatever the attribute pattern could not eat ends up here, such as an unquoted value or
        // an attribute without one.
        if (!rest.trimmed().isEmpty() && rest.trimmed() != QLatin1String("/"))
            return fail(QStringLiteral("stray text in tag ") + tag);
        pos = close + 1;
    }
}

#include "im/chatview/MsgLongBody.h"

#include "im/chatview/MsgHtmlBlocks.h"

#include <QJsonObject>
#include <QStringList>

namespace {
// Elements without an end tag: they never stay open.
bool isVoid(const QString& name) {
    static const QStringList names{QStringLiteral("img"),  QStringLiteral("br"),    QStringLiteral("wbr"),
                                   QStringLiteral("hr"),   QStringLiteral("input"), QStringLiteral("meta"),
                                   QStringLiteral("link"), QStringLiteral("col"),   QStringLiteral("area"),
                                   QStringLiteral("base"), QStringLiteral("source")};
    return names.contains(name);
}

QString tagName(const QString& tag) {
    int i = tag.startsWith(QLatin1String("</")) ? 2 : 1;
    const int start = i;
    while (i < tag.size() && (tag.at(i).isLetterOrNumber()))
        ++i;
    return tag.mid(start, i - start).toLower();
}

bool breaksLine(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

// Length of the entity at `i` ("&amp;", "&#123;"), 0 when none starts there. Entities are short:
// a "&" without its ";" close by is a plain character.
int entityLength(const QString& html, int i) {
    const int end = qMin(html.size(), i + 12);
    for (int j = i + 1; j < end; ++j) {
        const QChar c = html.at(j);
        if (c == QLatin1Char(';'))
            return j > i + 1 ? j - i + 1 : 0;
        if (!c.isLetterOrNumber() && c != QLatin1Char('#'))
            return 0;
    }
    return 0;
}

} // namespace

QString MsgLongBody::showRestText() { return QStringLiteral("显示全部"); }

QString MsgLongBody::control(const QString& msgId) {
    // The id travels in an envelope: an id is text from the server, never script.
    const QString envelope = MsgHtmlBlocks::envelope(QJsonObject{{QStringLiteral("msgId"), msgId}});
    return QLatin1String("<span class=\"msg_showrest\" onclick=\"jsobject.showRestOfMessage('") + envelope +
           // An embedding of its own, left to right: a direction override the sender left open in
           // the body ends before the control and does not turn it round.
           QLatin1String(
               "');\" style=\"color:dodgerblue;cursor:pointer;unicode-bidi:embed;direction:ltr;\">") +
           QStringLiteral("……") + showRestText() + QLatin1String("</span>");
}

MsgLongBody::Parts MsgLongBody::prepare(const QString& html, int shown, int run) {
    const int n = html.size();
    QString out;
    out.reserve(n + n / qMax(1, run) * 5 + 256);
    QStringList open;  // the opening tags, as written, of the elements open here
    QStringList names; // and their names
    int text = 0;
    int inRun = 0;
    bool noClose = false;
    int i = 0;
    while (i < n) {
        const QChar c = html.at(i);
        // Once no ">" follows, every later "<" is text: looking again would cost the rest each time.
        const int close = c == QLatin1Char('<') && !noClose ? html.indexOf(QLatin1Char('>'), i) : -1;
        if (c == QLatin1Char('<') && close < 0)
            noClose = true;
        if (close >= 0) {
            const QString tag = html.mid(i, close - i + 1);
            const QString name = tagName(tag);
            if (tag.startsWith(QLatin1String("</"))) {
                // Only the innermost few: a stray end tag must not cost a walk of a deep stack.
                for (int k = names.size() - 1; k >= qMax(0, names.size() - 32); --k) {
                    if (names.at(k) == name) {
                        open.erase(open.begin() + k, open.end());
                        names.erase(names.begin() + k, names.end());
                        break;
                    }
                }
            } else if (!name.isEmpty() && !isVoid(name) && !tag.endsWith(QLatin1String("/>"))) {
                open.append(tag);
                names.append(name);
            }
            if (name == QLatin1String("br") || name == QLatin1String("wbr"))
                inRun = 0;
            out += tag;
            i = close + 1;
            continue;
        }
        if (text >= shown) {
            // Closed here, opened again at the start of the rest: both parts are whole. The rest
            // is taken as it is; its break points are made when it is shown.
            QString rest;
            for (const QString& t : qAsConst(open))
                rest += t;
            rest += html.midRef(i);
            for (int k = names.size() - 1; k >= 0; --k)
                out += QLatin1String("</") + names.at(k) + QLatin1Char('>');
            return {out, rest};
        }
        const int entity = c == QLatin1Char('&') ? entityLength(html, i) : 0;
        const int len = entity > 0 ? entity : (c.isHighSurrogate() && i + 1 < n ? 2 : 1);
        if (breaksLine(c)) {
            inRun = 0;
        } else if (++inRun > run) {
            out += QLatin1String("<wbr>");
            inRun = 1;
        }
        if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else
            out += html.midRef(i, len);
        i += len;
        ++text;
    }
    return {out, QString()};
}

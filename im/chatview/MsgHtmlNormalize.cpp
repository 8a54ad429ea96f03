#include "im/chatview/MsgHtmlNormalize.h"

#include <QRegExp>
#include <QStringList>

namespace {

QRegExp ci(const QString& pattern) { return QRegExp(pattern, Qt::CaseInsensitive); }

QString bodyPart(const QString& html)
{
    QRegExp body = ci(QStringLiteral("(<body[^>]*>)(.*)(</body>)"));
    return body.indexIn(html) >= 0 ? body.cap(2) : html;
}

// Every tag but the picture tag goes: the plain expression keeps any tag whose name begins with
// i, m or g, which would let an iframe, a meta refresh or an input through.
void stripTags(QString& text)
{
    text.remove(ci(QStringLiteral("<[^img][^>]*>")));
    text.remove(ci(QStringLiteral("<(?!img[\\s/>])[img][^>]*>")));
}

void cutTrailingBreak(QString& text)
{
    if (text.endsWith(QLatin1String("<br>")))
        text.truncate(text.lastIndexOf(QLatin1String("<br>")));
}

} // namespace

QString msgHtmlFromPaste(const QString& html)
{
    QString text = bodyPart(html);
    static const QStringList blockEnds{
        QStringLiteral("<br[^>]*/>"), QStringLiteral("<br[^>]*>"), QStringLiteral("</p>"), QStringLiteral("</div>"),
        QStringLiteral("</dl>"), QStringLiteral("</h1>"), QStringLiteral("</h2>"), QStringLiteral("</h3>"),
        QStringLiteral("</h4>"), QStringLiteral("</h5>"), QStringLiteral("</h6>"), QStringLiteral("</ol>"),
        QStringLiteral("</ul>"), QStringLiteral("</blockquote>")};
    for (const QString& p : blockEnds)
        text.replace(ci(p), QStringLiteral("\r\n"));
    stripTags(text);
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.remove(ci(QStringLiteral("\r|\n")));
    text.replace(ci(QStringLiteral("(<br>)+")), QStringLiteral("<br>"));
    cutTrailingBreak(text);
    return text;
}

QString msgHtmlFromEditor(const QString& html)
{
    QString text = bodyPart(html);
    text.replace(ci(QStringLiteral("<br[^>]*/>")), QStringLiteral("\r\n"));
    text.replace(ci(QStringLiteral("<br[^>]*>")), QStringLiteral("\r\n"));
    stripTags(text);
    text.replace(QLatin1String("\r\n\n"), QLatin1String("<br>"));
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.replace(ci(QStringLiteral("\r|\n")), QStringLiteral("<br>"));
    if (text.startsWith(QLatin1String("<br>")))
        text.remove(0, 4);
    cutTrailingBreak(text);
    return text;
}

#include "im/chatview/MsgShotImgDownload.h"

#include "app/ChatTextHelpers.h"

#include <QRegExp>

QString MsgShotImgDownload::decorateLinks(const QString& html)
{
    QRegExp tag(imageTagPattern(), Qt::CaseInsensitive);
    tag.setMinimal(true);
    QString out;
    int pos = 0;
    int at;
    while ((at = tag.indexIn(html, pos)) >= 0) {
        out += decorateUrls(html.mid(pos, at - pos));
        out += tag.cap(0);
        pos = at + tag.matchedLength();
    }
    if (pos < html.size())
        out += decorateUrls(html.mid(pos));
    return out;
}

QString MsgShotImgDownload::decorateUrls(const QString& text)
{
    // ".-:" and "*-." are ranges: the host part also takes "/", the path part "*" to ".".
    static const QRegExp pattern(QStringLiteral("((https?|news|gopher|telnet|ftp|file)://|www.)[A-Za-z0-9.-:]+"
                                                "(/[A-Za-z0-9?&=;+!'()*-._~%\u4e00-\u9fa5\uff08\uff09]*)*"),
                                 Qt::CaseInsensitive);
    QRegExp re = pattern;
    QString out;
    int pos = 0;
    int at;
    while ((at = re.indexIn(text, pos)) >= 0) {
        const int len = re.matchedLength();
        if (len <= 0)
            break;
        out += decorateTaskIds(text.mid(pos, at - pos));
        const QString m = text.mid(at, len);
        QString anchor = QLatin1String("<a href=\"") + m
            + QLatin1String("\" style=\"color:dodgerblue\" onclick=\"jsobject.linksMouseClicked(href)\" target=\"_blank\">")
            + m + QLatin1String("</a>");
        anchor.replace(QLatin1String("<a href=\"www"), QLatin1String("<a href=\"http://www"));
        out += anchor;
        pos = at + len;
    }
    out += decorateTaskIds(text.mid(pos));
    return out;
}

QString MsgShotImgDownload::decorateTaskIds(const QString& text) { return linkTaskIds(text); }

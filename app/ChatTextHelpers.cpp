#include "app/ChatTextHelpers.h"

#include "app/ImageTagScanner.h"
#include "app/MediaCache.h"
#include "app/MsgRecords.h"
#include "app/SafeHtml.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegExp>

#include <limits>

namespace {

QJsonObject bodyJson(const QString& body) {
    return QJsonDocument::fromJson(stripBodyHeader(body).toUtf8()).object();
}

// A JSON number truncated to 64 bits; out-of-range values are clamped instead of overflowing.
qint64 truncatedSize(const QJsonValue& v) {
    const double d = v.toDouble();
    if (!(d == d))
        return 0;
    if (d >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

bool isWordChar(const QString& c) {
    static const QRegExp re(QStringLiteral("[A-Za-z0-9]"), Qt::CaseInsensitive);
    return !c.isEmpty() && re.exactMatch(c);
}

// What removing the matches of "<[^img][^>]*>" (case-insensitive) leaves, in one pass: each
// "<" whose next character is none of i, m, g up to the first ">" after that character.
QString removeTagsNotOpeningWithImg(const QString& text) {
    const int n = text.size();
    QString out;
    out.reserve(n);
    int pos = 0;
    int gt = -1; // the first ">" at or after the last place looked from
    for (int i = text.indexOf(QLatin1Char('<')); i >= 0 && i + 1 < n;
         i = text.indexOf(QLatin1Char('<'), i + 1)) {
        if (i < pos)
            continue;
        const QChar c = text.at(i + 1).toLower();
        if (c == QLatin1Char('i') || c == QLatin1Char('m') || c == QLatin1Char('g'))
            continue;
        if (gt < i + 2)
            gt = text.indexOf(QLatin1Char('>'), i + 2);
        if (gt < 0)
            break; // no tag can close after this or any later "<"
        out += text.midRef(pos, i - pos);
        pos = gt + 1;
        i = gt;
    }
    out += text.midRef(pos);
    return out;
}

const QString kLinkedImageOpen = QStringLiteral("<img title='双击查看原图' style=\"max-width:100%;\"  "
                                                "ondblclick=\"jsobject.imageDoubleClick(src);\" "
                                                "oncontextmenu=\"jsobject.imageContextMenu(src);\" "
                                                "onclick=\"jsobject.imageMouseClick(src);\" src=\"");

} // namespace

QString imageTagPattern() { return QStringLiteral("\\<img[^\\>]*src\\s*=\\s*\"([^\"]*)\"[^\\>]*\\>"); }

int bodyHeaderLength(const QString& body) {
    // Only at the very start: a search through the body would find "{…}*" inside the text, cut
    // the text before it away, and cost a scan to the end for every "{" of a hostile body.
    if (!body.startsWith(QLatin1Char('{')))
        return 0;
    const int close = body.indexOf(QLatin1Char('}'));
    if (close < 0 || close + 1 >= body.size() || body.at(close + 1) != QLatin1Char('*'))
        return 0;
    return close + 2;
}

QString stripBodyHeader(const QString& body) { return body.mid(bodyHeaderLength(body)); }

QString htmlToPlainSummary(const QString& html) {
    QString text = html;
    text = removeTagsNotOpeningWithImg(text);
    ImageTagScanner tags(text);
    QString out;
    int pos = 0;
    while (tags.next(pos)) {
        out += text.midRef(pos, tags.position() - pos);
        const QString src = tags.source();
        if (src.startsWith(QLatin1String(":/")) || src.startsWith(QLatin1String("qrc:/")))
            out += QStringLiteral("[表情]");
        else
            out += QStringLiteral("[图片]");
        pos = tags.position() + tags.length();
    }
    out += text.midRef(pos);
    return out;
}

bool bodyToDisplayLines(const QString& body, QString& html) {
    html = stripBodyHeader(body);
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return !ImageTagScanner(html).next(0);
}

QString rewriteImageTags(const QString& html,
                         const std::function<QString(const QString& tag, const QString& src)>& rewrite) {
    QString out;
    out.reserve(html.size());
    ImageTagScanner tags(html);
    int pos = 0;
    while (tags.next(pos)) {
        out += html.midRef(pos, tags.position() - pos);
        pos = tags.position() + tags.length();
        out += rewrite(tags.tag(), tags.source());
    }
    out += html.midRef(pos);
    return out;
}

QString faceImagesToResources(const QString& html) {
    return rewriteImageTags(html, [](const QString& tag, const QString& src) {
        if (!src.startsWith(QLatin1String("faceimages/")))
            return tag;
        QString newTag = tag;
        newTag.replace(src, src + QLatin1String(".gif"));
        newTag.replace(QLatin1String("faceimages/"), QLatin1String(":/faceimages/faceimages/"));
        return newTag;
    });
}

QString removeFaceImages(const QString& html) {
    return rewriteImageTags(html, [](const QString& tag, const QString& src) {
        return src.startsWith(QLatin1String("faceimages/")) ? QString() : tag;
    });
}

bool classifyMessageImages(const QString& html) {
    ImageTagScanner tags(html);
    int pos = 0;
    while (tags.next(pos)) {
        pos = tags.position() + tags.length();
        const QString src = tags.source();
        if (!src.startsWith(QLatin1String(":/")) && !src.startsWith(QLatin1String("faceimages")) &&
            !src.startsWith(QLatin1String("http")))
            return true;
    }
    return false;
}

QString linkTaskIds(const QString& text) {
    // The class names both cases already: a case-sensitive search finds the same, without
    // folding every character of a long body.
    QRegExp re(QStringLiteral("([A-Za-z]{1})[0-9]{3,8}"), Qt::CaseSensitive);
    QString out;
    int pos = 0;
    int at;
    while ((at = re.indexIn(text, pos)) >= 0) {
        const int len = re.matchedLength();
        out += text.midRef(pos, at - pos);
        const QString match = text.mid(at, len);
        const QString before = at > 0 ? text.mid(at - 1, 1) : QString();
        const QString after = text.mid(at + len, 1);
        if (isWordChar(before) || isWordChar(after)) {
            out += match;
        } else {
            out += QLatin1String("<span title='") + match +
                   QLatin1String("' onclick=\"jsobject.openTaskDetail(title);\" "
                                 "style=\"color:dodgerblue;display:inline-block;cursor:pointer;"
                                 "text-decoration:underline;\">") +
                   match + QLatin1String("</span>");
        }
        pos = at + len;
    }
    out += text.midRef(pos);
    return out;
}

QString linkUrls(const QString& text) {
    // The dot after "www" is a literal one: "www" before any other character is no address, and in HTML that
    // character may open a tag ("www<br>" would put a tag inside the link).
    static const QRegExp pattern(
        QStringLiteral("((https?|news|gopher|telnet|ftp|file)://|www\\.)[A-Za-z0-9.:-]+"
                       "(/[A-Za-z0-9?&=#;+!'()*-._~%\u4e00-\u9fa5\uff08\uff09]*)*"),
        Qt::CaseInsensitive);
    // Every address has "://" or "www": a text without either is not searched character by
    // character with the case-folding pattern.
    if (!text.contains(QLatin1String("://")) && !text.contains(QLatin1String("www"), Qt::CaseInsensitive))
        return linkTaskIds(text);
    QRegExp re = pattern;
    QString out;
    int pos = 0;
    int at;
    while ((at = re.indexIn(text, pos)) >= 0) {
        const int len = re.matchedLength();
        if (len == 0)
            break;
        out += linkTaskIds(text.mid(pos, at - pos));
        const QString match = text.mid(at, len);
        QString anchor =
            QLatin1String("<a href=\"") + match +
            QLatin1String("\" style=\"color:dodgerblue\" onclick=\"jsobject.linksMouseClicked(href)\" "
                          "target=\"_blank\">") +
            match + QLatin1String("</a>");
        anchor.replace(QLatin1String("<a href=\"www"), QLatin1String("<a href=\"http://www"));
        out += anchor;
        pos = at + len;
    }
    out += linkTaskIds(text.mid(pos));
    return out;
}

QString imagesAndLinksToDisplayHtml(const QString& html) {
    const QString safe = cutToAllowedHtml(html);
    ImageTagScanner tags(safe);
    QString out;
    int pos = 0;
    while (tags.next(pos)) {
        out += linkUrls(safe.mid(pos, tags.position() - pos));
        const QString src = tags.source();
        if (src.startsWith(QLatin1String(":/")))
            out += QLatin1String("<img src=\"qrc") + src + QLatin1String("\">");
        else
            out += kLinkedImageOpen + localFileUrl(src) + QLatin1String("\"/>");
        pos = tags.position() + tags.length();
    }
    out += linkUrls(safe.mid(pos));
    return out;
}

void appendOfflineFileHtml(MsgInformation& msg) {
    const QJsonObject obj = bodyJson(msg.body);
    if (obj.isEmpty() || obj.value(QLatin1String("msgopt")).toString() != QLatin1String("onlinemsg"))
        return;
    const QJsonObject data = obj.value(QLatin1String("data")).toObject();
    msg.fileId = data.value(QLatin1String("fileid")).toString();
    msg.fileName = data.value(QLatin1String("filename")).toString();
    msg.fileUrl = data.value(QLatin1String("url")).toString();
    msg.fileSize = truncatedSize(data.value(QLatin1String("filesize")));
    const QString rel = QString::fromLatin1(QJsonDocument(data).toJson(QJsonDocument::Compact).toBase64());
    msg.displayHtml +=
        QLatin1String("<div>") + QStringLiteral("<span style=\"font-family:微软雅黑;\">") +
        QStringLiteral("发送离线文件：<a rel=\"") + rel +
        QLatin1String("\" href=\"javascript:void(0);\" onclick=\"jsobject.downloadOfflineFile(this.rel)\" "
                      "style=\"color:#4EA9E9;\">") +
        escapeHtml(msg.fileName) + QLatin1String("</a>") + QLatin1String("</span>") + QLatin1String("</div>");
}

void parseVoiceMessage(const QString& body, QString& displayText, MsgVoiceInfo& voice) {
    const QJsonObject obj = bodyJson(body);
    if (obj.isEmpty())
        return;
    const QJsonObject data = obj.value(QLatin1String("data")).toObject();
    voice.fileId = data.value(QLatin1String("fileid")).toString();
    voice.fileName = data.value(QLatin1String("filename")).toString();
    voice.url = data.value(QLatin1String("url")).toString();
    voice.fileSize = truncatedSize(data.value(QLatin1String("filesize")));
    voice.duration = data.value(QLatin1String("duration")).toString().toInt();
    displayText = QStringLiteral("发送语音消息");
}

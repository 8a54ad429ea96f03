#include "app/MessageSummary.h"

#include "app/ChatMessageHtml.h"
#include "app/ChatNotices.h"
#include "app/ChatTextHelpers.h"
#include "app/DirectoryLookup.h"
#include "app/MsgRecords.h"
#include "app/SafeHtml.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

QString messageSummaryText(DirectoryLookup& hub, UserChatWidgetType kind, UserChatMsgType type,
                           const QString& senderId, const QString& body, const QString& chatObjId,
                           bool full) {
    if (body.isEmpty())
        return QString();
    DirectoryItem item;
    QString text;
    if ((kind == GROUP_CHAT_WIDGET || kind == DEPT_CHAT_WIDGET) && type != MSG_SYS_GROUP_NOTIFY) {
        hub.getUser(senderId, &item);
        text = item.name + QLatin1Char(':');
    } else if (kind == APP_CHAT_WIDGET && hub.findApp(senderId, &item)) {
        text = item.name + QLatin1Char(':');
    }

    if (type == MSG_TEXT) {
        QString html;
        MsgFontInfo font;
        bool ignored = false;
        // The display HTML keeps the body's text as entities; the summary escapes once, below.
        if (full) {
            messageBodyToHtml(body, html, font, ignored);
            text += decodeHtmlEntities(htmlToPlainSummary(html));
        } else {
            // A line of 40 characters needs the first page, and of the rest only as much as it
            // takes: decorated whole, a long body held the GUI thread at every arrival.
            std::shared_ptr<const ChatBodyRest> rest;
            QString restPictures;
            messageBodyToFirstPage(body, html, rest, restPictures, font, ignored);
            QString line = decodeHtmlEntities(htmlToPlainSummary(html));
            // A first page of little text (line ends, pictures): the cut of as much as the
            // transcript once showed at most. Decoration adds only markup, which the line drops,
            // and emoticons, which the cut is given here.
            if (rest && text.size() + line.size() <= 40)
                line = decodeHtmlEntities(
                    htmlToPlainSummary(faceImagesToResources(messageBodyToCut(body, font, 100000))));
            text += line;
        }
    } else if (type == MSG_VOICE) {
        text += QStringLiteral("发送语音消息");
    } else if (type == MSG_TRANSFER) {
        text += QStringLiteral("发送离线文件：");
        const QJsonObject obj = QJsonDocument::fromJson(body.toUtf8()).object();
        if (obj.value(QLatin1String("msgopt")).toString() == QLatin1String("onlinemsg"))
            text += obj.value(QLatin1String("data")).toObject().value(QLatin1String("filename")).toString();
    } else if (type == MSG_OA) {
        QString html;
        AppNoticeInfo card;
        appNoticeHtml(body, html, card);
        text += card.title;
    } else if (type >= MSG_LOCAL_NOTICE_OK && type <= MSG_LOCAL_NOTICE_104) {
        // This client writes these bodies as HTML: their first line is read as text.
        const int br = body.indexOf(QLatin1String("<br>"));
        text += decodeHtmlEntities(htmlToPlainSummary(br < 0 ? body : body.left(br)));
    } else if (type == MSG_SYS_GROUP_NOTIFY) {
        const QString root = hub.companyRootId();
        QString line;
        GroupNoticeInfo notice;
        MsgFontInfo font;
        groupNoticePlainText(hub, body, line, notice, font, chatObjId, !root.isEmpty() && root == chatObjId);
        text += line;
    }

    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    // Cut before escaping, so no entity is cut in two.
    const bool cut = !full && text.size() > 40;
    if (cut)
        text.truncate(text.at(39).isHighSurrogate() ? 39 : 40);
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    if (cut)
        text += QLatin1String("...");
    return text;
}

QString messageSummaryLine(const QString& summary) { return decodeHtmlEntities(summary); }

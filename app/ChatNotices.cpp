/*
 * Turns the JSON bodies of two kinds of system message into something to show: a one-line sentence
 * about a group or department change, and an HTML card for an application notice. Both parse the
 * body, copy its raw fields into an info struct for the caller, then build the text from them.
 * Names in a sentence come from the directory and the session, and one composer serves the HTML
 * and the plain variant. A card uses only its body and the picture cache. Text from a body or the
 * directory is escaped as it enters the markup, not when it is stored.
 */
#include "app/ChatNotices.h"

#include "app/ChatTextHelpers.h"
#include "app/DirectoryLookup.h"
#include "app/MediaCache.h"
#include "app/MsgRecords.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"

#include <QColor>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// A missing key and a value that is not a JSON string both give an empty string, which is how the
// card recognises a part it has to leave out.
QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

// The limit counts UTF-16 code units and the dots come on top: with max 20, a string of 20 units
// stays as it is and one of 21 becomes 23.
QString cut(const QString& s, int max) { return s.size() > max ? s.left(max) + QLatin1String("...") : s; }

// Returns true only when every name it looked up was found. The outputs are filled in stages, so
// false does not mean they are untouched: notice and font are set once the body parses, and line
// also when only some names are missing.
bool composeLine(DirectoryLookup& directory, const QString& body, QString& line, GroupNoticeInfo& notice,
                 MsgFontInfo& font, const QString& chatObjId, bool companyWide, bool escaped) {
    // Malformed JSON gives a null document, whose object is empty, so it leaves here just as "{}"
    // does, with all outputs as they were.
    const QJsonObject obj = QJsonDocument::fromJson(body.toUtf8()).object();
    if (obj.isEmpty())
        return false;
    font.pointSize = 10;
    font.bold = true;
    font.color = QColor(180, 180, 180, 255).rgba();

    notice.group = text(obj, "group");
    notice.operation = text(obj, "operation");
    notice.operatorId = text(obj, "operator");
    notice.users.clear();
    for (const QJsonValue v : obj.value(QLatin1String("users")).toArray())
        notice.users << v.toString();

    // Applied to each name rather than to the finished sentence. With escaped false the names stay
    // raw, so that line must not be used as HTML.
    auto esc = [escaped](const QString& s) { return escaped ? escapeHtml(s) : s; };
    bool complete = true;
    const QString self = getUserId();
    QString op;
    // Only the sentences of these two groups name the operator. For department changes it is not
    // looked up, so an unknown operator does not make those incomplete.
    if (notice.group == QLatin1String("group_user_rel") || notice.group == QLatin1String("group")) {
        DirectoryItem item;
        // The test for empty keeps a notice without an operator from reading as "您" while the
        // session has no user id.
        if (!notice.operatorId.isEmpty() && notice.operatorId == self)
            op = QStringLiteral("您");
        else if (directory.getUser(notice.operatorId, &item))
            op = esc(item.name);
        else
            complete = false;
    }
    QString users;
    // Each name brings its own separator and the last one is chopped below: the own id and a user
    // A give "您、A、", then "您、A". Unknown users are skipped and make the result incomplete.
    for (const QString& id : notice.users) {
        QString name;
        if (!id.isEmpty() && id == self)
            users += QStringLiteral("您、");
        else if (directory.personName(id, &name))
            users += esc(name) + QStringLiteral("、");
        else
            complete = false;
    }
    if (users.endsWith(QStringLiteral("、")))
        users.chop(1);

    const QString& g = notice.group;
    const QString& o = notice.operation;
    QString result;
    if (g == QLatin1String("group_user_rel") && o == QLatin1String("ADD")) {
        result = op + QStringLiteral("邀请") + users + QStringLiteral("加入了群聊");
    } else if (g == QLatin1String("group_user_rel") && o == QLatin1String("DEL")) {
        result = users + QStringLiteral("被") + op + QStringLiteral("移出了群聊");
    } else if (g == QLatin1String("group_user_rel") && o == QLatin1String("EXIT")) {
        result = op + QStringLiteral("退出了群组");
    } else if (g == QLatin1String("group") && o == QLatin1String("DEL")) {
        result = op + QStringLiteral("解散了群组");
    } else if (g == QLatin1String("group") && o == QLatin1String("TURN")) {
        result = op + QStringLiteral("移交了群管理员权限给") + users;
    } else if (g == QLatin1String("dept_user_rel") &&
               (o == QLatin1String("DEL") || o == QLatin1String("ADD"))) {
        // Unlike a missing person, a missing department ends the work at once and leaves line
        // unchanged. A company-wide notice takes the company's name from the session and needs no
        // directory entry.
        QString dept;
        DirectoryItem item;
        if (companyWide)
            dept = esc(getCompanyName());
        else if (directory.findDept(chatObjId, &item))
            dept = esc(item.name);
        else
            return false;
        result =
            users + (o == QLatin1String("DEL") ? QStringLiteral("离开了") : QStringLiteral("加入了")) + dept;
    } else if (g == QLatin1String("dept_user_rel") && o == QLatin1String("UPDATE")) {
        // The departments moved to are listed in the body itself, so chatObjId plays no part here.
        // Unknown ones are left out of the sentence and make it incomplete.
        QStringList names;
        for (const QJsonValue v : obj.value(QLatin1String("dst_ids")).toArray()) {
            DirectoryItem item;
            if (directory.findDept(v.toString(), &item))
                names << esc(item.name);
            else
                complete = false;
        }
        result = users + QStringLiteral("转入到") + names.join(QStringLiteral("、"));
    } else {
        return false;
    }
    // Set even when a name is missing: an EXIT by an unknown operator gives "退出了群组" without a
    // subject, together with false. Callers have to check the result before showing the line.
    line = result;
    return complete;
}

// A picture of a card: the cached copy, or the web address (the page never fetches it itself).
QString cardImageSource(const QString& image) {
    // Any other scheme, a local path or an empty value gives an empty string, and the card then
    // has no picture.
    if (!image.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !image.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QString();
    const QString cache = imageCachePath(image);
    return QFileInfo::exists(cache) ? localFileUrl(cache) : image;
}

} // namespace

bool groupNoticeText(DirectoryLookup& directory, const QString& body, QString& line, GroupNoticeInfo& notice,
                     MsgFontInfo& font, const QString& chatObjId, bool companyWide) {
    return composeLine(directory, body, line, notice, font, chatObjId, companyWide, true);
}

bool groupNoticePlainText(DirectoryLookup& directory, const QString& body, QString& line,
                          GroupNoticeInfo& notice, MsgFontInfo& font, const QString& chatObjId,
                          bool companyWide) {
    return composeLine(directory, body, line, notice, font, chatObjId, companyWide, false);
}

// Appends to html and overwrites card. A body that does not parse to a non-empty object leaves
// both as they were, so a reused card would keep its earlier values.
void appNoticeHtml(const QString& body, QString& html, AppNoticeInfo& card) {
    const QJsonObject obj = QJsonDocument::fromJson(stripBodyHeader(body).toUtf8()).object();
    if (obj.isEmpty())
        return;
    const QJsonObject head = obj.value(QLatin1String("head")).toObject();
    const QJsonObject b = obj.value(QLatin1String("body")).toObject();
    const QJsonObject rich = b.value(QLatin1String("rich")).toObject();
    const QJsonObject strong = b.value(QLatin1String("strong")).toObject();
    // The card receives the values as sent, neither escaped nor shortened, and strongColor
    // unchecked. Whoever puts them into markup has to do that again.
    card.headText = text(head, "text");
    card.headLabels.clear();
    for (const QJsonValue v : head.value(QLatin1String("labels")).toArray())
        card.headLabels << v.toString();
    card.headBgColor = text(head, "bgcolor");
    card.title = text(b, "title");
    card.image = text(b, "image");
    card.content = text(b, "content");
    card.form.clear();
    for (const QJsonValue v : b.value(QLatin1String("form")).toArray()) {
        const QJsonObject f = v.toObject();
        card.form.append(qMakePair(text(f, "key"), text(f, "value")));
    }
    card.fileCount = text(b, "file_count");
    card.richNum = text(rich, "num");
    card.richUnit = text(rich, "unit");
    card.author = text(b, "author");
    card.strongColor = text(strong, "color");
    card.strongText = text(strong, "text");
    card.hasDetail = obj.value(QLatin1String("has_detail")).toBool(false);
    card.detailUrl = text(obj, "message_url");
    card.detailParams.clear();
    const QJsonObject res = obj.value(QLatin1String("res")).toObject();
    // Encoded: a "&", "=" or "#" inside a pair must not add, repeat or cut parameters of the
    // detail page's address (which may carry the session token).
    for (auto it = res.begin(); it != res.end(); ++it) // QJsonObject iterates in ascending key order
        card.detailParams += QLatin1Char('&') + QString::fromLatin1(QUrl::toPercentEncoding(it.key())) +
                             QLatin1Char('=') +
                             QString::fromLatin1(QUrl::toPercentEncoding(it.value().toString()));

    const QString div = QStringLiteral("<div style=\"margin:5px 0;\">");
    QString out =
        QStringLiteral("<div style=\"max-width:280px;min-width:280px;font-size:12px;color:#686767;\">");
    if (!card.headText.isEmpty()) {
        out += QStringLiteral("<div style=\"margin:5px 0;\"/>") +
               QStringLiteral("<span style=\"font-size:14px;color:#383838;\">") + escapeHtml(card.headText) +
               QStringLiteral("</span>");
        // At most three labels are drawn, though the card keeps them all. As they float right, the
        // first stands furthest right. Without a head text none are drawn.
        for (int i = 0; i < card.headLabels.size() && i < 3; ++i)
            out += QStringLiteral("<span style=\"font-size:10px;float:right;\"> ") +
                   escapeHtml(card.headLabels.at(i)) + QStringLiteral("</span>");
        out += QStringLiteral("</div>");
    }
    if (!card.title.isEmpty())
        out += div + escapeHtml(card.title) + QStringLiteral("</div>");
    const QString imageSrc = cardImageSource(card.image);
    if (!imageSrc.isEmpty())
        out += QStringLiteral("<img style=\"margin:5px 0;max-width:280px;max-height:180px\" src='") +
               escapeHtml(imageSrc) + QStringLiteral("'/>");
    // Shortened before escaping: the other way round, the cut could fall inside an entity and the
    // limit would count markup.
    if (!card.content.isEmpty())
        out += div + escapeHtml(cut(card.content, 100)) + QStringLiteral("</div>");
    if (!card.form.isEmpty()) {
        out += div;
        for (const auto& pair : card.form)
            out += QStringLiteral("<span>") + escapeHtml(pair.first) + QStringLiteral(" </span>") +
                   QStringLiteral("<span>") + escapeHtml(cut(pair.second, 20)) + QStringLiteral("</span>") +
                   QStringLiteral("<br />");
        out += QStringLiteral("</div>");
    }
    if (!card.richNum.isEmpty() || !card.richUnit.isEmpty())
        out += div + QStringLiteral("<span>") + escapeHtml(card.richNum) + QStringLiteral("</span>") +
               QStringLiteral("<span>") + escapeHtml(card.richUnit) + QStringLiteral("</span>") +
               QStringLiteral("</div>");
    // The box floats, so the clearing block after it keeps the next parts of the card from moving
    // up beside it.
    if (!card.fileCount.isEmpty())
        out += div + QStringLiteral("<div style=\"border:1px solid gray;float:left;padding:2px 2px;\">") +
               QStringLiteral("<img style=\"vertical-align:middle;\" src='qrc:/task/attachment.png'></img>") +
               QStringLiteral("<span style=\"vertical-align:middle;\"> ") + escapeHtml(card.fileCount) +
               QStringLiteral("个附件</span>") + QStringLiteral("</div>") +
               QStringLiteral("<div style=\"clear:both;\"></div>") + QStringLiteral("</div>");
    if (!card.author.isEmpty())
        out += div + escapeHtml(card.author) + QStringLiteral("</div>");
    if (!card.strongText.isEmpty()) {
        // A colour outside the hexadecimal form could end the style attribute or add declarations.
        const QString colour = isSafeColour(card.strongColor) ? card.strongColor : QString();
        // With a rejected colour the declaration reads "color:#;", which is invalid CSS and is
        // dropped, so the text takes the grey of the outer block.
        out += QStringLiteral("<div style=\"margin:5px 0;color:#") + colour + QStringLiteral(";\">") +
               QStringLiteral("<span>") + escapeHtml(card.strongText) + QStringLiteral("</span>") +
               QStringLiteral("</div>");
    }
    // Both are needed: the flag without an address, or an address without the flag, gives no link.
    if (card.hasDetail && !card.detailUrl.isEmpty()) {
        QJsonObject detail;
        detail.insert(QStringLiteral("param"), card.detailParams);
        detail.insert(QStringLiteral("type"), 0);
        detail.insert(QStringLiteral("url"), card.detailUrl);
        // Base64 holds only letters, digits, "+", "/" and "=", so the JSON with its quotes fits
        // the quoted rel attribute unescaped. The click handler passes it on as this.rel, so the
        // key names here and their reader have to change together.
        const QString data =
            QString::fromLatin1(QJsonDocument(detail).toJson(QJsonDocument::Compact).toBase64());
        out += div + QStringLiteral("<a rel=\"") + data +
               QStringLiteral("\" href=\"javascript:void(0);\" onclick=\"jsobject.openAppWebWin(this.rel)\" "
                              "style=\"color:#4EA9E9;text-decoration:none\">查看详情 ></a>") +
               QStringLiteral("</div>");
    }
    out += QStringLiteral("</div>");
    html += out;
}

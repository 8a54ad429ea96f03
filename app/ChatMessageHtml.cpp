#include "app/ChatMessageHtml.h"

#include "app/ChatBodyRest.h"
#include "app/ChatNotices.h"
#include "app/ChatTextHelpers.h"
#include "app/DirectoryLookup.h"
#include "app/ImageTagScanner.h"
#include "app/MediaCache.h"
#include "app/MsgRecords.h"
#include "app/Qv_PublicSignal.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kPictureOpen = QStringLiteral(
    "<img title='双击查看原图' style=\"max-width:100%;\" ondblclick=\"jsobject.imageDoubleClick(src);\" "
    "oncontextmenu=\"jsobject.imageContextMenu(src);\" onclick=\"jsobject.imageMouseClick(src);\" src=\"");

QString pictureTag(const QString& src) { return kPictureOpen + src + QLatin1String("\"/>"); }

void resolveSender(DirectoryLookup& hub, const QString& senderId, UserChatWidgetType kind, int msgType,
                   MsgInformation& msg) {
    DirectoryItem item;
    if (kind == APP_CHAT_WIDGET) {
        if (hub.findApp(senderId, &item)) {
            msg.senderName = item.name;
            msg.headImage = item.headImage;
        } else {
            msg.senderName = QStringLiteral("通知");
            msg.headImage = QStringLiteral(":/defaultHeadImg/appnotice.png");
        }
    } else if (msgType == MSG_SYS_GROUP_NOTIFY) {
        if (hub.findGroup(senderId, &item)) {
            msg.senderName = item.name;
            msg.headImage = item.headImage;
        } else if (hub.findDept(senderId, &item)) {
            msg.senderName = item.name;
            const QString logo = getCompanyLogo();
            const bool ownCompany =
                item.id == getCompanyId() && logo != QLatin1String(":/public/DefaultLogo.png");
            msg.headImage = ownCompany ? logo : QStringLiteral(":/defaultHeadImg/DeptGroup.png");
        }
    } else if (hub.getUser(senderId, &item)) {
        msg.senderName = item.name;
        msg.headImage = item.headImage;
    }
}

template <typename Record>
bool convert(DirectoryLookup& directory, const Record& rec, UserChatWidgetType kind, MsgInformation& msg,
             bool localTypesAllowed) {
    msg.msgId = rec.id;
    msg.tempId = rec.tempId;
    msg.chatObjId = rec.chatObjectId;
    msg.senderId = rec.senderId;
    msg.msgType = UserChatMsgType(rec.recordType);
    msg.chatType = kind;
    resolveSender(directory, rec.senderId, kind, rec.recordType, msg);
    msg.body = rec.body;
    msg.time = QDateTime::fromMSecsSinceEpoch(rec.recordTime);
    msg.version = rec.version;
    msg.isReaded = rec.isReaded;
    msg.isSendFailed = !rec.isSendSucc;
    if (msg.isSendFailed)
        msg.failText = QStringLiteral("消息发送失败!");
    msg.unreadNum = rec.unreadNum;

    switch (rec.recordType) {
    case MSG_TEXT: {
        bool needDownload = false;
        QString restPictures;
        messageBodyToFirstPage(rec.body, msg.displayHtml, msg.bodyRest, restPictures, msg.font, needDownload);
        if (needDownload) {
            // The fetch reads the pictures from the display HTML: those of the rest go with it.
            MsgInformation fetched = msg;
            fetched.displayHtml += restPictures;
            if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
                emit hub->sigDlImgInTextMsg(fetched);
        }
        return true;
    }
    case MSG_VOICE:
        parseVoiceMessage(rec.body, msg.displayHtml, msg.voice);
        return true;
    case MSG_TRANSFER:
        appendOfflineFileHtml(msg);
        return true;
    case MSG_OA:
        appNoticeHtml(rec.body, msg.displayHtml, msg.appNotice);
        return true;
    case MSG_SYS_GROUP_NOTIFY: {
        const QString root = directory.companyRootId();
        const bool companyWide = !root.isEmpty() && root == rec.chatObjectId;
        return groupNoticeText(directory, rec.body, msg.displayHtml, msg.groupNotice, msg.font,
                               rec.chatObjectId, companyWide);
    }
    default:
        break;
    }
    if (localTypesAllowed && rec.recordType >= MSG_LOCAL_NOTICE_OK &&
        rec.recordType <= MSG_LOCAL_NOTICE_104) {
        // Only this client writes these records; the server's copies are dropped by the sync.
        msg.displayHtml = rec.body;
        return true;
    }
    return false;
}

} // namespace

bool recordToMsgInformation(DirectoryLookup& directory, const ActRecordInfo& record, UserChatWidgetType kind,
                            MsgInformation& msg) {
    return convert(directory, record, kind, msg, false);
}

bool storedRecordToMsgInformation(DirectoryLookup& directory, const MsgSendInfo& record,
                                  UserChatWidgetType kind, MsgInformation& msg) {
    return convert(directory, record, kind, msg, true);
}

namespace {

// A text body's content: without its font header, the font read from it.
QString contentOf(const QString& body, MsgFontInfo& font) {
    const int len = bodyHeaderLength(body);
    if (len == 0)
        return body;
    const QJsonObject obj = QJsonDocument::fromJson(body.left(len - 1).toUtf8()).object();
    if (!obj.isEmpty()) {
        const MsgFontInfo defaults;
        font.family = obj.value(QLatin1String("ff")).toString(defaults.family);
        font.pointSize = obj.value(QLatin1String("fs")).toInt(defaults.pointSize);
        font.color = obj.value(QLatin1String("fg")).toString(QStringLiteral("0")).toUInt();
        font.bold = obj.value(QLatin1String("fb")).toBool(false);
        font.italic = obj.value(QLatin1String("fi")).toBool(false);
        font.underline = obj.value(QLatin1String("fu")).toBool(false);
    }
    return body.mid(len);
}

// Content as the chat cut, line ends as "<br>".
QString cutOf(const QString& content) {
    QString cut = cutToAllowedHtml(content);
    cut.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    cut.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    cut.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return cut;
}

QString bodyToCut(const QString& body, MsgFontInfo& font) { return cutOf(contentOf(body, font)); }

// Whether a picture tag may begin at or after `from`: a "<img" in any case.
bool hasPictureTag(const QString& content, int from) {
    const QChar* p = content.constData();
    const auto lower = [p](int at) { return p[at].unicode() | 0x20; };
    for (int i = qMax(0, from), n = content.size() - 3; i < n; ++i)
        if (p[i] == QLatin1Char('<') && lower(i + 1) == 'i' && lower(i + 2) == 'm' && lower(i + 3) == 'g')
            return true;
    return false;
}

// Code units of content the first page is cut from, when the cut of them is the first part of the
// cut of the whole.
constexpr int kFirstPartUnits = 16 * 1024;

// Where the content may be cut from its first `want` units alone, the cut of them being the first
// part of the cut of the whole: after a ">" that every "<" before it closes at, or in text that no
// tag can follow (no "<" after the last ">", or no ">" after the units), off a surrogate pair, a
// line end and a reference the whole would read otherwise. 0 where there is no such place.
int certainPrefix(const QString& content, int want) {
    if (content.size() <= want)
        return content.size();
    const int gt = content.lastIndexOf(QLatin1Char('>'), want - 1);
    const int lt = content.indexOf(QLatin1Char('<'), gt + 1);
    const bool textAfter = lt < 0 || lt >= want || content.indexOf(QLatin1Char('>'), want) < 0;
    if (!textAfter)
        return gt + 1;
    int at = want;
    if (content.at(at - 1).isHighSurrogate())
        --at;
    const int amp = content.lastIndexOf(QLatin1Char('&'), at - 1);
    if (amp >= 0 && at - amp <= 40)
        at = amp;
    if (at > 0 && content.at(at - 1) == QLatin1Char('\r'))
        --at;
    return qMax(at, gt + 1);
}

// The web pictures of a cut that are not cached yet, as picture tags.
QString uncachedPictures(const QString& cut, bool& needDownload) {
    QString out;
    ImageTagScanner tags(cut);
    for (int pos = 0; tags.next(pos); pos = tags.position() + tags.length()) {
        const QString src = tags.source();
        if (src.startsWith(QLatin1String("http"), Qt::CaseInsensitive) &&
            !QFileInfo::exists(imageCachePath(src))) {
            out += QLatin1String("<img src=\"") + src + QLatin1String("\">");
            needDownload = true;
        }
    }
    return out;
}

} // namespace

void messageBodyToHtml(const QString& body, QString& html, MsgFontInfo& font, bool& needDownload) {
    html = cutPageToDisplayHtml(bodyToCut(body, font), needDownload);
}

void messageBodyToFirstPage(const QString& body, QString& html, std::shared_ptr<const ChatBodyRest>& rest,
                            QString& restPictures, MsgFontInfo& font, bool& needDownload) {
    // Only what is shown is decorated: each task number, address and emoticon is markup many
    // times its length, and a body of them decorated whole cost the client 11 to 23 MB.
    // Short enough that a word running on past its share still fits the transcript's first
    // part: cut there, a task number would be split by the control that shows the rest.
    const auto firstPageEnd = [](const QString& cut) {
        return ChatBodyRest::pageEnd(cut, 0, kFirstPageChars - ChatBodyRest::kLongestToken, kFirstPageTags,
                                     0);
    };
    rest.reset();
    restPictures.clear();
    const QString content = contentOf(body, font);
    // The page from the body's first part alone, the rest cut when it is first shown. Where the
    // rest holds pictures, they are fetched now: the whole is cut.
    const int prefix = certainPrefix(content, kFirstPartUnits);
    if (prefix < content.size() && !hasPictureTag(content, prefix)) {
        const QString part = cutOf(content.left(prefix));
        const int end = firstPageEnd(part);
        // A margin: the page's last word is read up to the next unit.
        if (end + 64 < part.size() && !hasPictureTag(part, end)) {
            html = cutPageToDisplayHtml(part.left(end), needDownload);
            rest = std::make_shared<const ChatBodyRest>(
                [body] {
                    MsgFontInfo ignored;
                    return bodyToCut(body, ignored);
                },
                end);
            return;
        }
    }
    const QString cut = cutOf(content);
    const int end = firstPageEnd(cut);
    if (end >= cut.size()) {
        html = cutPageToDisplayHtml(cut, needDownload);
        return;
    }
    html = cutPageToDisplayHtml(cut.left(end), needDownload);
    const QStringView after = QStringView(cut).mid(end);
    rest = std::make_shared<const ChatBodyRest>(after);
    restPictures = uncachedPictures(cut.mid(end), needDownload);
}

QString messageBodyToCut(const QString& body, MsgFontInfo& font, int most) {
    const QString content = contentOf(body, font);
    const int prefix = content.size() > most ? certainPrefix(content, most) : 0;
    return cutOf(prefix > 0 ? content.left(prefix) : content);
}

QString cutPageToDisplayHtml(const QString& page, bool& needDownload) {
    return imagesToDisplayHtml(faceImagesToResources(page), needDownload);
}

QString wholeDisplayHtml(const MsgInformation& msg) {
    if (!msg.bodyRest)
        return msg.displayHtml;
    bool ignored = false;
    return msg.displayHtml + cutPageToDisplayHtml(msg.bodyRest->text(), ignored);
}

QString imagesToDisplayHtml(const QString& text, bool& needDownload) {
    ImageTagScanner tags(text);
    QString out;
    int pos = 0;
    while (tags.next(pos)) {
        out += linkUrls(text.mid(pos, tags.position() - pos));
        const QString src = tags.source();
        if (src.startsWith(QLatin1String(":/"))) {
            out += QLatin1String("<img src=\"qrc") + src + QLatin1String("\">");
        } else if (src.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
            const QString cache = imageCachePath(src);
            if (QFileInfo::exists(cache)) {
                out += pictureTag(localFileUrl(cache));
            } else {
                out += pictureTag(src);
                needDownload = true;
            }
        } else if (src.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive) ||
                   src.startsWith(QLatin1String("qrc"), Qt::CaseInsensitive)) {
            out += pictureTag(src);
        } else {
            out += pictureTag(localFileUrl(src));
        }
        pos = tags.position() + tags.length();
    }
    out += linkUrls(text.mid(pos));
    return out;
}

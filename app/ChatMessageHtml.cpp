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

// A text body's content (without its font header, the font read) as the chat cut, line ends as
// "<br>".
QString bodyToCut(const QString& body, MsgFontInfo& font) {
    QString content = body;
    if (const int len = bodyHeaderLength(body)) {
        const QJsonObject obj = QJsonDocument::fromJson(body.left(len - 1).toUtf8()).object();
        content = body.mid(len);
        if (!obj.isEmpty()) {
            const MsgFontInfo defaults;
            font.family = obj.value(QLatin1String("ff")).toString(defaults.family);
            font.pointSize = obj.value(QLatin1String("fs")).toInt(defaults.pointSize);
            font.color = obj.value(QLatin1String("fg")).toString(QStringLiteral("0")).toUInt();
            font.bold = obj.value(QLatin1String("fb")).toBool(false);
            font.italic = obj.value(QLatin1String("fi")).toBool(false);
            font.underline = obj.value(QLatin1String("fu")).toBool(false);
        }
    }
    content = cutToAllowedHtml(content);
    content.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    content.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    content.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return content;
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
    const QString cut = bodyToCut(body, font);
    // Short enough that a word running on past its share still fits the transcript's first
    // part: cut there, a task number would be split by the control that shows the rest.
    const int end =
        ChatBodyRest::pageEnd(cut, 0, kFirstPageChars - ChatBodyRest::kLongestToken, kFirstPageTags, 0);
    rest.reset();
    restPictures.clear();
    if (end >= cut.size()) {
        html = cutPageToDisplayHtml(cut, needDownload);
        return;
    }
    html = cutPageToDisplayHtml(cut.left(end), needDownload);
    const QStringView after = QStringView(cut).mid(end);
    rest = std::make_shared<const ChatBodyRest>(after);
    restPictures = uncachedPictures(cut.mid(end), needDownload);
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

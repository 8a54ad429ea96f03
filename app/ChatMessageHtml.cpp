#include "app/ChatMessageHtml.h"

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
        messageBodyToHtml(rec.body, msg.displayHtml, msg.font, needDownload);
        if (needDownload) {
            if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
                emit hub->sigDlImgInTextMsg(msg);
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

void messageBodyToHtml(const QString& body, QString& html, MsgFontInfo& font, bool& needDownload) {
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
    // What one block draws is bounded: the transcript, the summaries and the picture fetching all
    // start from this HTML, so no body, however long, holds the main thread for long.
    bool cut = false;
    if (content.size() > kMaxDrawnBodyChars) {
        int end = kMaxDrawnBodyChars;
        if (content.at(end - 1).isHighSurrogate())
            --end;
        content.truncate(end);
        cut = true;
    }
    content = cutToAllowedHtml(content);
    if (cut)
        content += QStringLiteral("<br>……（消息过长，只显示了前一部分）");
    content.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    content.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    content.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    content = faceImagesToResources(content);
    html = imagesToDisplayHtml(content, needDownload);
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

#include "im/chatview/MsgHtmlBlocks.h"

#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/MediaCache.h"
#include "app/MsgRecords.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegExp>
#include <QUuid>

namespace {

QString fullTime(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString markerId() {
    QString id = QUuid::createUuid().toString();
    id.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return id;
}

bool isGroupKind(int kind) { return kind == GROUP_CHAT_WIDGET || kind == DEPT_CHAT_WIDGET; }

bool isKnownKind(int kind) {
    return kind == USER_CHAT_WIDGET || kind == GROUP_CHAT_WIDGET || kind == DEPT_CHAT_WIDGET ||
           kind == APP_CHAT_WIDGET;
}

QString resendEnvelope(const MsgInformation& msg) {
    QJsonObject o;
    o.insert(QStringLiteral("msg"), msg.tempId);
    return MsgHtmlBlocks::envelope(o);
}

QString tipOpening(const QString& icon, const QString& label, const MsgInformation& msg) {
    return QLatin1String("<div id=\"") + escapeHtml(msg.msgId) + QLatin1String("\">") +
           QStringLiteral(
               "<span style='font-size:10pt;color:#4ea9e9;margin:3px 0px;padding:3px 12px;line-height:28px;"
               "font-family:微软雅黑;'>") +
           QLatin1String("<img width='12px' height='12px' src='") + icon + QLatin1String("'/>") + label +
           QLatin1String("  ") + msg.time.toString(QStringLiteral("HH:mm:ss")) + QLatin1String("</span>") +
           MsgHtmlBlocks::buildMsgDivOpen(msg) + msg.displayHtml + QLatin1String("</div>") +
           QLatin1String("</div>\n");
}

} // namespace

QString MsgHtmlBlocks::envelope(const QJsonObject& object) {
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

QString MsgHtmlBlocks::timeText(const QDateTime& time) {
    return time.date() == QDate::currentDate() ? time.toString(QStringLiteral("HH:mm:ss")) : fullTime(time);
}

QString MsgHtmlBlocks::safeFontFamily(const QString& family) {
    static const QRegExp ok(QStringLiteral("[A-Za-z0-9 _\\-\u4e00-\u9fa5]{1,64}"));
    return ok.exactMatch(family) ? family : QStringLiteral("微软雅黑");
}

QString MsgHtmlBlocks::buildMsgEnvelope(const MsgInformation& msg) {
    QJsonObject o;
    o.insert(QStringLiteral("msgId"), msg.msgId);
    o.insert(QStringLiteral("msgType"), int(msg.msgType));
    o.insert(QStringLiteral("chatObjId"), msg.chatObjId);
    o.insert(QStringLiteral("winType"), int(msg.chatType));
    return envelope(o);
}

QString MsgHtmlBlocks::buildMsgDivOpen(const MsgInformation& msg) {
    // The alpha byte goes: ff000000 gives "000000", 0 gives nothing.
    const QString colour = QString::number(msg.font.color, 16).mid(2);
    return QLatin1String("<div style=\"font-family:") + safeFontFamily(msg.font.family) +
           QLatin1String(";font-size:") + QString::number(msg.font.pointSize) + QLatin1String("pt;color:#") +
           colour + QLatin1String(";font-style:") +
           (msg.font.italic ? QLatin1String("italic") : QLatin1String("Normal")) +
           QLatin1String(";font-weight:") +
           (msg.font.bold ? QLatin1String("Bold") : QLatin1String("Normal")) +
           QLatin1String(";text-decoration:") +
           (msg.font.underline ? QLatin1String("underline") : QLatin1String("Normal")) +
           QLatin1String(";word-break:break-all;padding:0px 12px;line-height:1.5;") +
           QLatin1String("\" oncontextmenu=\"jsobject.MsgContextMenu('") + buildMsgEnvelope(msg) +
           QLatin1String("');\">");
}

MsgHtmlBlocks::VoiceParts MsgHtmlBlocks::buildVoiceHtml(const MsgInformation& msg) {
    const QString marker = markerId();
    // One's own voice message is never shown as not played, whatever its stored read flag says.
    const bool playedMark = msg.isReaded || (!msg.senderId.isEmpty() && msg.senderId == getUserId());
    const QString played =
        playedMark ? QLatin1String("<span class='sound_readed'><span id=\"") + marker +
                         QLatin1String("\" class='sound_readed_img' style='display:none;'></span></span>")
                   : QLatin1String("<span class='sound_readed'><span id=\"") + marker +
                         QLatin1String("\" class='sound_readed_img'></span></span>");
    const QString duration = QLatin1String("<span class='sound_time'>") +
                             QString::number(msg.voice.duration) + QLatin1String("''</span>");
    QJsonObject o;
    o.insert(QStringLiteral("msgId"), msg.msgId);
    o.insert(QStringLiteral("chatObjId"), msg.chatObjId);
    o.insert(QStringLiteral("winType"), int(msg.chatType));
    o.insert(QStringLiteral("url"), msg.voice.url);
    const QString env = envelope(o);
    const QString onclick = QLatin1String("onclick=\"var readedImg=document.getElementById('") + marker +
                            QLatin1String("');readedImg.style.display='none';jsobject.playVoiceMsg('") + env +
                            QLatin1String("');\"");
    VoiceParts parts;
    parts.prompt = QLatin1String("<div class='sound_promt'>") + played + duration + QLatin1String("</div>");
    parts.icon = QLatin1String("<img id=\"img_") + escapeHtml(msg.msgId) +
                 QLatin1String("\" width='24' height='24' style=\"float:left;\" "
                               "src=\"qrc:/msgtemplate/msghtmltemplate/sound.png\" ") +
                 onclick + QLatin1String("/>");
    parts.bar = QLatin1String("<span style=\"width:") + QString::number(msg.voice.duration * 2 + 30) +
                QLatin1String("px;height:24px;display:inline-block;\" ") + onclick +
                QLatin1String("></span>");
    return parts;
}

QString MsgHtmlBlocks::buildUnreadMark(const MsgInformation& msg) {
    if (msg.chatObjId == getUserId())
        return QString();
    const QString left = QString::number(msg.msgType == MSG_VOICE ? -99 : -64);
    if (msg.unreadNum == 0)
        return QLatin1String("<span class='unread_num' style=\"color:#b7b7b7;left:") + left +
               QLatin1String("px;\" >") +
               (msg.chatType == USER_CHAT_WIDGET ? QStringLiteral("已读") : QStringLiteral("全部已读")) +
               QLatin1String("</span>");
    if (msg.chatType == USER_CHAT_WIDGET)
        return QLatin1String("<span class='unread_num' style=\"color:dodgerblue;left:") + left +
               QLatin1String("px;\" >") + QStringLiteral("未读") + QLatin1String("</span>");
    QJsonObject o;
    o.insert(QStringLiteral("msgId"), msg.msgId);
    o.insert(QStringLiteral("chatObjId"), msg.chatObjId);
    o.insert(QStringLiteral("winType"), int(msg.chatType));
    return QLatin1String("<span class='unread_num' onclick=\"jsobject.openUnreadUserWin('") + envelope(o) +
           QLatin1String("');\" style=\"color:dodgerblue;left:") + left + QLatin1String("px;\" >") +
           QString::number(msg.unreadNum) + QStringLiteral("人未读") + QLatin1String("</span>");
}

QString MsgHtmlBlocks::headAddress(const MsgInformation& msg) {
    QString head =
        msg.chatType == APP_CHAT_WIDGET ? msg.headImage : makeWordAvatar(msg.headImage, msg.senderName);
    if (isDefaultHeadImage(head))
        return QLatin1String("qrc") + head;
    if (!head.contains(QLatin1String("http://")))
        return localFileUrl(head.replace(QLatin1Char('\\'), QLatin1Char('/')));
    return head;
}

QString MsgHtmlBlocks::bubble(const MsgInformation& msg, const QDateTime& previousTime, bool own) {
    const QString id = escapeHtml(msg.msgId);
    if (!isKnownKind(msg.chatType))
        return QLatin1String("<div id=\"") + id + QLatin1String("\">") + QLatin1String("</div>\n");
    const QString side = own ? QStringLiteral("fr") : QStringLiteral("fl");
    QString timeLine;
    if (previousTime.isNull() || previousTime.secsTo(msg.time) > 59)
        timeLine = QLatin1String("<div class=\"time\">") + timeText(msg.time) + QLatin1String("</div>\n");
    QString marker;
    QString errorPart;
    if (own) {
        if (msg.isSending) {
            marker = QStringLiteral("<span class=\"sending_alert\"></span>");
        } else if (msg.isSendFailed) {
            marker = QStringLiteral("<span class=\"error_alert\"></span>");
            errorPart = QLatin1String("<div class=\"clear\"> </div>\n") +
                        QLatin1String("<div class=\"error\">") + escapeHtml(msg.failText) +
                        QLatin1String("<span title=\"") + QStringLiteral("点击重新发送此消息") +
                        QLatin1String("\"  onclick=\"jsobject.resendFailMsg('") + resendEnvelope(msg) +
                        QStringLiteral("');\"style=\"color:dodgerblue;display:inline-block;cursor:pointer; "
                                       "text-decoration:underline;\">重新发送</span>") +
                        QLatin1String("</div>");
        } else if (msg.unreadNum >= 0) {
            marker = buildUnreadMark(msg);
        }
    }
    const bool voice = msg.msgType == MSG_VOICE;
    const VoiceParts v = voice ? buildVoiceHtml(msg) : VoiceParts();
    const QString name = escapeHtml(msg.senderName);
    const QString mntagTime = own ? fullTime(msg.time) : msg.time.toString(Qt::TextDate);
    QString out;
    out += QLatin1String("<div id=\"") + id + QLatin1String("\">");
    out += QLatin1String("<div class=\"listcon\">\n");
    out += timeLine;
    out += QLatin1String("<div class=\"") + side + QLatin1String("\">\n");
    out += QLatin1String("<img class=\"") + side + QLatin1String("\" mntag=\"") + name + QLatin1String("  ") +
           escapeHtml(mntagTime) + QLatin1String("\" width=\"26px\" height=\"26px\" src=") +
           QLatin1String("\"") + escapeHtml(headAddress(msg)) + QLatin1String("\"") +
           QLatin1String(
               " style=\"border:1px solid #ccc; border-radius:13px; -webkit-border-radius:13px;\"></img>\n");
    out += QLatin1String("<div class=\"im_box\">\n");
    if (isGroupKind(msg.chatType))
        out += QLatin1String(own ? "<div class =\"rightname\">" : "<div class =\"leftname\">") + name +
               QLatin1String("</div>\n");
    out += QLatin1String(own ? "<span class=\"rightdialog\">" : "<span class=\"leftdialog\">");
    out += buildMsgDivOpen(msg) + (voice ? v.icon + v.bar : msg.displayHtml) + QLatin1String("</div>");
    out += marker;
    out += QLatin1String("</span>\n");
    if (voice)
        out += v.prompt;
    out += errorPart;
    out += QLatin1String("</div>\n</div>\n</div>\n");
    out += QLatin1String("<div class=\"clear\"> </div>\n");
    out += QLatin1String("</div>\n");
    return out;
}

QString MsgHtmlBlocks::ownBubble(const MsgInformation& msg, const QDateTime& previousTime) {
    return bubble(msg, previousTime, true);
}

QString MsgHtmlBlocks::peerBubble(const MsgInformation& msg, const QDateTime& previousTime) {
    return bubble(msg, previousTime, false);
}

QString MsgHtmlBlocks::buildPlainBody(const QString& lineOpening, const MsgInformation& msg, int timeMode) {
    QString time;
    if (timeMode == 0)
        time = timeText(msg.time);
    else if (timeMode == 1)
        time = fullTime(msg.time);
    QString out =
        lineOpening + escapeHtml(msg.senderName) + QLatin1String("  ") + time + QLatin1String("</span>");
    if (msg.msgType == MSG_VOICE) {
        const VoiceParts v = buildVoiceHtml(msg);
        out += buildMsgDivOpen(msg) + QLatin1String("<span class=\"standarddialog\">") + v.icon + v.bar +
               QLatin1String("</span>\n") + v.prompt + QLatin1String("</div>");
    } else {
        out += buildMsgDivOpen(msg) + msg.displayHtml + QLatin1String("</div>");
    }
    return out;
}

static QString plainLineOpening(const MsgInformation& msg) {
    return QLatin1String("<span style='font-size:10pt;") +
           (msg.senderId == getUserId()
                ? QLatin1String("color:#3cb879;margin:3px 0px;padding:3px 12px;line-height:28px;")
                : QLatin1String("color:#3996dc;margin:3px 0px;padding:3px 12px;line-height:28px;")) +
           QStringLiteral("font-family:微软雅黑;") + QLatin1String("'>");
}

QString MsgHtmlBlocks::ownPlain(const MsgInformation& msg, int timeMode) {
    QString out = QLatin1String("<div id=\"") + escapeHtml(msg.msgId) + QLatin1String("\">") +
                  buildPlainBody(plainLineOpening(msg), msg, timeMode);
    if (!msg.isSending && msg.isSendFailed)
        out += QLatin1String("<span class=\"error_alert_normal\"></span>") +
               QLatin1String("<span class=\"error_normal\">") + escapeHtml(msg.failText) +
               QStringLiteral("<span title=\"点击重新发送此消息\"  onclick=\"jsobject.resendFailMsg('") +
               resendEnvelope(msg) +
               QStringLiteral("');\"style=\"color:dodgerblue;display:inline-block;cursor:pointer; "
                              "text-decoration:underline;\">重新发送</span></span><br>");
    return out + QLatin1String("</div>\n");
}

QString MsgHtmlBlocks::peerPlain(const MsgInformation& msg, int timeMode) {
    return QLatin1String("<div id=\"") + escapeHtml(msg.msgId) + QLatin1String("\">") +
           buildPlainBody(plainLineOpening(msg), msg, timeMode) + QLatin1String("</div>\n");
}

QString MsgHtmlBlocks::sysTip(const MsgInformation& msg) {
    return tipOpening(QStringLiteral("qrc:/im/systip.png"), escapeHtml(msg.senderName), msg);
}

QString MsgHtmlBlocks::sysNotice(const MsgInformation& msg) {
    QString icon;
    switch (msg.msgType) {
    case MSG_LOCAL_NOTICE_OK:
        icon = QStringLiteral("qrc:/im/systip_success.png");
        break;
    case MSG_LOCAL_NOTICE_FAIL:
        icon = QStringLiteral("qrc:/im/systip_fail.png");
        break;
    case MSG_LOCAL_NOTICE_102:
        icon = QStringLiteral("qrc:/im/systip_cancel.png");
        break;
    default:
        return QString();
    }
    return tipOpening(icon, QStringLiteral("系统提示"), msg);
}

QString MsgHtmlBlocks::centerNotice(const MsgInformation& msg) {
    return QLatin1String("<div id=\"") + escapeHtml(msg.msgId) + QLatin1String("\">") +
           QLatin1String("<div>\n") + QLatin1String("<div class=\"time\">") + timeText(msg.time) +
           QLatin1String("</div>\n") + buildMsgDivOpen(msg) +
           QLatin1String("<div style=\"width:80%; margin:0 auto; text-align:center; line-height:18px;\">") +
           msg.displayHtml + QLatin1String("</div>\n") + QLatin1String("</div>") + QLatin1String("</div>\n") +
           QLatin1String("</div>\n");
}

QString MsgHtmlBlocks::tipLine(const QString& text) {
    return QStringLiteral("<div><span style='font-size:10pt;color:#3cb879;margin:3px 0px;padding:3px 12px;"
                          "line-height:28px;font-family:微软雅黑;'>") +
           escapeHtml(text) + QLatin1String("</span>") + QLatin1String("</div>");
}

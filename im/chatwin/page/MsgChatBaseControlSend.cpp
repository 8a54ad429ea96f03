// The send road and resend of a conversation page.
#include "im/chatwin/page/MsgChatBaseControl.h"

#include "app/ChatListHelpers.h"
#include "app/ChatMessageHtml.h"
#include "app/ChatTextHelpers.h"
#include "app/CommonHelpers.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/chatwin/page/ChatPageOps.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"
#include "ui/frame/MessageBoxes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

QString MsgChatBaseControl::buildFontDescriptor(const MsgFontStyle& font, const QDateTime& time) {
    QJsonObject o;
    o.insert(QStringLiteral("ff"), font.family);
    o.insert(QStringLiteral("fs"), font.pointSize);
    o.insert(QStringLiteral("fb"), font.bold);
    o.insert(QStringLiteral("fi"), font.italic);
    o.insert(QStringLiteral("fu"), font.underline);
    o.insert(QStringLiteral("fg"), QString::number(font.color));
    o.insert(QStringLiteral("tm"), QJsonValue(qint64(time.toMSecsSinceEpoch())));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString MsgChatBaseControl::toWireImageSources(const QString& body) {
    static const QRegularExpression re(QStringLiteral("\\<img[^\\>]*src\\s*=\\s*\"([^\"]*)\"[^\\>]*\\>"),
                                       QRegularExpression::InvertedGreedinessOption);
    QString out = body;
    auto it = re.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).startsWith(QLatin1String(":/")))
            continue;
        QString tag = m.captured(0);
        tag.replace(QLatin1String(":/faceimages/faceimages/"), QLatin1String("faceimages/"));
        tag.remove(QLatin1String(".gif"));
        out.replace(m.captured(0), tag);
    }
    return out;
}

void MsgChatBaseControl::sendToEngine(const QString& msgId, int msgType, const QString& content) {
    if (m_chatType != USER_CHAT_WIDGET && m_chatType != GROUP_CHAT_WIDGET && m_chatType != DEPT_CHAT_WIDGET)
        return;
    const QString check =
        m_chatType == DEPT_CHAT_WIDGET ? deptMemberCheck(m_directory, m_chatObjId) : QString();
    m_ops.sendChat(m_chatType, m_chatObjId, msgType, msgId, content, check);
}

void MsgChatBaseControl::imagesUploadedCallback(bool ok, const QString& key, const QString& html,
                                                void* context) {
    if (isLivePage(context))
        static_cast<MsgChatBaseControl*>(context)->onImagesUploaded(ok, key, html);
}

void MsgChatBaseControl::startImageUpload(const QString& key, const QString& html) {
    m_imageUploads.append(key);
    void* self = this;
    m_ops.uploadMessageImages(key, html, [self](bool ok, const QString& k, const QString& h) {
        imagesUploadedCallback(ok, k, h, self);
    });
}

void MsgChatBaseControl::handleSendMessage() {
    if (getUserStatus() == OFFLINE) {
        m_content->showTip(true, ChatPageTips::ownOffline());
        return;
    }
    if (m_editor->isContentEmpty())
        return;
    const QString html = m_editor->messageHtml();
    MsgInformation m;
    m.time = QDateTime::currentDateTime();
    m.msgId = m.tempId = createUuidString();
    m.chatObjId = m_chatObjId;
    m.chatType = m_chatType;
    m.senderId = getUserId();
    m.senderName = getUserName();
    m.headImage = getUserHeadIco();
    m.msgType = MSG_TEXT;
    m.font = m_fontStyle;
    m.isSending = true;
    m.isSendFailed = false;
    m.unreadNum = -1;
    m.displayHtml = imagesAndLinksToDisplayHtml(html);
    m.body = toWireImageSources(buildFontDescriptor(m.font, m.time) + QStringLiteral("*") + html);
    const int kind = sendStoreKind();
    DBChatRecord* records = m_stores.chatRecordDb();
    qint64 version = 0;
    if (records)
        records->getMaxVersion(kind, version);
    m.version = version;
    if (m.body.toUtf8().size() > kMaxBodyBytes) {
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("发送消息内容超长，请分条发送。"), 0);
        return;
    }
    if (DBChatContact* contacts = m_stores.chatContactDb()) {
        ActContactInfo row;
        row.id = m_chatObjId;
        row.time = m.time.toMSecsSinceEpoch();
        row.version = m.version;
        row.msgNum = 0;
        row.groupType = m_chatType;
        contacts->UpdateContact(row);
    }
    if (records) {
        MsgSendInfo rec;
        rec.id = rec.tempId = m.msgId;
        rec.chatObjectId = m_chatObjId;
        rec.senderId = m.senderId;
        rec.body = m.body;
        rec.recordType = MSG_TEXT;
        rec.devType = 1;
        rec.sessionType = m_chatType;
        rec.recordTime = m.time.toMSecsSinceEpoch();
        rec.version = m.version;
        rec.isSendSucc = false;
        rec.isSerial = true;
        rec.isReaded = true;
        rec.unreadNum = -1;
        records->insertRecord(kind, rec);
    }
    if (m_chatType == USER_CHAT_WIDGET)
        m_content->showSmsPrompt(false);
    m_content->addOwnMessage(m, 0, 1);
    m_editor->clearContent();
    emit sigChangeUserLeftListFirst(m_chatType, m_chatObjId);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigLastSimpleChatMsg(m_chatObjId, m_chatType, m.senderId, m.body, MSG_TEXT, true);
    if (classifyMessageImages(m.body)) {
        startImageUpload(m.msgId, m.body);
        return;
    }
    sendToEngine(m.msgId, MSG_TEXT, m.body);
}

void MsgChatBaseControl::onImagesUploaded(bool ok, const QString& msgId, const QString& html) {
    const int kind = sendStoreKind();
    if (DBChatRecord* records = m_stores.chatRecordDb()) {
        MsgSendInfo rec;
        if (records->getRecordById(kind, msgId, rec)) {
            rec.body = html;
            records->updateRecord(kind, rec);
        }
    }
    if (ok) {
        sendToEngine(msgId, MSG_TEXT, html);
    } else if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        if (m_chatType == USER_CHAT_WIDGET)
            emit hub->sigUserMsgSendFail(msgId);
        else
            emit hub->sigGroupMsgSendFail(msgId);
    }
    m_imageUploads.removeOne(msgId);
}

void MsgChatBaseControl::slotResendFailMsg(QString msgStr) {
    if (getUserStatus() == OFFLINE) {
        m_content->showTip(true, ChatPageTips::ownOffline());
        return;
    }
    const int kind = sendStoreKind();
    DBChatRecord* records = m_stores.chatRecordDb();
    MsgSendInfo rec;
    if (!records || !records->getRecordById(kind, msgStr, rec))
        return;
    rec.recordTime = QDateTime::currentMSecsSinceEpoch();
    qint64 version = rec.version;
    records->getMaxVersion(kind, version);
    rec.version = version;
    records->updateRecord(kind, rec);
    MsgInformation m;
    storedRecordToMsgInformation(m_directory, rec, m_chatType, m);
    m.isSending = true;
    m.isSendFailed = false;
    m_content->addOwnMessage(m, 0, 2);
    emit sigChangeUserLeftListFirst(m_chatType, m_chatObjId);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigLastSimpleChatMsg(m_chatObjId, m_chatType, m.senderId, m.body, m.msgType, true);
    if (m.msgType == MSG_TEXT && classifyMessageImages(m.body)) {
        startImageUpload(m.tempId, m.body);
        return;
    }
    sendToEngine(m.tempId, m.msgType, m.body);
}

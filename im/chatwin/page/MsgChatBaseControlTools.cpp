// The tool-bar actions of a page that send no chat message, and the page font.
#include "im/chatwin/page/MsgChatBaseControl.h"

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatview/MsgScriptNotifyManager.h"
#include "im/chatwin/page/ChatPageMemberList.h"
#include "im/chatwin/page/ChatPageOps.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "platform/Clock.h"

#include <QColorDialog>
#include <QPointer>
#include <QSettings>
#include <QUrl>

void MsgChatBaseControl::setClock(Clock* clock) { m_clock = clock ? clock : systemClock(); }

void MsgChatBaseControl::writeFontSetting(const char* key, const QVariant& value) {
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    settings.setValue(QLatin1String(key), value);
}

void MsgChatBaseControl::handleFontSettingBtnClicked(bool checked) {
    m_content->showFontPanel(checked, m_fontStyle);
}

void MsgChatBaseControl::fontSizeChanged(QString fontSize) {
    m_fontStyle.pointSize = fontSize.toInt(); // 0 for a text that is not a number
    m_editor->setFontSize(m_fontStyle.pointSize);
    writeFontSetting("fontsize", m_fontStyle.pointSize);
}

void MsgChatBaseControl::fontFamliyChanged(QFont f) {
    m_fontStyle.family = f.family();
    m_editor->setFontFamily(m_fontStyle.family);
    writeFontSetting("fontfamily", m_fontStyle.family);
}

void MsgChatBaseControl::handleFontBoldBtnClicked(bool checked) {
    m_fontStyle.bold = checked;
    m_editor->setFontBold(checked);
    writeFontSetting("fontbold", checked);
}

void MsgChatBaseControl::handleFontItalicBtnClicked(bool checked) {
    m_fontStyle.italic = checked;
    m_editor->setFontItalic(checked);
    writeFontSetting("fontitalic", checked);
}

void MsgChatBaseControl::handleFontUnderlineBtnClicked(bool checked) {
    m_fontStyle.underline = checked;
    m_editor->setFontUnderline(checked);
    writeFontSetting("fontunderline", checked);
}

QColor MsgChatBaseControl::askColor(const QColor& current) {
    return QColorDialog::getColor(current, nullptr, QString());
}

void MsgChatBaseControl::handleFontColorBtnClicked() {
    const QColor chosen = askColor(QColor(m_fontStyle.color));
    if (!chosen.isValid())
        return;
    QColor opaque = chosen;
    opaque.setAlpha(255);
    m_fontStyle.color = opaque.rgba();
    m_editor->setFontColor(m_fontStyle.color);
    writeFontSetting("fontbackground", m_fontStyle.color);
}

void MsgChatBaseControl::handleScreenshotBtnClicked() {
    if (m_screenshotRunning)
        return;
    QPointer<MsgChatBaseControl> self(this);
    m_screenshotRunning = m_ops.startScreenshot([self](bool isok) {
        if (self)
            self->slotShotScreenFinished(isok);
    });
}

void MsgChatBaseControl::slotShotScreenFinished(bool isok) {
    if (isok)
        m_editor->pasteClipboardImage();
    m_screenshotRunning = false;
}

QList<GroupMemberInfo> MsgChatBaseControl::discussionGroupMembers(const QString& ownId, int chatType,
                                                                  const QString& peerId,
                                                                  const QStringList& memberIds) {
    QStringList ids{ownId};
    if (chatType == USER_CHAT_WIDGET)
        ids << peerId;
    else
        ids << memberIds;
    ids.removeDuplicates();
    QList<GroupMemberInfo> members;
    for (const QString& id : ids) {
        GroupMemberInfo m;
        m.userId = id;
        m.role = id == ownId ? GROUP_ROLE_CREATOR : GROUP_ROLE_MEMBER;
        members << m;
    }
    return members;
}

void MsgChatBaseControl::handleCreateChatGroupBtnClicked() {
    const QList<GroupMemberInfo> members = discussionGroupMembers(
        getUserId(), m_chatType, m_chatObjId, m_memberList ? m_memberList->memberIds() : QStringList());
    GroupDetailInfo record;
    record.type = GROUP_NORMAL;
    auto* manager = new GroupManager(record, members, GroupManager::ModeCreate, false, nullptr);
    connect(manager, &GroupManager::sig_groupOperateFinished, this,
            &MsgChatBaseControl::on_groupOperateFinished);
    manager->start();
}

void MsgChatBaseControl::on_groupOperateFinished(bool, QString) {
    if (QObject* s = sender())
        s->deleteLater();
}

void MsgChatBaseControl::handleSendEmailBtnClicked() {
    QStringList receivers;
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (hub && m_chatType == USER_CHAT_WIDGET) {
        if (Im_UserItemData* peer = hub->findUserItem(m_chatObjId))
            receivers << peer->email();
    } else if (hub && m_memberList && (m_chatType == GROUP_CHAT_WIDGET || m_chatType == DEPT_CHAT_WIDGET)) {
        const QString own = getUserId();
        for (const QString& id : m_memberList->memberIds()) {
            if (id == own)
                continue;
            if (Im_UserItemData* u = hub->findUserItem(id))
                receivers << u->email();
        }
    }
    m_ops.composeMail(receivers);
}

void MsgChatBaseControl::handleSendMsgToPhoneClicked() {
    if (getUserStatus() == OFFLINE) {
        m_content->showTip(true, ChatPageTips::ownOffline());
        return;
    }
    const qint64 now = m_clock->nowMs();
    if (m_lastPhoneNoticeMs >= 0 && now - m_lastPhoneNoticeMs < 10000) {
        m_content->showTip(true, QStringLiteral("发送通知到移动端过于频繁，请稍后再发。"));
        return;
    }
    m_lastPhoneNoticeMs = now;
    m_content->showTip(false, QString());
    m_ops.showSendSmsDialog(m_chatObjId);
}

void MsgChatBaseControl::handleSendSmsBtnClicked() {}

void MsgChatBaseControl::handleImageDoubleClicked(QString path) {
    // A picture of the editor may be anything pasted in, its cache file named after the source's
    // suffix: only a local file that is really a picture goes to the desktop.
    const QUrl url(path, QUrl::TolerantMode);
    const QString local = url.isLocalFile() ? url.toLocalFile() : url.scheme().isEmpty() ? path : QString();
    if (!local.isEmpty())
        MsgScriptNotifyManager::openPictureFile(local);
}

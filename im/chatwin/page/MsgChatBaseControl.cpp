#include "im/chatwin/page/MsgChatBaseControl.h"

#include "app/AudioPlayManager.h"
#include "app/ChatMessageHtml.h"
#include "app/CommonHelpers.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/actions/ActGetChatRecord.h"
#include "im/actions/ActIMGetUnreadNum.h"
#include "im/chatwin/page/ChatPageHead.h"
#include "im/chatwin/page/ChatPageMemberList.h"
#include "im/chatwin/page/MsgChatBottomWidget.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgToolBarWidget.h"
#include "im/store/DBChatRecord.h"
#include "platform/Clock.h"
#include "storage/UserStoreSource.h"

#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <algorithm>

namespace {
QSet<const void*>& livePages() {
    static QSet<const void*> pages;
    return pages;
}
} // namespace

bool MsgChatBaseControl::isLivePage(const void* page) { return page && livePages().contains(page); }

MsgChatBaseControl::MsgChatBaseControl(ChatPageHead* head, ChatPageOps& ops, const ChatViewContext& context,
                                       QWidget* parent)
    : QWidget(parent), m_headInfo(head), m_ops(ops), m_directory(context.directory), m_stores(context.stores),
      m_clock(systemClock()) {
    livePages().insert(this);
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    m_fontStyle.color = settings.value(QStringLiteral("fontbackground"), QStringLiteral("0")).toUInt();
    m_fontStyle.bold = settings.value(QStringLiteral("fontbold"), QStringLiteral("false")).toBool();
    m_fontStyle.family = settings.value(QStringLiteral("fontfamily"), QStringLiteral("微软雅黑")).toString();
    m_fontStyle.pointSize = settings.value(QStringLiteral("fontsize"), QStringLiteral("10")).toInt();
    m_fontStyle.italic = settings.value(QStringLiteral("fontitalic"), QStringLiteral("false")).toBool();
    m_fontStyle.underline = settings.value(QStringLiteral("fontunderline"), QStringLiteral("false")).toBool();

    m_content = new MsgContentWidget(context, nullptr);
    connect(m_content, &MsgContentWidget::sigMsgContentWebLoaded, this,
            &MsgChatBaseControl::msgContentWebLoaded);
    connect(m_content, &MsgContentWidget::sigRecordBtnClicked, this,
            &MsgChatBaseControl::handleRecordBtnClicked);
    connect(m_content, &MsgContentWidget::sigResendFailMsg, this, &MsgChatBaseControl::slotResendFailMsg);
    connect(m_content, &MsgContentWidget::sigLoadMoreMsg, this, &MsgChatBaseControl::slotLoadMoreMsg);
    connect(m_content, &MsgContentWidget::sigOpenMsgMngr, this, &MsgChatBaseControl::slotOpenMsgMngr);
    connect(m_content, &MsgContentWidget::sigScrollForMoreMsg, this, &MsgChatBaseControl::slotLoadMoreMsg);
    connect(m_content, &MsgContentWidget::fontSizeChanged, this, &MsgChatBaseControl::fontSizeChanged);
    connect(m_content, &MsgContentWidget::fontFamliyChanged, this, &MsgChatBaseControl::fontFamliyChanged);
    connect(m_content, &MsgContentWidget::fontBoldBtnClicked, this,
            &MsgChatBaseControl::handleFontBoldBtnClicked);
    connect(m_content, &MsgContentWidget::fontItalicBtnClicked, this,
            &MsgChatBaseControl::handleFontItalicBtnClicked);
    connect(m_content, &MsgContentWidget::fontUnderlineBtnClicked, this,
            &MsgChatBaseControl::handleFontUnderlineBtnClicked);
    connect(m_content, &MsgContentWidget::fontColorBtnClicked, this,
            &MsgChatBaseControl::handleFontColorBtnClicked);

    m_bottom = new MsgChatBottomWidget(nullptr);
    connect(m_bottom, &MsgChatBottomWidget::sigChatBtmSendBtnClicked, this,
            &MsgChatBaseControl::handleSendMessage);
    connect(m_bottom, &MsgChatBottomWidget::sigChatBtmSendkeyChange, this,
            &MsgChatBaseControl::sigChatBtmSendkeyChanged);

    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        // Only the page of the named conversation relays, so one request closes it once.
        connect(hub, &Qv_PublicSignal::sigCloseChatWin, this, [this](UserChatWidgetType type, QString uid) {
            if (type == m_chatType && uid == m_chatObjId)
                emit sigCloseBtnClick(type, uid);
        });
    }

    m_toolBar = new MsgToolBarWidget(nullptr);
    connect(m_toolBar, &MsgToolBarWidget::fontSettingBtnClicked, this,
            &MsgChatBaseControl::handleFontSettingBtnClicked);
    connect(m_toolBar, &MsgToolBarWidget::emoticonBtnClicked, this,
            &MsgChatBaseControl::sigEmoticonBtnClicked);
    connect(m_toolBar, &MsgToolBarWidget::screenshotBtnClicked, this,
            &MsgChatBaseControl::handleScreenshotBtnClicked);
    connect(m_toolBar, &MsgToolBarWidget::sendSmsBtnClicked, this,
            &MsgChatBaseControl::handleSendSmsBtnClicked);
    connect(m_toolBar, &MsgToolBarWidget::createChatGroupBtnClicked, this,
            &MsgChatBaseControl::handleCreateChatGroupBtnClicked);
    connect(m_toolBar, &MsgToolBarWidget::sendEmailBtnClicked, this,
            &MsgChatBaseControl::handleSendEmailBtnClicked);
    connect(m_toolBar, &MsgToolBarWidget::recordBtnClicked, this,
            &MsgChatBaseControl::handleRecordBtnClicked);
    connect(m_toolBar, &MsgToolBarWidget::sendMsgToPhoneBtnClicked, this,
            &MsgChatBaseControl::handleSendMsgToPhoneClicked);

    m_editor = new MsgEditorWidget(context.pictures, nullptr);
    connect(m_editor, &MsgEditorWidget::sigMsgEditorMessageSend, this,
            &MsgChatBaseControl::handleSendMessage);
    connect(m_editor, &MsgEditorWidget::sigImageDoubleClicked, this,
            &MsgChatBaseControl::handleImageDoubleClicked);
    connect(m_editor, &MsgEditorWidget::sigCurrentCharFormatChanged, this,
            &MsgChatBaseControl::curFmtChanged);
    connect(m_editor, &MsgEditorWidget::sigResetFontStyle, this, &MsgChatBaseControl::setFocusReset);

    const int mode = settings.value(QStringLiteral("sendkeymodel"), QStringLiteral("0")).toInt();
    m_bottom->setSendKeyMode(mode);
    m_editor->setSendKeyMode(ESendShortcutKeyType(mode));

    if (AudioPlayManager* player = AudioPlayManager::instance()) {
        connect(player, &AudioPlayManager::sigPlayStart, this, &MsgChatBaseControl::slotSoundPlayStart);
        connect(player, &AudioPlayManager::sigPlayEnd, this, &MsgChatBaseControl::slotSoundPlayEnd);
    }

    m_escClosesChat = settings.value(QStringLiteral("conversationdialog"), true).toBool();
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigConversationDialogChange, this,
                &MsgChatBaseControl::slotKeyEscModeChange);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &MsgChatBaseControl::slotKeyEscShotcutActivated);

    m_olderTimer.setSingleShot(true);
    m_olderTimer.setInterval(0);
    connect(&m_olderTimer, &QTimer::timeout, this, &MsgChatBaseControl::placeOlderRecords);
    m_smsPromptTimer.setInterval(kSmsPromptMs);
    m_smsPromptTimer.setSingleShot(true);
    connect(&m_smsPromptTimer, &QTimer::timeout, this, &MsgChatBaseControl::slotShowSmsPromptTimeout);
}

MsgChatBaseControl::~MsgChatBaseControl() {
    livePages().remove(this);
    // Uploads still running report to nobody: the guard above drops their answers.
    m_imageUploads.clear();
    delete m_bottom;
    delete m_editor;
    delete m_content;
    delete m_toolBar;
    if (m_historyLoader)
        m_historyLoader->deleteLater();
    if (m_unreadAction)
        m_unreadAction->deleteLater();
    m_pendingRecords.clear();
}

void MsgChatBaseControl::changeUserStatus(int userState, int, QString userId) {
    if (userId != getUserId())
        return;
    m_content->showTip(userState == 0, ChatPageTips::ownOffline());
}

void MsgChatBaseControl::setUserHeadImage(QString, QString) {}
void MsgChatBaseControl::currentUserOffline() {}
void MsgChatBaseControl::changeUserHeadImage(QString, QString) {}
void MsgChatBaseControl::updateGroupInfo(MsgGroupChatInfo) {}
void MsgChatBaseControl::setGroupMemberState(MsgGroupChatInfo, bool) {}
void MsgChatBaseControl::updateMemberInfo(MsgChatUserInfo) {}

void MsgChatBaseControl::queueRecord(const MsgInformation& msg) { m_pendingRecords.append(msg); }

void MsgChatBaseControl::showChatRecord(const MsgInformation& msg) {
    if (olderThanShown(msg))
        holdOlder(msg);
    else
        drawChatRecord(msg);
}

void MsgChatBaseControl::holdOlder(const MsgInformation& msg) {
    // A batch of the synchronisation is handed over oldest first: each waits until the whole
    // batch is here, so that it finds the ones between it and the transcript.
    m_olderHeld.append(msg);
    if (!m_olderTimer.isActive())
        m_olderTimer.start();
}

void MsgChatBaseControl::placeOlderRecords() {
    m_olderTimer.stop();
    QList<MsgInformation> older;
    older.swap(m_olderHeld);
    // Newest first, each joining the one drawn before it.
    std::stable_sort(older.begin(), older.end(),
                     [](const MsgInformation& a, const MsgInformation& b) { return a.version > b.version; });
    for (const MsgInformation& m : qAsConst(older))
        if (joinsTranscript(m))
            showRecordByType(m);
}

void MsgChatBaseControl::drawChatRecord(const MsgInformation& msg) {
    if (msg.senderId == getUserId())
        m_content->showOwnRecord(msg, 0);
    else
        m_content->showPeerRecord(msg, 0);
}

bool MsgChatBaseControl::olderThanShown(const MsgInformation& msg) const {
    const QList<MsgInformation>& shown = m_content->records();
    return !shown.isEmpty() && msg.version > 0 && msg.version < shown.first().version;
}

bool MsgChatBaseControl::joinsTranscript(const MsgInformation& msg) {
    // A synchronisation filling in the history hands its older messages over too. Drawn above a
    // gap, one would leave the stored messages between out of the transcript for good: the older
    // pages continue below the oldest one shown. Being stored, it comes in its place with them.
    if (!olderThanShown(msg))
        return true;
    const int kind = chatTypeCategory(m_chatType);
    DBChatRecord* store = kind ? m_stores.chatRecordDb() : nullptr;
    qint64 between = 0;
    return !store ||
           !store->getNewestVersionBelow(kind, m_chatObjId, m_content->records().first().version, between) ||
           between <= msg.version;
}

void MsgChatBaseControl::showRecordByType(const MsgInformation& msg) {
    const MsgInformation copy = msg;
    switch (int(copy.msgType)) {
    case MSG_TEXT:
    case MSG_VOICE:
    case MSG_TRANSFER:
    case MSG_OA:
        drawChatRecord(copy);
        break;
    case 100:
    case 101:
    case 102:
        m_content->addSysNotice(copy);
        break;
    case 103:
    case 104:
        m_content->addSysTip(copy);
        break;
    case MSG_SYS_GROUP_NOTIFY:
        m_content->addCenterNotice(copy);
        break;
    default:
        break;
    }
}

void MsgChatBaseControl::showSendFailed(const MsgInformation& msg) { m_content->addOwnMessage(msg, 0, 3); }

void MsgChatBaseControl::showSysTip(const MsgInformation& msg) { m_content->addSysTip(msg); }

void MsgChatBaseControl::showSysNotice(const MsgInformation& msg) { m_content->addSysNotice(msg); }

void MsgChatBaseControl::showCenterNotice(const MsgInformation& msg) {
    if (olderThanShown(msg))
        holdOlder(msg);
    else
        m_content->addCenterNotice(msg);
}

void MsgChatBaseControl::clearChatRecord() {
    m_olderHeld.clear();
    m_olderTimer.stop();
    m_content->clearTranscript();
}

void MsgChatBaseControl::showSenderHead(const QString& headImage, const QString& userId) {
    for (MsgInformation& m : m_pendingRecords)
        if (m.senderId == userId && m.chatType != APP_CHAT_WIDGET)
            m.headImage = headImage;
    m_content->applySenderHead(headImage, userId);
}

void MsgChatBaseControl::setHeadSignText(const QString& text) {
    if (m_headInfo)
        m_headInfo->setSignText(text);
}

void MsgChatBaseControl::setHeadChatName(const QString& name) {
    if (m_headInfo)
        m_headInfo->setChatName(name);
}

QPoint MsgChatBaseControl::toolBarPos() const { return m_toolBar->pos(); }

void MsgChatBaseControl::insertEmoticon(const QString& iconPath) { m_editor->insertEmoticon(iconPath); }

void MsgChatBaseControl::setSendKeyMode(ESendShortcutKeyType mode) {
    m_editor->setSendKeyMode(mode);
    m_bottom->setSendKeyMode(mode);
}

void MsgChatBaseControl::pasteScreenshot() { m_editor->pasteClipboardImage(); }

void MsgChatBaseControl::setFocusReset() {
    m_editor->focusEditor();
    m_editor->applyFontStyle(m_fontStyle);
}

void MsgChatBaseControl::curFmtChanged(QTextCharFormat) { m_editor->applyInputFormat(m_fontStyle); }

void MsgChatBaseControl::closeChatWin() { emit sigCloseBtnClick(m_chatType, m_chatObjId); }

void MsgChatBaseControl::slotKeyEscShotcutActivated() {
    if (m_escClosesChat)
        closeChatWin();
}

void MsgChatBaseControl::slotKeyEscModeChange(bool checked) { m_escClosesChat = checked; }

void MsgChatBaseControl::msgContentWebLoaded(bool loaded) {
    m_contentLoaded = loaded;
    if (!loaded)
        return;
    const int queued = m_pendingRecords.size();
    const int kind = chatTypeCategory(m_chatType);
    DBChatRecord* store = kind ? m_stores.chatRecordDb() : nullptr;
    // What waits in the queue arrived while loading, so it is normally the newest and the history
    // is read below it. But a synchronisation filling in the history hands older messages over
    // too: when something stored is newer than a queued record, reading below the queue could
    // leave the newest messages out, so the page starts from the newest stored then.
    qint64 oldestQueued = 0;
    for (const MsgInformation& m : qAsConst(m_pendingRecords))
        if (m.version > 0 && (oldestQueued == 0 || m.version < oldestQueued))
            oldestQueued = m.version;
    qint64 newestStored = 0;
    const bool fromNewest = queued == 0 || (store && oldestQueued > 0 &&
                                            store->getNewestVersion(kind, m_chatObjId, newestStored) &&
                                            newestStored > oldestQueued);
    QList<MsgSendInfo> stored;
    if (store && fromNewest)
        store->getRecordsBeforeVersion(kind, m_chatObjId, QString(), 0, 10, stored);
    else if (store && queued < 10)
        store->getRecordsBeforeVersion(kind, m_chatObjId, m_pendingRecords.first().msgId,
                                       m_pendingRecords.first().version, 10 - queued, stored);
    QList<MsgInformation> history;
    for (int i = stored.size() - 1; i >= 0; --i) {
        MsgInformation m;
        if (storedRecordToMsgInformation(m_directory, stored.at(i), m_chatType, m))
            history.append(m);
    }
    if (!history.isEmpty() || queued > 0)
        m_content->showPrompt(1);
    m_content->beginPageOfRecords();
    for (const MsgInformation& m : history)
        showRecordByType(m);
    // Updates kept while loading come in the order they happened: a later state of an own
    // message already drawn (its acknowledgement) replaces it, as it would on a loaded page.
    const QString me = getUserId();
    while (!m_pendingRecords.isEmpty()) {
        const MsgInformation m = m_pendingRecords.takeFirst();
        if (m.isSendFailed)
            showSendFailed(m);
        else if (m.senderId == me && m_content->lists(m))
            showSendAck(m);
        else if (olderThanShown(m))
            m_olderHeld.append(m);
        else
            showRecordByType(m);
    }
    placeOlderRecords();
    m_content->endPageOfRecords();
    refreshUnreadNum();
}

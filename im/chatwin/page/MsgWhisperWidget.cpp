#include "im/chatwin/page/MsgWhisperWidget.h"

#include "app/CommonHelpers.h"
#include "app/CustomerService.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatwin/page/ChatPageHead.h"
#include "im/chatwin/page/ChatPageOps.h"
#include "im/chatwin/page/ChatServicePanel.h"
#include "im/chatwin/page/MsgChatBottomWidget.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgToolBarWidget.h"
#include "im/store/DBChatContact.h"
#include "im/store/DBChatRecord.h"
#include "platform/Clock.h"
#include "storage/UserStoreSource.h"

#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
QLabel* lineLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFixedHeight(1);
    l->setStyleSheet(QStringLiteral("background:#e1e1e1;"));
    return l;
}
} // namespace

MsgWhisperWidget::MsgWhisperWidget(const MsgChatUserInfo& info, ChatPageHead* head, ChatPageOps& ops,
                                   const ChatViewContext& context, QWidget* parent)
    : MsgChatBaseControl(head, ops, context, parent) {
    setObjectName(QStringLiteral("MsgWhisperWidget"));
    resize(716, 519);
    setMouseTracking(false);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mww_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    layout->addWidget(frame);
    auto* whisper = new QVBoxLayout(frame);
    whisper->setObjectName(QStringLiteral("whisperLayout"));
    whisper->setSpacing(0);
    whisper->setContentsMargins(0, 0, 0, 0);

    m_privateLock = new QPushButton(this);
    m_privateLock->setFixedSize(20, 20);
    m_privateLock->setStyleSheet(QStringLiteral("QPushButton{border: none;}"));
    m_privateLock->setIcon(QIcon(QStringLiteral(":/im/privatelock.png")));

    const bool service = info.userId == CustomerService::customerServiceChatId();
    whisper->addWidget(lineLabel(frame, "mgcw_uplinelabel"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_content);
    if (service) {
        m_servicePanel = m_ops.createCustomerServicePanel(this);
        if (m_servicePanel) {
            row->addWidget(m_servicePanel);
            connect(m_servicePanel, &ChatServicePanel::endSession, this,
                    &MsgChatBaseControl::sigCloseBtnClick);
        }
        m_privateLock->hide();
    }
    whisper->addLayout(row);
    whisper->addWidget(lineLabel(frame, "mgcw_lowerlinelabel"));
    whisper->addWidget(m_toolBar);
    whisper->addWidget(m_editor);
    whisper->addWidget(m_bottom);

    setFocus();
    m_editor->focusEditor();
    setChatType(USER_CHAT_WIDGET);
    setChatObjId(info.userId);
    m_toolBar->setPeerButtonsVisible(true);
    updatePeerStateTip(info.onlineState);

    connect(m_toolBar, &MsgToolBarWidget::sendFileBtnClicked, this,
            &MsgWhisperWidget::handleSendFileBtnClicked);
    connect(m_toolBar, &MsgToolBarWidget::sendFolderBtnClicked, this,
            &MsgWhisperWidget::handleSendFolderBtnClicked);
    connect(m_toolBar, &MsgToolBarWidget::shakeBtnClicked, this, &MsgWhisperWidget::handleShakeBtnClicked);
    connect(m_editor, &MsgEditorWidget::sigMsgEditorFilesSend, this, &MsgWhisperWidget::handleSendFiles);
    connect(m_editor, &MsgEditorWidget::sigMsgEditorFloderSend, this, &MsgWhisperWidget::handleSendFloder);
    if (m_headInfo && !service)
        connect(m_headInfo, &ChatPageHead::sigUserItemClicked, this, &MsgWhisperWidget::sigUserItemClicked);
    if (service)
        m_toolBar->setCreateGroupVisible(false);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigUserLeave, this, &MsgWhisperWidget::handleUserLeave);
}

MsgWhisperWidget::~MsgWhisperWidget() = default;

void MsgWhisperWidget::resizeEvent(QResizeEvent* event) {
    m_privateLock->move(width() - 45, 10);
    MsgChatBaseControl::resizeEvent(event);
}

void MsgWhisperWidget::changeUserStatus(int userState, int devType, QString userId) {
    if (userId != m_chatObjId)
        return;
    if (m_headInfo)
        m_headInfo->setOnlineState(userState, devType);
    updatePeerStateTip(userState);
}

void MsgWhisperWidget::setUserHeadImage(QString headImage, QString userId) {
    if (userId == m_chatObjId && m_headInfo)
        m_headInfo->setHeadImagePath(headImage);
}

void MsgWhisperWidget::currentUserOffline() {
    if (m_headInfo)
        m_headInfo->setOnlineState(0, 0);
    if (getUserStatus() == OFFLINE)
        m_content->showTip(false, QString());
}

void MsgWhisperWidget::changeUserHeadImage(QString headImage, QString) {
    if (m_headInfo)
        m_headInfo->updateHeadImage(headImage);
}

void MsgWhisperWidget::updatePeerStateTip(int peerState) {
    Im_UserListManager* hub = Im_UserListManager::instance();
    // The directory may not know the peer: then nothing marks a departure or the mobile app.
    Im_UserItemData* peer = hub ? hub->getUserItem(m_chatObjId) : nullptr;
    if (peer && peer->status() == 1) {
        handleUserLeave(m_chatObjId);
        return;
    }
    if (getUserStatus() == OFFLINE || peerState != 0 || (peer && peer->isMobileInstalled()))
        m_content->showTip(false, QString());
    else
        m_content->showTip(true,
                           QStringLiteral("对方离线,可能无法立即回复你的信息。对方上线后能看到您的留言。"));
}

void MsgWhisperWidget::handleUserLeave(QString uid) {
    if (uid != m_chatObjId)
        return;
    m_content->showTip(true, QStringLiteral("对方已离职，无法收到您的消息。"));
    m_editor->disableInput(QStringLiteral("（无法再给TA发送消息）"));
    m_bottom->setSendButtonsVisible(false);
    m_toolBar->hideActionButtons();
}

void MsgWhisperWidget::handleSendFileBtnClicked() {
    const QStringList files = QFileDialog::getOpenFileNames(this, QStringLiteral("选择发送文件"),
                                                            getOpenFilePath(), QStringLiteral("*"));
    if (files.isEmpty())
        return;
    setOpenFilePath(files.first());
    for (const QString& f : files)
        handleSendFiles(f);
}

void MsgWhisperWidget::handleSendFiles(QString path) {
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (!hub)
        return;
    const auto kind = FileTransferObjectType(chatTypeToKind(m_chatType));
    if (m_chatObjId == getUserId())
        emit hub->sigSendOfflineFiles(m_chatObjId, path, kind);
    else
        emit hub->sigSendFiles(m_chatObjId, path, kind);
}

void MsgWhisperWidget::handleSendFolderBtnClicked() {
    const QString dir =
        QFileDialog::getExistingDirectory(this, QStringLiteral("选择发送文件夹"), QStringLiteral("/home"),
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    handleSendFloder(dir);
}

void MsgWhisperWidget::handleSendFloder(QString path) {
    // A cancelled dialog hands on nothing.
    if (path.isEmpty())
        return;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigSendFloder(m_chatObjId, path);
}

void MsgWhisperWidget::handleShakeBtnClicked() {
    if (getUserStatus() == OFFLINE) {
        m_content->showTip(true, ChatPageTips::ownOffline());
        return;
    }
    if (!m_headInfo || m_headInfo->onlineState() == 0) {
        m_content->showTip(true, QStringLiteral("您的好友不在线，因此您不能发送窗口抖动！"));
        return;
    }
    const qint64 now = m_clock->nowMs();
    if (m_lastShakeMs >= 0 && (now - m_lastShakeMs) / 1000 <= 9) {
        m_content->showTip(true, QStringLiteral("发送窗口抖动过于频繁，请稍后再发"));
        return;
    }
    m_lastShakeMs = now;
    m_content->showTip(false, QString());
    m_ops.sendShake(m_chatObjId);

    MsgInformation m;
    m.msgId = createUuidString();
    m.tempId = createUuidString();
    m.chatObjId = m_chatObjId;
    m.chatType = m_chatType;
    m.body = m.displayHtml = QStringLiteral("您发送了一个窗口抖动。");
    m.senderId = getUserId();
    m.senderName = getUserName();
    m.headImage = getUserHeadIco();
    m.msgType = MSG_LOCAL_NOTICE_103;
    m.time = QDateTime::currentDateTime();
    DBChatRecord* records = m_stores.chatRecordDb();
    qint64 version = 0;
    if (records)
        records->getMaxVersion(1, version);
    m.version = version;
    showSysTip(m);
    if (DBChatContact* contacts = m_stores.chatContactDb()) {
        ActContactInfo row;
        row.id = m_chatObjId;
        row.time = m.time.toMSecsSinceEpoch();
        row.version = version;
        row.msgNum = 0;
        row.groupType = USER_CHAT_WIDGET;
        contacts->UpdateContact(row);
    }
    if (records) {
        MsgSendInfo rec;
        rec.id = m.msgId;
        rec.tempId = m.tempId;
        rec.chatObjectId = m_chatObjId;
        rec.senderId = m.senderId;
        rec.body = m.body;
        rec.recordType = MSG_LOCAL_NOTICE_103;
        rec.devType = 1;
        rec.sessionType = USER_CHAT_WIDGET;
        rec.isSendSucc = true;
        rec.isSerial = true;
        rec.isReaded = true;
        rec.recordTime = m.time.toMSecsSinceEpoch();
        rec.version = version;
        rec.unreadNum = -1;
        records->insertRecord(1, rec);
    }
    emit sigShakeWidget();
    emit sigChangeUserLeftListFirst(m_chatType, m_chatObjId);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigLastSimpleChatMsg(m_chatObjId, m_chatType, m.senderId, m.body, MSG_LOCAL_NOTICE_103,
                                       true);
}

/*
 * Forwards what a conversation page asks for to the manager, dialog or service that does it.
 * Managers are looked up through instance() at each call and never kept, so a call made while one
 * is absent does nothing, or answers false. Picture uploads are the one job with a life of its own
 * here: a small heap record carries the page's callback until the upload reports back.
 */
#include "workplace/WorkplaceChatPageOps.h"

#include "app/CommonTypes.h"
#include "app/SessionValues.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/MsgShotImgUpload.h"
#include "im/chatwin/CustomerServiceInfoWidget.h"
#include "im/chatwin/MsgMemberListWidget.h"
#include "im/history/HistoryWindowHost.h"
#include "mail/client/EmailCtrlModel.h"
#include "pages/AlonePageManager.h"
#include "tools/ScreenshotService.h"
#include "tools/SendSMSDialog.h"
#include "zul/ZulMsgManager.h"

namespace {

// One picture upload of a message: the job and whom to tell; it goes once it has told.
struct MessageImageUpload {
    MsgShotImgUpload* job = nullptr;
    ChatPageOps::ImagesUploaded done;

    // Frees its own context, so it may run once per upload. The callback is moved out first
    // because the record holding it is deleted before the call. The job goes by deleteLater, as it
    // is still running this function and `key` and `html` may refer to its strings.
    static void finished(bool ok, const QString& key, const QString& html, void* context) {
        auto* self = static_cast<MessageImageUpload*>(context);
        const ChatPageOps::ImagesUploaded done = std::move(self->done);
        self->job->deleteLater();
        delete self;
        if (done)
            done(ok, key, html);
    }
};

} // namespace

bool WorkplaceChatPageOps::isCurrentWhisperWith(const QString& chatObjId, int chatType) const {
    const MsgChatManager* m = MsgChatManager::instance();
    return m && m->isCurrentWhisperWith(chatObjId, chatType);
}

ChatPageMemberList* WorkplaceChatPageOps::createMemberList(const MsgGroupChatInfo& info,
                                                           UserStoreSource& stores) {
    return new MsgMemberListWidget(info, stores);
}

ChatServicePanel* WorkplaceChatPageOps::createCustomerServicePanel(QWidget* parent) {
    auto* panel = new CustomerServiceInfoWidget(parent);
    // The manager is the receiver, so Qt drops the connection when either side is destroyed. A
    // panel made while there is no manager stays unconnected.
    if (AlonePageManager* pages = AlonePageManager::instance())
        QObject::connect(panel, &CustomerServiceInfoWidget::feedbackRequested, pages,
                         &AlonePageManager::showAdviceWin);
    return panel;
}

void WorkplaceChatPageOps::uploadMessageImages(const QString& key, const QString& html, ImagesUploaded done) {
    auto* upload = new MessageImageUpload;
    upload->done = std::move(done);
    // The record is both the job's context and the holder of its pointer. `done` and `job` must be
    // set before start(), since finished() reads both whenever it is called.
    upload->job = new MsgShotImgUpload(key, html, upload);
    upload->job->setFinishedCallback(&MessageImageUpload::finished);
    upload->job->start();
}

bool WorkplaceChatPageOps::startScreenshot(std::function<void(bool isok)> done) {
    return ScreenshotService::start(std::move(done));
}

void WorkplaceChatPageOps::showSendSmsDialog(const QString& chatObjId) {
    // Mode 2: the reminder on a conversation.
    SendSMSDialog::open(2, m_stores, chatObjId, QString());
}

void WorkplaceChatPageOps::composeMail(const QStringList& receivers) {
    if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
        ctrl->openCreateNewMailWidTo(receivers);
}

void WorkplaceChatPageOps::showMessageManager(const QString& chatObjId, int chatType) {
    // The plain int is cast without a range check, so callers must pass a value of
    // UserChatWidgetType.
    if (HistoryWindowHost* host = HistoryWindowHost::instance())
        host->showMessageManager(chatObjId, UserChatWidgetType(chatType));
}

void WorkplaceChatPageOps::sendChat(int chatType, const QString& chatObjId, int msgType, const QString& msgId,
                                    const QString& content, const QString& memberCheck) {
    // The sender is the user id at the moment of sending. Without an engine nothing is sent, and
    // the void result does not tell the caller.
    if (ZulMsgManager* engine = ZulMsgManager::instance())
        engine->sendTo(chatType, getUserId(), chatObjId, msgType, msgId, content, memberCheck);
}

void WorkplaceChatPageOps::sendShake(const QString& peerId) {
    if (ZulMsgManager* engine = ZulMsgManager::instance())
        engine->sendRemind(peerId, 1);
}

// The chat history window and the deletion of all records of a conversation.
#include "pages/AlonePageManager.h"

#include <QPointer>
#include <QWidget>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "pages/PagePrompts.h"
#include "pages/PageServices.h"
#include "ui/frame/ChatHistoryWindow.h"

namespace {
void closeBox(const QString& text) {
    PagePrompts::current().notice(QStringLiteral("提示"), text, QStringLiteral("关闭"));
}
} // namespace

int AlonePageManager::sessionTypeFor(int chatType) {
    switch (chatType) {
    case 10001:
        return 1;
    case 20001:
    case 20002:
        return 2;
    case 30001:
        return 3;
    default:
        return chatType > 20002 ? 0 : 2;
    }
}

ChatHistoryWindow* AlonePageManager::history() const {
    return dynamic_cast<ChatHistoryWindow*>(
        m_windows.find(StandaloneWindowKey(StandaloneWindowKind::ChatHistory)));
}

QWidget* AlonePageManager::historyWindow() const {
    ChatHistoryWindow* w = history();
    return w ? w->windowWidget() : nullptr;
}

void AlonePageManager::showMessageManager(const QString& chatObjId, int chatType) {
    m_historyChatObjId = chatObjId;
    m_historyChatType = chatType;
    if (ChatHistoryWindow* open = history()) {
        open->showConversation(chatObjId, chatType);
        if (QWidget* w = open->windowWidget()) {
            w->show();
            w->raise();
        }
        return;
    }
    bool made = false;
    StandaloneWindow* w = openWindow(StandaloneWindowKind::ChatHistory, QString(), &made);
    if (!w)
        return;
    // The page takes the conversation once it has loaded.
    connect(w->windowNotifier(), &StandaloneWindowNotifier::contentLoaded, this,
            &AlonePageManager::onHistoryLoaded);
    if (QWidget* widget = w->windowWidget())
        widget->show();
}

void AlonePageManager::onHistoryLoaded() {
    if (ChatHistoryWindow* w = history())
        w->showConversation(m_historyChatObjId, m_historyChatType);
}

void AlonePageManager::deleteAllChatRecords(const QString& chatObjId, int chatType) {
    if (!PagePrompts::current().confirm(QStringLiteral("删除消息记录"),
                                        QStringLiteral("删除后将无法找回。 确定永久删除所有消息记录吗？"),
                                        QStringLiteral("确定"), QStringLiteral("取消")))
        return;
    if (m_deletions.contains(chatObjId))
        return;
    if (!m_services)
        return PageServices::logMissing("deleteChatOnServer");
    m_deletions.insert(chatObjId, RunningRequest());
    QPointer<AlonePageManager> self(this);
    RunningRequest request = m_services->deleteChatOnServer(
        getUserId(), chatObjId, chatType, [self, chatObjId](const PagesChatDeleteResult& r) {
            if (self)
                self->onDeleteAllFinished(chatObjId, r);
        });
    if (m_deletions.contains(chatObjId))
        m_deletions[chatObjId] = request;
    else
        request.release();
}

void AlonePageManager::onDeleteAllFinished(const QString& requestedId, const PagesChatDeleteResult& result) {
    if (result.chatObjId.isEmpty()) {
        closeBox(QStringLiteral("永久删除消息记录失败，请重试。"));
    } else if (!result.ok) {
        closeBox(QStringLiteral("永久删除云端消息记录失败，请重试。"));
    } else {
        const int sessionType = sessionTypeFor(result.chatType);
        if (m_services && m_services->deleteLocalChatRecords(sessionType, result.chatObjId)) {
            const auto type = UserChatWidgetType(result.chatType);
            if (ChatHistoryWindow* w = history())
                w->reloadRecords();
            emit sigDeleteChatRecordSuccess(result.chatObjId, type);
            if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
                emit hub->sigChatObjMsgReaded(type, result.chatObjId);
                emit hub->sigUpdateSimpleChatMsg(result.chatObjId, type, QString(), QString(), MSG_TEXT);
            }
        } else {
            closeBox(QStringLiteral("删除本地消息记录失败，请重试。"));
        }
    }
    // A result without a conversation still ends the request it answers.
    m_deletions.take(requestedId).release();
}

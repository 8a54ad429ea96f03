// The chat history window and the deletion of all records of a conversation.
#include "pages/AlonePageManager.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "api/ActBase.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "pages/PagesFactory.h"
#include "pages/PagesPrompts.h"

namespace {
void closeBox(const QString& text)
{
    if (PagesPrompts::instance().notice)
        PagesPrompts::instance().notice(QStringLiteral("提示"), text, QStringLiteral("关闭"));
}
} // namespace

int AlonePageManager::sessionTypeFor(int chatType)
{
    switch (chatType) {
    case 10001: return 1;
    case 20001:
    case 20002: return 2;
    case 30001: return 3;
    default: return chatType > 20002 ? 0 : 2;
    }
}

void AlonePageManager::showMessageManager(const QString& chatObjId, int chatType)
{
    m_historyChatObjId = chatObjId;
    m_historyChatType = chatType;
    if (m_messageManager) {
        setHistoryChatObject(chatObjId, chatType);
        m_messageManager->show();
        m_messageManager->raise();
        return;
    }
    const auto& make = PagesFactory::instance().messageManager;
    if (!make)
        return PagesFactory::logMissing("messageManager");
    m_messageManager = make();
    connect(m_messageManager, SIGNAL(deleteMessageManagerSelf()), this, SLOT(closeMessagemanager()));
    connect(m_messageManager, SIGNAL(sigMsgContentWebLoaded(bool)), this, SLOT(getMsgContentWebLoaded(bool)));
    connect(m_messageManager, SIGNAL(showChatWindow(UserChatWidgetType, QString)), this,
            SLOT(slotShowChatWindow(UserChatWidgetType, QString)));
    connect(this, SIGNAL(sigDeleteChatRecordSuccess(QString, UserChatWidgetType)), m_messageManager,
            SLOT(slotDelRecordSuccessUpdate()));
    m_messageManager->show();
}

void AlonePageManager::getMsgContentWebLoaded(bool loaded)
{
    if (loaded && m_messageManager)
        setHistoryChatObject(m_historyChatObjId, m_historyChatType);
}

void AlonePageManager::setHistoryChatObject(const QString& chatObjId, int chatType)
{
    if (const auto& set = PagesFactory::instance().setHistoryChatObject)
        set(m_messageManager, chatObjId, chatType);
    else
        PagesFactory::logMissing("setHistoryChatObject");
}

void AlonePageManager::closeMessagemanager()
{
    if (m_messageManager)
        m_messageManager->deleteLater();
    m_messageManager = nullptr;
}

void AlonePageManager::slotShowChatWindow(UserChatWidgetType type, QString id)
{
    if (PagesFactory::instance().chatTo)
        PagesFactory::instance().chatTo(int(type), id);
    else
        PagesFactory::logMissing("chatTo");
}

void AlonePageManager::deleteAllChatRecords(const QString& chatObjId, int chatType)
{
    const PagesPrompts& prompts = PagesPrompts::instance();
    if (!prompts.confirm
        || !prompts.confirm(QStringLiteral("删除消息记录"),
                            QStringLiteral("删除后将无法找回。 确定永久删除所有消息记录吗？"), QStringLiteral("确定"),
                            QStringLiteral("取消")))
        return;
    if (m_deletions.contains(chatObjId))
        return;
    const auto& remove = PagesFactory::instance().deleteChatOnServer;
    if (!remove)
        return PagesFactory::logMissing("deleteChatOnServer");
    m_deletions.insert(chatObjId, nullptr);
    QPointer<AlonePageManager> self(this);
    QObject* request = remove(getUserId(), chatObjId, chatType, [self, chatObjId](const PagesChatDeleteResult& r) {
        if (self)
            self->onDeleteAllFinished(chatObjId, r);
    });
    if (m_deletions.contains(chatObjId))
        m_deletions[chatObjId] = request;
    else if (request)
        request->deleteLater();
}

void AlonePageManager::onDeleteAllFinished(const QString& requestedId, const PagesChatDeleteResult& result)
{
    if (result.chatObjId.isEmpty()) {
        closeBox(QStringLiteral("永久删除消息记录失败，请重试。"));
    } else if (!result.ok) {
        closeBox(QStringLiteral("永久删除云端消息记录失败，请重试。"));
    } else {
        const int sessionType = sessionTypeFor(result.chatType);
        const auto& local = PagesFactory::instance().deleteLocalChatRecords;
        if (local && local(sessionType, result.chatObjId)) {
            const auto type = UserChatWidgetType(result.chatType);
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
    if (QObject* request = m_deletions.take(requestedId)) {
        if (auto* action = qobject_cast<ActBase*>(request))
            action->cancel();
        request->deleteLater();
    }
}

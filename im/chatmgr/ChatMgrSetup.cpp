/*
 * Fills the shared ChatMgrHooks with the given pop-up factory, the HubLookups functions and small
 * lambdas over the contacts hub and the messaging engine. The lambdas ask for the hub or engine on
 * each call, so neither has to exist when this runs. Hooks not assigned here keep what they hold.
 */
#include "im/chatmgr/ChatMgrSetup.h"

#include "contacts/HubLookups.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatmgr/ChatMgrHooks.h"
#include "im/chatmgr/MsgChatManager.h"
#include "zul/ZulMsgManager.h"

void installChatManagerHooks(std::function<ChatNoticePopup*()> makeNoticePopup) {
    ChatMgrHooks& h = ChatMgrHooks::instance();
    h.makeNoticePopup = std::move(makeNoticePopup);
    // False both without a hub and while the hub is still loading, so callers cannot tell the two
    // apart.
    h.contactsLoaded = [] {
        return Im_UserListManager::instance() && Im_UserListManager::instance()->isInitFinished();
    };
    h.findUser = HubLookups::findUser;
    h.getUser = HubLookups::getUser;
    h.findGroup = HubLookups::findGroup;
    h.getGroup = HubLookups::getGroup;
    h.findDept = HubLookups::findDept;
    h.findOA = HubLookups::findOA;
    h.findApp = HubLookups::findApp;
    // Captures nothing, so no pointer to a hub can go stale in the stored hook.
    h.selectLatelyEntry = [](const QString& id, int kind) {
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            hub->selectLatelyEntry(id, kind);
    };

    // Tells only that the engine object exists, not that it is connected.
    h.engineRunning = [] { return ZulMsgManager::instance() != nullptr; };
    h.sendPrivateChat = [](const QString& chatId, int type, const QString& uuid, const QString& body) {
        // Checked again in each send, which does nothing without an engine and reports nothing
        // back to the caller.
        if (ZulMsgManager* e = ZulMsgManager::instance())
            e->sendPrivateChat(chatId, type, uuid, body);
    };
    h.sendGroupChat = [](const QString& own, const QString& id, int type, const QString& uuid,
                         const QString& body) {
        if (ZulMsgManager* e = ZulMsgManager::instance())
            e->sendGroupChat(own, id, type, uuid, body);
    };
    h.sendDeptChat = [](const QString& own, const QString& id, int type, const QString& uuid,
                        const QString& body, const QString& check) {
        if (ZulMsgManager* e = ZulMsgManager::instance())
            e->sendDeptChat(own, id, type, uuid, body, check);
    };
    h.sendMessageReaded = [](const QString& id, int kind, const QString& version) {
        if (ZulMsgManager* e = ZulMsgManager::instance())
            e->sendMessageReaded(id, kind, version);
    };
}

#include "im/chatmgr/ChatMgrSetup.h"

#include "contacts/Im_AppItem.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatmgr/ChatMgrHooks.h"
#include "im/chatmgr/MsgChatManager.h"
#include "ui/frame/FrameHooks.h"
#include "zul/ZulMsgManager.h"

namespace {

bool fill(DirectoryItem* out, const QString& id, const QString& name, const QString& head)
{
    if (out)
        *out = DirectoryItem{id, name, head};
    return true;
}

template <typename Item>
bool fillItem(DirectoryItem* out, Item* item)
{
    return item && fill(out, item->id(), item->name(), item->headImage());
}

Im_UserListManager* hub() { return Im_UserListManager::instance(); }

} // namespace

void installChatManagerHooks(std::function<QObject*(QObject* parent)>& makeChatManager,
                             std::function<ChatNoticePopup*()> makeNoticePopup)
{
    ChatMgrHooks& h = ChatMgrHooks::instance();
    h.makeNoticePopup = std::move(makeNoticePopup);
    h.contactsLoaded = [] { return hub() && hub()->isInitFinished(); };
    h.findUser = [](const QString& id, DirectoryItem* out) { return hub() && fillItem(out, hub()->findUserItem(id)); };
    h.getUser = [](const QString& id, DirectoryItem* out) { return hub() && fillItem(out, hub()->getUserItem(id)); };
    h.findGroup = [](const QString& id, DirectoryItem* out) {
        return hub() && fillItem(out, hub()->findGroupItem(id));
    };
    h.getGroup = [](const QString& id, DirectoryItem* out) { return hub() && fillItem(out, hub()->getGroupItem(id)); };
    h.findDept = [](const QString& id, DirectoryItem* out) {
        Im_DirItem* dept = hub() ? hub()->findDeptItem(id) : nullptr;
        return dept && fill(out, dept->id(), dept->name(), QStringLiteral(":/defaultHeadImg/DeptGroup.png"));
    };
    h.findOA = [](const QString& id, DirectoryItem* out) { return hub() && fillItem(out, hub()->findOAItem(id)); };
    h.findApp = [](const QString& id, DirectoryItem* out) { return hub() && fillItem(out, hub()->findAppItem(id)); };
    h.selectLatelyEntry = [](const QString& id, int kind) {
        if (hub())
            hub()->selectLatelyEntry(id, kind);
    };

    h.engineRunning = [] { return ZulMsgManager::instance() != nullptr; };
    h.sendPrivateChat = [](const QString& chatId, int type, const QString& uuid, const QString& body) {
        if (ZulMsgManager* e = ZulMsgManager::instance())
            e->sendPrivateChat(chatId, type, uuid, body);
    };
    h.sendGroupChat = [](const QString& own, const QString& id, int type, const QString& uuid, const QString& body) {
        if (ZulMsgManager* e = ZulMsgManager::instance())
            e->sendGroupChat(own, id, type, uuid, body);
    };
    h.sendDeptChat = [](const QString& own, const QString& id, int type, const QString& uuid, const QString& body,
                        const QString& check) {
        if (ZulMsgManager* e = ZulMsgManager::instance())
            e->sendDeptChat(own, id, type, uuid, body, check);
    };
    h.sendMessageReaded = [](const QString& id, int kind, const QString& version) {
        if (ZulMsgManager* e = ZulMsgManager::instance())
            e->sendMessageReaded(id, kind, version);
    };

    makeChatManager = [](QObject* parent) -> QObject* { return new MsgChatManager(parent); };
    FrameHooks::instance().closeChatItem = [](const QString& id, UserChatWidgetType type) {
        MsgChatManager* mgr = MsgChatManager::instance();
        return mgr ? mgr->closeChatItem(id, type, 0) : 1;
    };
}

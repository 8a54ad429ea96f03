/*
 * Joins a conversation page to the window by handing the page to the base class in all three roles
 * and passing its signals on.
 */
#include "im/chatwin/MsgChatPageLink.h"

#include "im/chatwin/page/MsgChatBaseControl.h"

MsgChatPageLink::MsgChatPageLink(MsgChatBaseControl* page)
    : ChatPageLink(page, page->chatType(), page->chatObjId(), {*page, *page, *page}) {
    // The link is the context object, so the connection ends when either it or the page is
    // destroyed.
    connect(page, &MsgChatBaseControl::sigCloseBtnClick, this,
            [this](UserChatWidgetType type, QString uid) { emit sigCloseBtnClick(type, uid); });
    connect(page, &MsgChatBaseControl::sigUserItemClicked, this, &ChatPageLink::sigUserItemClicked);
    connect(page, &MsgChatBaseControl::sigEmoticonBtnClicked, this, &ChatPageLink::sigEmoticonBtnClicked);
    connect(page, &MsgChatBaseControl::sigShakeWidget, this, &ChatPageLink::sigShakeWidget);
    connect(page, &MsgChatBaseControl::sigChatBtmSendkeyChanged, this,
            [this](ESendShortcutKeyType mode) { emit sigChatBtmSendkeyChanged(mode); });
}

MsgChatPageLink::~MsgChatPageLink() = default;

#pragma once
// The link of a conversation page of the page library: the page is its own transcript, people
// and input face; the link relays its signals in the window's terms.

#include "im/chatwin/ChatPageLink.h"

class MsgChatBaseControl;

class MsgChatPageLink : public ChatPageLink {
    Q_OBJECT
public:
    explicit MsgChatPageLink(MsgChatBaseControl* page);
    ~MsgChatPageLink() override;
};

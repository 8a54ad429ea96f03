/*
 * Points the frame's customer-service hook at CustomerService, replacing any earlier target.
 */
#include "im/chatview/ChatViewSetup.h"

#include "app/CustomerService.h"
#include "ui/frame/FrameHooks.h"

void installChatViewHooks() {
    FrameHooks::instance().openCustomerServiceChat = &CustomerService::openCustomerServiceChat;
}

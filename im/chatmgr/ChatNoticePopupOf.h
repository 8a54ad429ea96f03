#pragma once
// Adapts a notice pop-up widget W, a NoticePopup, with an info record I (same members as
// ChatNoticeInfo) to the chat manager's ChatNoticePopup. W must offer setNoticeInfo(I) and
// noticeInfo().

#include "im/chatmgr/ChatNoticePopup.h"
#include "im/sync/NoticePopup.h"

template <class W, class I> class ChatNoticePopupOf : public W, public ChatNoticePopup {
public:
    NoticePopup* popup() override { return this; }
    void setNoticeInfo(const ChatNoticeInfo& info) override {
        I out;
        out.id = info.id;
        out.type = info.type;
        out.photo = info.photo;
        out.title = info.title;
        out.firstLine = info.firstLine;
        out.secondLine = info.secondLine;
        W::setNoticeInfo(out);
    }
    ChatNoticeInfo noticeInfo() const override {
        const I in = W::noticeInfo();
        return ChatNoticeInfo{in.id, in.type, in.photo, in.title, in.firstLine, in.secondLine};
    }
    void startDisappearTimer(int ms) override { W::startDisappearTimer(ms); }
    void showPopup() override { W::show(); }
    void activatePopup() override { W::activateWindow(); }
};

// Makes such a pop-up, for a ChatNoticeOps::makeNoticePopup.
template <class W, class I> ChatNoticePopup* makeChatNoticePopup() { return new ChatNoticePopupOf<W, I>(); }

#pragma once
// A notice pop-up for tests, as the push manager and the chat manager drive it: what it is told
// to show and every disappear timer it is asked to start. Its close and click are the base's
// signals, which a test emits.

#include "im/chatmgr/ChatNoticePopup.h"
#include "im/sync/NoticePopup.h"

#include <QList>

class FakeNoticePopup : public NoticePopup, public ChatNoticePopup {
public:
    ChatNoticeInfo info;
    int infoUpdates = 0;
    int activations = 0;
    QList<int> timers;
    bool shown = false;

    NoticePopup* popup() override { return this; }
    void setNoticeInfo(const ChatNoticeInfo& i) override {
        info = i;
        ++infoUpdates;
    }
    ChatNoticeInfo noticeInfo() const override { return info; }
    void startDisappearTimer(int ms) override { timers << ms; }
    void showPopup() override { shown = true; }
    void activatePopup() override { ++activations; }
};

#pragma once
// The chat manager's alerts for tests: recording pop-ups and the sounds played, in order. List
// this header in the test's sources (the pop-up is a QObject).

#include "im/chatmgr/ChatNoticeOps.h"
#include "im/chatmgr/ChatNoticePopup.h"
#include "im/sync/NoticePopup.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class FakeNoticePopup : public NoticePopup, public ChatNoticePopup {
    Q_OBJECT
public:
    ChatNoticeInfo info;
    int infoUpdates = 0;
    int activations = 0;
    int timerMs = 0;
    bool shown = false;

    NoticePopup* popup() override { return this; }
    void setNoticeInfo(const ChatNoticeInfo& i) override {
        info = i;
        ++infoUpdates;
    }
    ChatNoticeInfo noticeInfo() const override { return info; }
    void startDisappearTimer(int ms) override { timerMs = ms; }
    void showPopup() override { shown = true; }
    void activatePopup() override { ++activations; }
};

class FakeChatNoticeOps : public ChatNoticeOps {
public:
    QStringList sounds;
    // Every pop-up made; the manager deletes them, the rest go with the fake.
    QList<QPointer<FakeNoticePopup>> popups;

    ~FakeChatNoticeOps() override {
        for (const QPointer<FakeNoticePopup>& p : popups)
            delete p.data();
    }

    ChatNoticePopup* makeNoticePopup() override {
        auto* p = new FakeNoticePopup;
        popups.append(p);
        return p;
    }
    void playSound(const QString& resource) override { sounds << resource; }
};

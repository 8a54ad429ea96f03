#pragma once
// The chat manager's alerts for tests: recording pop-ups and the sounds played, in order.

#include "im/chatmgr/ChatNoticeOps.h"
#include "tests/support/FakeNoticePopup.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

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

#pragma once
// A chat window over the test world with fake pages for every kind, a cached group "g1" (me
// creator, zhang manager, li member) and a flash counter.

#include <QStackedWidget>

#include "ChatWinTestKit.h"
#include "FakeChatPage.h"
#include "im/chatwin/ChatGroupInfo.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/MsgHeadInfoWidget.h"
#include "platform/WindowAttention.h"
#include "tests/support/FakeChatPageOps.h"
#include "tests/support/FakeChatWindowOps.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakePictureDownloads.h"
#include "tests/support/FakeWindowAttention.h"

class CarrierWorld : public ChatWinWorld {
public:
    CarrierWorld() {
        setWindowAttention(&attention);
        ChatGroupInfo g;
        g.id = QStringLiteral("g1");
        g.name = QStringLiteral("项目群");
        g.members << member("g1", "me", 0) << member("g1", "zhang", 1) << member("g1", "li", 2);
        groups.insert(g.id, g);
    }
    ~CarrierWorld() { setWindowAttention(nullptr); }

    static GroupMemberInfo member(const QString& group, const QString& user, int role) {
        GroupMemberInfo m;
        m.groupId = group;
        m.userId = user;
        m.role = role;
        return m;
    }

    FakeChatPage* track(int type, const QString& id) {
        auto* page = new FakeChatPage(type, id, &log);
        pages.insert(QString::number(type) + id, page);
        return page;
    }
    FakeChatPage* page(int type, const QString& id) const { return pages.value(QString::number(type) + id); }

    static MsgInformation record(int type, const QString& chatId, const QString& msgId,
                                 bool readMark = false) {
        MsgInformation m;
        m.chatType = UserChatWidgetType(type);
        m.chatObjId = chatId;
        m.msgId = msgId;
        m.isReaded = readMark;
        return m;
    }

    static QStringList entryIds(const MsgCarrierForm& form) {
        QStringList ids;
        for (MsgChatEntry* e : form.entries())
            ids << e->chatId;
        return ids;
    }

    FakeWindowAttention attention;
    // What the window hands its pages; the fake pages take no service.
    FakeChatPageOps pageOps;
    // The real pages' pictures; the fake pages fetch none.
    FakePictureDownloads pictures;
    FakeDirectoryLookup names;
    // What the window asks of the program: the test's group cache, transfer answers, windows.
    FakeChatWindowOps windowOps;
    QMap<QString, ChatGroupInfo>& groups = windowOps.groups;
    QMap<QString, QPointer<FakeChatPage>> pages;
    // The group and department conversations' records, as their pages were made with them.
    QList<MsgGroupChatInfo> groupPages;
    QStringList log;
};

// The emoticon panel without its grid, at a size of its own, that stays open when another
// window is activated (the offscreen platform moves activation as windows come and go).
class QuietFacePanel : public MsgEditorFaceWidget {
public:
    QuietFacePanel() : MsgEditorFaceWidget(nullptr, QStringLiteral("/nonexistent-emoticons")) {
        setMinimumSize(400, 250);
        resize(400, 250);
    }

protected:
    bool event(QEvent* e) override { return e->type() == QEvent::ActivationChange || QWidget::event(e); }
};

// The real chat window with the world's fake pages and emoticon panel in place of the real ones.
class FakePagesCarrier : public MsgCarrierForm {
public:
    explicit FakePagesCarrier(CarrierWorld& world)
        : MsgCarrierForm(world.pageOps, world.windowOps, world.requests,
                         {WebViewDeps{}, world.names, world.pictures.queue, world.stores(), nullptr}),
          m_world(world) {}

protected:
    ChatPageLink* makeWhisperPage(const MsgChatUserInfo& user, MsgHeadInfoWidget*) override {
        return m_world.track(10001, user.userId);
    }
    ChatPageLink* makeGroupPage(const MsgGroupChatInfo& group, MsgHeadInfoWidget*) override {
        m_world.groupPages << group;
        return m_world.track(group.chatType, group.id);
    }
    ChatPageLink* makeOAPage(const MsgOAChatInfo& app, MsgHeadInfoWidget*) override {
        return m_world.track(30001, app.id);
    }
    MsgEditorFaceWidget* makeEmoticonPopup() override { return new QuietFacePanel; }

private:
    CarrierWorld& m_world;
};

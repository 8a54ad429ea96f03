#pragma once
// A chat window over the test world with fake pages for every kind, a cached group "g1" (me
// creator, zhang manager, li member) and a flash counter.

#include <QStackedWidget>

#include "ChatWinTestKit.h"
#include "FakeChatPage.h"
#include "im/chatmgr/ChatGroupInfo.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/MsgHeadInfoWidget.h"
#include "platform/WindowAttention.h"
#include "tests/support/FakeChatPageOps.h"

class CountingAttention : public WindowAttention {
public:
    int flashes = 0;
    int stops = 0;
    void flash(QWidget*, int, int) override { ++flashes; }
    void stop(QWidget*) override { ++stops; }
    int caretBlinkMs() const override { return 0; }
};

class CarrierWorld : public ChatWinWorld {
public:
    CarrierWorld() {
        setWindowAttention(&attention);
        ChatWinHooks& h = ChatWinHooks::instance();
        h.makeWhisperPage = [this](const MsgChatUserInfo& u, MsgHeadInfoWidget*, ChatPageOps&) {
            return track(10001, u.userId);
        };
        h.makeGroupPage = [this](const MsgGroupChatInfo& g, MsgHeadInfoWidget*, ChatPageOps&) {
            return track(g.chatType, g.id);
        };
        h.makeOAPage = [this](const MsgOAChatInfo& a, MsgHeadInfoWidget*, ChatPageOps&) {
            return track(30001, a.id);
        };
        h.groupInfoFor = [this](const QString& id, ChatGroupInfo& out) {
            if (!groups.contains(id))
                return false;
            out = groups.value(id);
            return true;
        };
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

    CountingAttention attention;
    // What the window hands its pages; the fake pages take no service.
    FakeChatPageOps pageOps;
    QMap<QString, ChatGroupInfo> groups;
    QMap<QString, QPointer<FakeChatPage>> pages;
    QStringList log;
};

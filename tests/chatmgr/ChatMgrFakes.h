#pragma once
// The environment of fakes that a TestChatManager runs on, its window the shared recording one.

#include "app/DirectoryItem.h"
#include "app/MsgRecords.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatwin/ChatCarrier.h"
#include "im/groupacts/GroupActionRecords.h"
#include "tests/support/FakeChatCarrier.h"
#include "tests/support/FakeChatDirectory.h"
#include "tests/support/FakeChatNoticeOps.h"
#include "tests/support/FakeChatSender.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakePictureDownloads.h"
#include "tests/support/ModalBoxAnswerer.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

// The environment of a chat manager under test: a directory of maps, a recording engine, the
// recording alerts, the modal boxes answered and noted, and the windows and group-detail
// requests of a TestChatManager. The chat helpers' contact hooks read the same maps; they come
// back as they were when the environment goes.
struct ChatMgrTestEnv {
    FakeChatDirectory directory;
    FakeChatSender engine;
    FakeChatNoticeOps notices;
    // The pictures the manager fetches, answered when a test says.
    FakePictureDownloads pictures;
    QMap<QString, DirectoryItem>& users = directory.users;
    QMap<QString, DirectoryItem>& groups = directory.groups;
    QMap<QString, DirectoryItem>& retiredGroups = directory.retiredGroups;
    QMap<QString, DirectoryItem>& depts = directory.depts;
    QMap<QString, DirectoryItem>& oas = directory.oas;
    QMap<QString, DirectoryItem>& apps = directory.apps;
    bool& contactsLoaded = directory.loaded;
    QStringList& latelySelected = directory.latelySelected;
    QList<FakeSend>& sends = engine.sends;
    QStringList& sounds = notices.sounds;
    QList<QPointer<FakeNoticePopup>>& popups = notices.popups;
    QList<QPointer<FakeChatCarrier>> windows;
    // The window a TestChatManager makes; a test may make its own kind.
    std::function<FakeChatCarrier*()> makeWindow = [] { return new FakeChatCarrier; };
    // Pending group-detail requests, answered with answerGroup().
    struct PendingGroup {
        QString groupId;
        MsgChatManager::GroupDetailCallback callback = nullptr;
        void* context = nullptr;
        QPointer<QObject> action;
    };
    QList<PendingGroup> groupRequests;

    ChatMgrTestEnv() = default;
    ~ChatMgrTestEnv() {
        for (const QPointer<FakeChatCarrier>& w : windows)
            delete w.data();
    }
    ChatMgrTestEnv(const ChatMgrTestEnv&) = delete;
    ChatMgrTestEnv& operator=(const ChatMgrTestEnv&) = delete;

    void addUser(const QString& id, const QString& name) {
        users.insert(id, DirectoryItem{id, name, QStringLiteral(":/h/") + id});
    }
    void addGroup(const QString& id, const QString& name) {
        groups.insert(id, DirectoryItem{id, name, QString()});
    }

    FakeChatCarrier* window() const {
        for (int i = windows.size() - 1; i >= 0; --i) {
            if (windows.at(i))
                return windows.at(i).data();
        }
        return nullptr;
    }
    QList<FakeSend> sendsOf(const QString& op) const { return engine.sendsOf(op); }
    int livePopups() const {
        int n = 0;
        for (const auto& p : popups)
            n += !p.isNull();
        return n;
    }
    // The modal boxes shown so far, each as "title|text" (the line breaks the box puts into a
    // long text taken out).
    QStringList boxes() const {
        QStringList out;
        for (QString box : m_boxes.seen()) {
            box.remove(QLatin1Char('\n'));
            if (box.endsWith(QLatin1Char('|')))
                box.chop(1);
            out << box;
        }
        return out;
    }

    // What the chat text helpers read: the same people as the manager's directory.
    DirectoryLookup& textLookup() { return m_lookup; }

    // Answers the first pending request of the group; false when there is none.
    bool answerGroup(const QString& id, bool ok, const QString& name = QStringLiteral("Team")) {
        for (int i = 0; i < groupRequests.size(); ++i) {
            if (groupRequests.at(i).groupId != id)
                continue;
            const PendingGroup p = groupRequests.takeAt(i);
            if (p.action.isNull())
                return false; // deleted with its lookup: no answer arrives
            ActGroupDetailMemRsp rsp;
            rsp.groupId = id;
            rsp.isSucceed = ok;
            rsp.detail.id = ok ? id : QString();
            rsp.detail.name = name;
            p.callback(&rsp, p.context);
            return true;
        }
        return false;
    }

private:
    // The chat text helpers read the same people as the manager.
    FakeDirectoryLookup m_lookup{directory.users, directory.groups, directory.depts, directory.apps};
    ModalBoxAnswerer m_boxes;
};

// The real chat manager on the environment's directory, alerts and engine (or a given one) and on
// `stores`, hearing `sources`; its window is the environment's, and so are its group-detail
// requests unless it is told to ask the server itself.
class TestChatManager : public MsgChatManager {
public:
    enum GroupDetail { HeldGroupDetail, ServerGroupDetail };

    TestChatManager(ChatMgrTestEnv& env, UserStoreSource& stores, const Sources& sources,
                    ChatSender* engine = nullptr, GroupDetail groups = HeldGroupDetail)
        : MsgChatManager(&env.notices, {WebViewDeps{}, env.textLookup(), env.pictures.queue, stores, nullptr},
                         nullptr, nullptr, sources, nullptr, &env.directory, engine ? engine : &env.engine),
          m_env(env), m_groups(groups) {}

protected:
    ChatCarrier makeCarrierForm() override {
        FakeChatCarrier* w = m_env.makeWindow();
        m_env.windows.append(w);
        return ChatCarrier::of(w);
    }
    RunningRequest startGroupDetail(const QString& groupId, GroupDetailCallback callback,
                                    void* context) override {
        if (m_groups == ServerGroupDetail)
            return MsgChatManager::startGroupDetail(groupId, callback, context);
        auto* action = new QObject;
        m_env.groupRequests.append(ChatMgrTestEnv::PendingGroup{groupId, callback, context, action});
        return RunningRequest(action);
    }

private:
    ChatMgrTestEnv& m_env;
    GroupDetail m_groups;
};

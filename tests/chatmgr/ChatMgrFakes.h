#pragma once
// Fakes around the chat manager: a recording chat window, recording notice pop-ups, and an
// environment that fills the manager's and the chat helpers' hooks with a directory of maps, a
// recording engine, a group-detail request answered by the test, and silent sounds and boxes.
// The previous hooks come back when the environment goes.

#include "api/MsgRecords.h"
#include "app/ContactsHooks.h"
#include "im/chatmgr/ChatCarrierOps.h"
#include "im/chatmgr/ChatMgrHooks.h"
#include "im/chatmgr/ChatNoticePopup.h"
#include "im/groupacts/GroupActionRecords.h"
#include "tests/support/FakeDirectoryLookup.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

class FakeChatCarrier : public QWidget, public ChatCarrierOps {
    Q_OBJECT
public:
    struct Call {
        QString op;
        int kind = 0;
        QString id;
        MsgInformation msg;
    };

    QList<Call> calls;
    QSet<QString> tabs; // "kind:id"
    int curKind = 10001;
    QString curId;
    bool keepCurrent = false;
    bool chatPageShown = true;
    int closeAnswer = 0;

    static QString key(int kind, const QString& id) { return QString::number(kind) + QLatin1Char(':') + id; }

    // Calls of one operation, in order.
    QList<Call> callsOf(const QString& op) const {
        QList<Call> out;
        for (const Call& c : calls) {
            if (c.op == op)
                out.append(c);
        }
        return out;
    }
    QStringList drawnIds() const {
        QStringList out;
        for (const Call& c : calls) {
            if (c.op == QLatin1String("showRecvMsg") || c.op == QLatin1String("showCenterNotice"))
                out << c.msg.msgId;
        }
        return out;
    }
    void setCurrent(int kind, const QString& id) {
        curKind = kind;
        curId = id;
        tabs.insert(key(kind, id));
    }

    QObject* carrierObject() override { return this; }
    QWidget* carrierWidget() override { return this; }
    bool hasChat(int kind, const QString& id) const override { return tabs.contains(key(kind, id)); }
    void findOrAddChat(int kind, const QString& id, bool& wasOpen) override {
        wasOpen = tabs.contains(key(kind, id));
        tabs.insert(key(kind, id));
        if (!keepCurrent) {
            curKind = kind;
            curId = id;
        }
        record(QStringLiteral("findOrAddChat"), kind, id);
    }
    void addAndSelectChat(int kind, const QString& id) override {
        tabs.insert(key(kind, id));
        curKind = kind;
        curId = id;
        record(QStringLiteral("addAndSelectChat"), kind, id);
    }
    bool keepCurrentChat() const override { return keepCurrent; }
    void setKeepCurrentChat(bool keep) override { keepCurrent = keep; }
    bool currentChatObj(int& kind, QString& id) const override {
        if (curId.isEmpty())
            return false;
        kind = curKind;
        id = curId;
        return true;
    }
    bool isChatPageShown() const override { return chatPageShown; }
    void showChat(int kind, const QString& id) override {
        setCurrent(kind, id);
        record(QStringLiteral("showChat"), kind, id);
    }
    void selectChat(int kind, const QString& id) override {
        setCurrent(kind, id);
        record(QStringLiteral("selectChat"), kind, id);
        if (isMinimized())
            showNormal();
    }
    void bringToFront() override { record(QStringLiteral("bringToFront"), 0, QString()); }
    void closeItem(int kind, const QString& id) override {
        tabs.remove(key(kind, id));
        record(QStringLiteral("closeItem"), kind, id);
    }
    int closeChat(const QString& id, int kind) override {
        record(QStringLiteral("closeChat"), kind, id);
        return closeAnswer;
    }
    void showRecvMsg(const MsgInformation& m) override { record(QStringLiteral("showRecvMsg"), m); }
    void showSysTip(const MsgInformation& m) override { record(QStringLiteral("showSysTip"), m); }
    void showSysNotice(const MsgInformation& m) override { record(QStringLiteral("showSysNotice"), m); }
    void showCenterNotice(const MsgInformation& m) override { record(QStringLiteral("showCenterNotice"), m); }
    void applySendAck(const MsgInformation& m) override { record(QStringLiteral("applySendAck"), m); }
    void refreshSentMsg(const MsgInformation& m) override { record(QStringLiteral("refreshSentMsg"), m); }
    void refreshUnreadNum(int kind, const QString& id, const QString&) override {
        record(QStringLiteral("refreshUnreadNum"), kind, id);
    }
    void refreshChatAfterGroupCheck(int kind, const QString& id) override {
        record(QStringLiteral("refreshChatAfterGroupCheck"), kind, id);
    }
    void updateTabItemInfo(int kind, const QString& id) override {
        record(QStringLiteral("updateTabItemInfo"), kind, id);
    }
    void applyUserStatus(const QString& id, int state, int) override {
        record(QStringLiteral("applyUserStatus"), state, id);
    }
    void applyUserHeadImage(const QString& path, const QString& id) override {
        record(QStringLiteral("applyUserHeadImage"), 0, id + QLatin1Char('=') + path);
    }
    void applyUserInfoUpdate(const QString& id) override {
        record(QStringLiteral("applyUserInfoUpdate"), 0, id);
    }
    void refreshOwnState() override { record(QStringLiteral("refreshOwnState"), 0, QString()); }
    void refreshGroupChatsOnOwnState(int state) override {
        record(QStringLiteral("refreshGroupChatsOnOwnState"), state, QString());
    }
    void insertShotIntoCurrentChat() override {
        record(QStringLiteral("insertShotIntoCurrentChat"), 0, QString());
    }
    QWidget* fileTransferContainer() override { return this; }
    void toggleFileTransferPanel(bool) override {}
    void setFileTransferPanelVisible(bool) override {}

signals:
    void sigCloseCarrierForm();
    void changeNeedShowFileCell(QString peerId);

private:
    void record(const QString& op, int kind, const QString& id) {
        calls.append(Call{op, kind, id, MsgInformation()});
    }
    void record(const QString& op, const MsgInformation& m) {
        calls.append(Call{op, m.chatType, m.chatObjId, m});
    }
};

class FakeNoticePopup : public QObject, public ChatNoticePopup {
    Q_OBJECT
public:
    ChatNoticeInfo info;
    int infoUpdates = 0;
    int activations = 0;
    int timerMs = 0;
    bool shown = false;

    QObject* popupObject() override { return this; }
    void setNoticeInfo(const ChatNoticeInfo& i) override {
        info = i;
        ++infoUpdates;
    }
    ChatNoticeInfo noticeInfo() const override { return info; }
    void startDisappearTimer(int ms) override { timerMs = ms; }
    void showPopup() override { shown = true; }
    void activatePopup() override { ++activations; }

signals:
    void releaseSelf();
    void sig_mnWidgetClick(QString id, int type);
};

// One send of the fake engine.
struct FakeSend {
    QString op; // "private", "group", "dept", "readed"
    QString chatId;
    int msgType = 0;
    QString uuid;
    QString body;
    QString extra; // member check or read version
};

struct ChatMgrTestEnv {
    // What the chat text helpers read too.
    FakeDirectoryLookup directory;
    QMap<QString, DirectoryItem>& users = directory.users;
    QMap<QString, DirectoryItem>& groups = directory.groups;
    QMap<QString, DirectoryItem>& depts = directory.depts;
    QMap<QString, DirectoryItem>& apps = directory.apps;
    QMap<QString, DirectoryItem> retiredGroups, oas;
    bool contactsLoaded = true;
    bool engineUp = true;
    QList<FakeSend> sends;
    QStringList sounds;
    QStringList boxes; // "title|text"
    QList<QPointer<FakeChatCarrier>> windows;
    QList<QPointer<FakeNoticePopup>> popups;
    QStringList latelySelected;
    // Pending group-detail requests, answered with answerGroup().
    struct PendingGroup {
        QString groupId;
        ChatMgrHooks::GroupDetailCallback callback = nullptr;
        void* context = nullptr;
        QPointer<QObject> action;
    };
    QList<PendingGroup> groupRequests;

    ChatMgrTestEnv() : m_saved(ChatMgrHooks::instance()) {
        ChatMgrHooks& h = ChatMgrHooks::instance();
        h = ChatMgrHooks();
        h.makeCarrierForm = [this]() -> ChatCarrierOps* {
            auto* w = new FakeChatCarrier;
            windows.append(w);
            return w;
        };
        h.makeNoticePopup = [this]() -> ChatNoticePopup* {
            auto* p = new FakeNoticePopup;
            popups.append(p);
            return p;
        };
        h.playSound = [this](const QString& r) { sounds << r; };
        h.okBox = [this](const QString& t, const QString& x) { boxes << t + QLatin1Char('|') + x; };
        h.closeBox = h.okBox;
        h.contactsLoaded = [this] { return contactsLoaded; };
        h.findUser = finder(&users);
        h.getUser = finder(&users);
        h.findGroup = finder(&groups);
        h.getGroup = [this](const QString& id, DirectoryItem* out) {
            return finder(&groups)(id, out) || finder(&retiredGroups)(id, out);
        };
        h.findDept = finder(&depts);
        h.findOA = finder(&oas);
        h.findApp = finder(&apps);
        h.selectLatelyEntry = [this](const QString& id, int kind) {
            latelySelected << QString::number(kind) + ':' + id;
        };
        h.engineRunning = [this] { return engineUp; };
        h.sendPrivateChat = [this](const QString& id, int type, const QString& uuid, const QString& body) {
            sends.append(FakeSend{QStringLiteral("private"), id, type, uuid, body, QString()});
        };
        h.sendGroupChat = [this](const QString&, const QString& id, int type, const QString& uuid,
                                 const QString& body) {
            sends.append(FakeSend{QStringLiteral("group"), id, type, uuid, body, QString()});
        };
        h.sendDeptChat = [this](const QString&, const QString& id, int type, const QString& uuid,
                                const QString& body, const QString& check) {
            sends.append(FakeSend{QStringLiteral("dept"), id, type, uuid, body, check});
        };
        h.sendMessageReaded = [this](const QString& id, int kind, const QString& v) {
            sends.append(FakeSend{QStringLiteral("readed"), id, kind, QString(), QString(), v});
        };
        h.startGroupDetail = [this](const QString& id, ChatMgrHooks::GroupDetailCallback cb,
                                    void* ctx) -> QObject* {
            auto* action = new QObject;
            groupRequests.append(PendingGroup{id, cb, ctx, action});
            return action;
        };
    }
    ~ChatMgrTestEnv() {
        ChatMgrHooks::instance() = m_saved;
        for (const QPointer<FakeChatCarrier>& w : windows)
            delete w.data();
        for (const QPointer<FakeNoticePopup>& p : popups)
            delete p.data();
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
    QList<FakeSend> sendsOf(const QString& op) const {
        QList<FakeSend> out;
        for (const FakeSend& s : sends) {
            if (s.op == op)
                out.append(s);
        }
        return out;
    }
    int livePopups() const {
        int n = 0;
        for (const auto& p : popups)
            n += !p.isNull();
        return n;
    }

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
    static ContactsHooks::Find finder(QMap<QString, DirectoryItem>* map) {
        return [map](const QString& id, DirectoryItem* out) {
            if (!map->contains(id))
                return false;
            if (out)
                *out = map->value(id);
            return true;
        };
    }
    ChatMgrHooks m_saved;
};

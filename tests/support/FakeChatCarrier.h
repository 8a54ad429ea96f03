#pragma once
// The one chat window as its manager sees it, recording: its open conversations and the current
// one, every call of its faces in order, its close notifier and its transfer notifier. The chat
// manager's and the file transfers' tests drive the manager over it.

#include "app/MsgRecords.h"
#include "im/chatwin/ChatCarrierNotifier.h"
#include "im/chatwin/ChatCarrierRecords.h"
#include "im/chatwin/ChatCarrierTabs.h"
#include "im/chatwin/ChatCarrierTransfers.h"
#include "im/chatwin/ChatCarrierUpdates.h"
#include "transfer/TransferWindowNotifier.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class FakeChatCarrier : public QWidget,
                        public ChatCarrierTabs,
                        public ChatCarrierRecords,
                        public ChatCarrierUpdates,
                        public ChatCarrierTransfers {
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
    ChatCarrierNotifier notifier;
    TransferWindowNotifier transfers;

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

    ChatCarrierNotifier* carrierNotifier() { return &notifier; }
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
    void refreshUnreadNum(int kind, const QString& id) override {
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
    void clearChatRecord(const QString& id) override { record(QStringLiteral("clearChatRecord"), 0, id); }
    QWidget* fileTransferContainer() override { return this; }
    TransferWindowNotifier* transferNotifier() override { return &transfers; }
    void toggleFileTransferPanel(bool) override {}
    void setFileTransferPanelVisible(bool) override {}

private:
    void record(const QString& op, int kind, const QString& id) {
        calls.append(Call{op, kind, id, MsgInformation()});
    }
    void record(const QString& op, const MsgInformation& m) {
        calls.append(Call{op, m.chatType, m.chatObjId, m});
    }
};

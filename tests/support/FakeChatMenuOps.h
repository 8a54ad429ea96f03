#pragma once
// The message menu's and page bridge's steps above them, for tests: the selectors opened (their
// answers kept for the test to give), and the forwards, new tasks, SMS, attachment saves, readers
// windows and SMS help asked for, as text in order.

#include "im/chatview/ChatMenuOps.h"

#include <QStringList>

class FakeChatMenuOps : public ChatMenuOps {
public:
    QList<std::function<void(const QList<ForwardChoice>&)>> chosen;
    QList<std::function<void()>> released;
    QStringList forwards; // "msgId sourceKind targetKind targetId"
    QStringList tasks;    // "title|content|source"
    QStringList sms;      // "receiver|text"
    QStringList saves;    // "url|fileId|name|size|module"
    QStringList readers;  // "msgId|chatObjId|winType"
    int smsPrompts = 0;

    void openForwardSelector(std::function<void(const QList<ForwardChoice>&)> c,
                             std::function<void()> r) override {
        chosen << c;
        released << r;
    }
    void forwardMsg(const QString& id, int from, int to, const QString& target) override {
        forwards << QStringLiteral("%1 %2 %3 %4").arg(id).arg(from).arg(to).arg(target);
    }
    void showCreateTaskFromText(const QString& t, const QString& c, int s) override {
        tasks << QStringLiteral("%1|%2|%3").arg(t, c).arg(s);
    }
    void showSendSms(const QString& to, const QString& text) override { sms << to + QLatin1Char('|') + text; }
    void saveAttachmentAs(const QString& url, const QString& fileId, const QString& name, quint64 size,
                          FileDownFromModule module) override {
        saves << QStringLiteral("%1|%2|%3|%4|%5").arg(url, fileId, name).arg(size).arg(int(module));
    }
    void showGroupMsgUnreadList(const QString& msgId, const QString& chatObjId, int winType) override {
        readers << QStringLiteral("%1|%2|%3").arg(msgId, chatObjId).arg(winType);
    }
    void showSmsPrompt() override { ++smsPrompts; }
};

#pragma once
// The messaging engine's chat sends for tests, recorded in order.

#include "zul/ChatSender.h"

#include <QList>
#include <QString>

// One send: "private", "group", "dept" or "readed".
struct FakeSend {
    QString op;
    QString chatId;
    int msgType = 0; // the session type for "readed"
    QString uuid;
    QString body;
    QString extra; // member check or read version
};

class FakeChatSender : public ChatSender {
public:
    QList<FakeSend> sends;

    QList<FakeSend> sendsOf(const QString& op) const {
        QList<FakeSend> out;
        for (const FakeSend& s : sends)
            if (s.op == op)
                out.append(s);
        return out;
    }

    void sendPrivateChat(const QString& id, int type, const QString& uuid, const QString& body) override {
        sends.append(FakeSend{QStringLiteral("private"), id, type, uuid, body, QString()});
    }
    void sendGroupChat(const QString&, const QString& id, int type, const QString& uuid,
                       const QString& body) override {
        sends.append(FakeSend{QStringLiteral("group"), id, type, uuid, body, QString()});
    }
    void sendDeptChat(const QString&, const QString& id, int type, const QString& uuid, const QString& body,
                      const QString& check) override {
        sends.append(FakeSend{QStringLiteral("dept"), id, type, uuid, body, check});
    }
    void sendMessageReaded(const QString& id, int kind, const QString& version) override {
        sends.append(FakeSend{QStringLiteral("readed"), id, kind, QString(), QString(), version});
    }
};

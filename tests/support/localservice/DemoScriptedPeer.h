#pragma once
// The demo account zhangwei played by the demo service, so that one client has someone to talk
// to: a private message to him gets a short reply a moment later, and now and then he reads the
// demo group and writes in it. His messages go through the messaging test server like any relayed chat, so
// the receivers hear the usual notice and fetch them through the chat sync. Once a real client
// has signed in as him he is no longer played while the service runs: signed out, he is away like
// anyone, and what is sent to him waits for his next sign-in. While played he shows as online.

#include <QObject>
#include <QString>
#include <QTimer>

class LocalDemoService;

class DemoScriptedPeer : public QObject {
    Q_OBJECT
public:
    explicit DemoScriptedPeer(LocalDemoService* service);

    static QString account() { return QStringLiteral("zhangwei"); }

    // Off until switched on (the demo program does; tests that need him too), so that tests
    // counting the messages of his conversations see only their own.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // A real client has signed in as him since the service started.
    bool realSignedIn() const { return m_realSignedIn; }
    // Whether the service speaks for him now: active, and no real client has signed in as him.
    bool playing() const;

    // How long he takes to answer; default 800 ms.
    void setReplyDelay(int ms) { m_replyDelayMs = qMax(0, ms); }
    // How often he writes in the demo group while active; 0 stops it. Default 90 s.
    void setGroupInterval(int ms);
    // The group read up to its last message and one group message now, also without anyone
    // listening; returns its server id, empty when not played.
    QString writeInGroup();
    int repliesSent() const { return m_replies; }

    // The reply to one message body (the font descriptor, "*", the HTML), plain text.
    static QString replyTo(const QString& body, int turn);
    // A text message body as the client writes it.
    static QString textBody(const QString& text);

private:
    void onFrame(quint32 command);
    void answerNewChats();
    void noteRealSignIn();
    QString uuid() const;

    LocalDemoService* m_service;
    QTimer m_groupTimer;
    bool m_active = false;
    bool m_realSignedIn = false;
    int m_groupIntervalMs = 90000;
    int m_replyDelayMs = 800;
    int m_seenChats = 0;
    int m_replies = 0;
    int m_groupLines = 0;
};

#pragma once
// Peer-to-peer file transfer in the local demo service: the relay server runs as a child
// process (qv-relay on a free loopback port, written into the settings), and the scripted
// zhangwei has a transport of his own. While he is played he is online there: he accepts every
// file offered to him and thanks for it ("收到文件…"), and when told "发个文件" he offers a
// document back. While he is not played (switched off, or once signed in himself) he is offline.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class LocalDemoService;
class UdpTransport;

class DemoFileTransfer : public QObject {
    Q_OBJECT
public:
    explicit DemoFileTransfer(LocalDemoService* service);
    ~DemoFileTransfer() override;

    // Makes the area, owned by the service.
    static void install(LocalDemoService* service);

    static QString offeredName() { return QStringLiteral("登录页改版方案.docx"); }
    quint16 relayPort() const { return m_relayPort; }
    bool isRelayRunning() const { return m_relay.state() == QProcess::Running; }
    // Names of the files zhangwei has received whole, in order.
    QStringList received() const { return m_received; }
    bool isOnline() const;

signals:
    void notified(int id, int type, int result, QByteArray json);

private:
    static int callback(int id, int type, int result, const char* json, QObject* context);
    void onStarted();
    void startRelay();
    void followPresence();
    void onNotified(int id, int type, int result, const QByteArray& json);
    void onFrame(quint32 command);
    void lookAtChats();
    void say(const QString& to, const QString& text);
    QString uuid() const;
    bool playing() const;

    LocalDemoService* m_service;
    QProcess m_relay;
    quint16 m_relayPort = 0;
    std::unique_ptr<UdpTransport> m_zhangwei;
    QTimer m_presence;
    QString m_folder;
    QString m_offerFile;
    int m_seenChats = 0;
    struct Incoming {
        QString from;
        QString name;
        QString path;
    };
    QMap<int, Incoming> m_incoming;
    QStringList m_received;
};

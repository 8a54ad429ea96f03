#pragma once
// What the file-transfer manager tests share: a transport that records what it is asked and
// notifies from a thread of its own, a chat window that records its transfer panel, and the fake
// of the manager's boxes, sounds and flashes.

#include "tests/chatmgr/ChatMgrFakes.h"
#include "tests/transfer/FakeFileTransferPrompts.h"
#include "transfer/FileTransferManager.h"
#include "transfer/udp/UdpTransport.h"

#include <QBoxLayout>
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <thread>

class RecordingTransport : public UdpTransport {
public:
    struct Command {
        int id = 0;
        int command = 0;
        QByteArray path;
    };
    RecordingTransport() : UdpTransport(UdpTransport::Options()) {}
    void start(const QByteArray& userId, TransferCallback, QObject*) override { startedAs = userId; }
    void goOnline() override { online = true; }
    void goOffline() override { online = false; }
    int sendFile(const QByteArray& peer, const QByteArray& path, const QByteArray& name, int, int) override {
        sends << QString::fromUtf8(peer) + QLatin1Char('|') + QString::fromLocal8Bit(path) +
                     QLatin1Char('|') + QString::fromUtf8(name);
        return refuseWith < 0 ? refuseWith : nextId++;
    }
    int postCommand(int id, int command, const QByteArray& path) override {
        commands.append(Command{id, command, path});
        return 0;
    }
    // As the real transport does: from a thread that is not the manager's.
    static void notifyFromThread(FileTransferManager* m, int id, int type, int res, const QByteArray& json) {
        std::thread t(
            [=] { FileTransferManager::transportNotifyCallback(id, type, res, json.constData(), m); });
        t.join();
    }
    QList<Command> commandsOf(int id) const {
        QList<Command> out;
        for (const Command& c : commands)
            if (c.id == id)
                out << c;
        return out;
    }

    QByteArray startedAs;
    bool online = true;
    int nextId = 100;
    int refuseWith = 0;
    QStringList sends;
    QList<Command> commands;
};

class TransferCarrier : public FakeChatCarrier {
    Q_OBJECT
public:
    TransferCarrier() {
        container = new QWidget(this);
        new QVBoxLayout(container);
    }
    QWidget* fileTransferContainer() override { return container; }
    void toggleFileTransferPanel(bool show) override {
        panelCalls << (show ? QStringLiteral("open") : QStringLiteral("close"));
        frameShown = show;
    }
    void setFileTransferPanelVisible(bool visible) override {
        panelCalls << (visible ? QStringLiteral("show") : QStringLiteral("hide"));
        frameShown = visible;
    }
    void switchTo(int kind, const QString& id) {
        setCurrent(kind, id);
        emit transfers.shownChatChanged(id);
    }
    void askToCancelShownPeer() { emit transfers.cancelShownPeerAsked(); }

    QWidget* container = nullptr;
    QStringList panelCalls;
    bool frameShown = false;
};

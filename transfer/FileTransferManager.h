#pragma once
// The one object that runs the instant-messaging file transfers: files sent to or received from
// an online colleague peer to peer (one OnlineP2pFileTransfer each) and files sent offline by
// upload and an offline-file message (one OffLineFileTransfer each; also for groups and
// departments). It owns the transport, routes its notifications to the transfers, keeps the
// chat window's transfer panel and answers the window's close questions.
//
// GUI thread only, except transportNotifyCallback, which the transport calls on its own threads
// and which only re-emits a queued signal.

#include "app/CommonTypes.h"
#include "app/SessionValues.h"
#include "transfer/FileTransferCellInfo.h"
#include "transfer/FileTransferManagerWidget.h"
#include "transfer/FileTransferTypes.h"

#include <QByteArray>
#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QPointer>
#include <QString>

class ChatDirectory;
class FileTransferCellWidget;
class OffLineFileTransfer;
class OnlineP2pFileTransfer;
class QWidget;
class TransferChatOps;
class UdpTransport;

class FileTransferManager : public QObject {
    Q_OBJECT
public:
    // A size above this cannot become an offline send (the upload's own bound is 1 GiB).
    static constexpr quint64 kOfflineBound = 0x3FFFFFFF;

    // Takes the transport (made from the settings when none is given); the chat side outlives it.
    explicit FileTransferManager(TransferChatOps& chats, QObject* parent = nullptr,
                                 UdpTransport* transport = nullptr);
    ~FileTransferManager() override;

    static FileTransferManager* instance();

    // Starts the transport for the signed-in user.
    void startTransport();
    UdpTransport* transport() const { return m_transport; }
    // The chat side's lookups of users and conversations; null without a chat manager.
    const ChatDirectory* directory() const;

    CloseCheckState cancelUserFileTransferJob(const QString& uid);
    FileTransferCellWidget* createTransferCell(FileTransferCellInfo info, bool incoming,
                                               FileTransferObjectType type, const QString& peerUid);
    void onTransferRemoved(const QString& uid);
    void switchToOffline(OnlineP2pFileTransfer* online);
    void switchToOnline(OffLineFileTransfer* offline);
    void resetTransferPanel();

    // The transport's callback: re-emits the notification as sigSendFileNotify.
    static int transportNotifyCallback(int id, int type, int res, const char* json, QObject* context);

    // The transfers, for the transfers themselves and for tests.
    QMap<int, OnlineP2pFileTransfer*>& onlineById() { return m_onlineById; }
    QMultiMap<QString, OnlineP2pFileTransfer*>& onlineByPeer() { return m_onlineByPeer; }
    QMultiMap<QString, OffLineFileTransfer*>& offlineByPeer() { return m_offlineByPeer; }
    int transferCount(const QString& peer) const;
    QString currentPeer() const { return m_currentPeer; }
    FileTransferManagerWidget* panel() const { return m_panel; }

    // Removes a transfer's row from the panel: ends its save-as dialog, hides it, deletes it later.
    static void releaseTransferCell(FileTransferCellWidget* cell);

signals:
    void sigSendFileNotify(int id, int type, int res, QByteArray data);
    void sigFiletransfermanagerActivate();

public slots:
    void slotSendFiles(QString dstUid, QString fileName, FileTransferObjectType type);
    void slotSendOfflineFiles(QString dstUid, QString fileName, FileTransferObjectType type);
    void onSendFloder(QString dstUid, QString fileName);
    void onChangeOnline(UserStatus status);
    void onSendFileNotify(int id, int type, int res, QByteArray data);
    void onFileOfflineDownload(QString uid, QString filename, qulonglong size, QString url,
                               FileTransferObjectType type);
    void updateImChatCellFileShow();
    void slotNeedShowFileCellWidget(QString str);
    void cancelCurrentAllFileTransferJob();
    CloseCheckState cancelAllFileTransferJob();

private:
    // Checks a file before a send: its size, or false after telling the user why not.
    bool checkSendable(const QString& path, quint64& size);
    void onIncomingFile(int id, const QByteArray& json);
    bool askToCloseTransfers();
    bool isCurrentWhisper(const QString& uid) const;

    TransferChatOps& m_chats;
    UdpTransport* m_transport = nullptr;
    QMap<int, OnlineP2pFileTransfer*> m_onlineById;
    QMultiMap<QString, OnlineP2pFileTransfer*> m_onlineByPeer;
    QMultiMap<QString, OffLineFileTransfer*> m_offlineByPeer;
    QString m_currentPeer;
    QPointer<FileTransferManagerWidget> m_panel;
};

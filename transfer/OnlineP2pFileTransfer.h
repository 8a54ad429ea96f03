#pragma once
// One file going peer to peer between two online users, on either side: it owns the transfer's
// row, passes the user's choices to the transport, follows the transport's notifications and
// reports the end as a notice of the conversation. A receive that is cut keeps its temporary
// file, so the same offer continues from it; a file takes its name only once it is whole.
// GUI thread only; deletes itself when it ends.

#include "app/CommonTypes.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class FileTransferCellWidget;
class FileTransferManager;

class OnlineP2pFileTransfer : public QObject {
    Q_OBJECT
public:
    struct Setup {
        FileTransferObjectType objectType = FT_OBJECT_USER;
        QString peerUid;
        QString fileName;
        QString filePath;
        quint64 fileSize = 0;
        QString sizeText;
        bool isReceiver = false;
        int id = 0;
    };

    OnlineP2pFileTransfer(FileTransferManager* manager, const Setup& setup);
    ~OnlineP2pFileTransfer() override;

    void createCell();
    void attachCell(FileTransferCellWidget* cell);
    void onNotify(int type, int res, const QByteArray& json);

    int id() const { return m_id; }
    QString peerUid() const { return m_peerUid; }
    QString fileName() const { return m_fileName; }
    QString filePath() const { return m_filePath; }
    QString tempPath() const { return m_tempPath; }
    quint64 fileSize() const { return m_fileSize; }
    QString sizeText() const { return m_sizeText; }
    bool isReceiver() const { return m_isReceiver; }
    FileTransferObjectType objectType() const { return m_objectType; }
    FileTransferCellWidget* cell() const { return m_cell; }

public slots:
    void onFtcellReceive();
    void onFtcellSaveas(QString path);
    void onFtcellCancel();
    void onFtcellTranslateOffline();
    void onFtcellCancelShowWidget();

private:
    void connectCell();
    void disconnectCell();
    void leaveMaps();
    void endWith(int notice, const QString& pathArgument, bool shown = true);
    void accept();
    void onProgress(const QVariantMap& values);
    void onFinished();
    void onRemoteCancelled();
    void onFailed(int res);
    void onRemoteSwitchedOffline();
    void cancelHere(bool shown);

    int m_id = 0;
    QString m_peerUid;
    QString m_fileName;
    QString m_tempPath;
    QString m_filePath;
    quint64 m_fileSize = 0;
    QString m_sizeText;
    bool m_isReceiver = false;
    bool m_saveAs = false;
    bool m_ended = false;
    FileTransferManager* m_manager;
    QPointer<FileTransferCellWidget> m_cell;
    FileTransferObjectType m_objectType = FT_OBJECT_USER;
};

#pragma once
// One file sent without the peer being online: uploaded to the server and, once stored, offered
// to the conversation (a user, a group or a department) by an offline-file message that the chat
// manager writes. The download direction fetches an offered file. It can take over the row of an
// online send and hand its own row to one. GUI thread only; deletes itself when it ends.

#include "app/CommonTypes.h"
#include "transfer/TransferRecords.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ActFileDownload;
class ActFileUpload;
class FileTransferCellWidget;
class FileTransferManager;

class OffLineFileTransfer : public QObject {
    Q_OBJECT
public:
    struct Setup {
        FileTransferObjectType objectType = FT_OBJECT_USER;
        QString peerUid;
        QString fileName;
        QString filePath;
        quint64 fileSize = 0;
        QString sizeText;
        QString url;
        bool isDownload = false;
    };

    OffLineFileTransfer(FileTransferManager* manager, const Setup& setup);
    ~OffLineFileTransfer() override;

    // Makes the row; an upload starts at once.
    void start();
    // Takes over an online send's row and starts the upload.
    void attachCell(FileTransferCellWidget* cell);

    QString peerUid() const { return m_peerUid; }
    QString fileName() const { return m_fileName; }
    QString filePath() const { return m_filePath; }
    quint64 fileSize() const { return m_fileSize; }
    QString sizeText() const { return m_sizeText; }
    bool isDownload() const { return m_isDownload; }
    FileTransferObjectType objectType() const { return m_objectType; }
    FileTransferCellWidget* cell() const { return m_cell; }

    static void offlineUploadProgressCallback(qint64 done, qint64 total, void* userData);
    static void offlineUploadResultCallback(const ActFileUploadRsp& rsp, void* userData);

    void onFtcellReceive();
    void onFtcellSaveas(QString path);
    void onFtcellCancel();
    void onFtcellTranslateOnline();
    void onFtcellCancelShowWidget();
    void onUploadProgress(qint64 done, qint64 total);
    void fileUploadFinish(const ActFileUploadRsp& rsp);
    void onDownloadProgress(qlonglong done, qlonglong total);
    void fileDownloadFinish(ActFileDownloadRsp rsp);

private:
    void startUpload();
    void startDownload(const ActFileDownloadReq& req);
    void leaveMap();
    void dropActions();
    void showProgress(qint64 done, qint64 total);
    void cancelHere(bool shown);

    QString m_peerUid;
    QString m_fileName;
    QString m_filePath;
    quint64 m_fileSize = 0;
    QString m_sizeText;
    QString m_url;
    bool m_isDownload = false;
    bool m_ended = false;
    ActFileUpload* m_upload = nullptr;
    ActFileDownload* m_download = nullptr;
    FileTransferManager* m_manager;
    QPointer<FileTransferCellWidget> m_cell;
    FileTransferObjectType m_objectType = FT_OBJECT_USER;
    QList<QMetaObject::Connection> m_cellConnections;
};

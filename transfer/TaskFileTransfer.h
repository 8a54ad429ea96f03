#pragma once
// One attachment download of the download manager: fetched into "<target>.temp" and moved to
// its target only when complete. The download object is kept after a failure for a retry.
// GUI thread only.

#include "transfer/TransferRecords.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ActFileDownload;
class FileDownTransferManager;
class TaskFileTransferCellWidget;
class TaskFileTransferSession;

class TaskFileTransfer : public QObject {
    Q_OBJECT
public:
    // `requestedPath` is the path asked for, `savePath` the free target chosen for it.
    TaskFileTransfer(FileDownTransferManager* manager, const QString& fileId, const QString& fileName,
                     const QString& requestedPath, const QString& savePath, const QString& url,
                     qint64 fileSize, int fromModule);
    ~TaskFileTransfer() override;

    // 0 when the download started, -1 when it cannot.
    int start();
    void openSession(const QString& path, int opetype);
    TaskFileTransferCellWidget* addRow(const QString& path);
    bool isRunning() const { return m_running; }
    // Ends the transfer: the download cancelled, the row and the transfer deleted later.
    void release();
    // As release, and the manager forgets it.
    void remove();

    // The row's buttons, through the session.
    bool againLoad();
    // Only the file this download wrote, while it is still a plain file there.
    bool openFile() const;
    bool openFolder() const;

    QString fileId() const { return m_fileId; }
    QString fileName() const { return m_fileName; }
    QString requestedPath() const { return m_requestedPath; }
    // The target; after a completed download the path actually written.
    QString savePath() const { return m_savePath; }
    QString tempPath() const { return m_tempPath; }
    QString sourceLabel() const { return m_sourceLabel; }
    TaskFileTransferSession* session() const;
    ActFileDownload* download() const { return m_download; }

public slots:
    void fileDownloadUpdatePrg(qlonglong readed, qlonglong total);
    void fileDownloadFinish(ActFileDownloadRsp rsp);

private:
    void makeDownload();
    void dropDownload();
    void dropRow();
    TaskFileTransferCellWidget* row() const;
    void fail(const QString& text);

    ActFileDownload* m_download = nullptr;
    QString m_fileId;
    QString m_sourceLabel;
    QString m_fileName;
    QString m_requestedPath;
    QString m_savePath;
    QString m_tempPath;
    qint64 m_fileSize = 0;
    QString m_sizeText;
    QString m_url;
    int m_fromModule = 3;
    QPointer<TaskFileTransferSession> m_session; // a child; its own all-cancel may delete it
    FileDownTransferManager* m_manager = nullptr;
    bool m_running = false;
    bool m_written = false; // m_savePath holds what this download wrote
};

#pragma once
// One row of the document centre's upload window: type picture, name, uploaded and total size,
// progress bar, cancel button; "已上传" once done. GUI thread only.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "transfer/TransferRecords.h"

class ActFileUpload;
class QLabel;
class QProgressBar;
class QPushButton;

class documentFileUploadCell : public QWidget {
    Q_OBJECT
public:
    documentFileUploadCell(const QString& localPath, int id, QWidget* parent = nullptr);
    // A file already on the server: no style sheet of its own.
    documentFileUploadCell(const QString& fileId, const QString& localPath, int id,
                           QWidget* parent = nullptr);
    ~documentFileUploadCell() override;

    void startUpload(const QString& url);
    void cancelUpload();
    int id() const { return m_id; }
    QString localPath() const { return m_localPath; }
    QString fileId() const { return m_fileId; }
    bool isUploading() const { return m_uploading; }
    void setProgress(int value);
    void setProgressVisible(bool visible);
    void setSuccessVisible(bool visible);
    void setCancelVisible(bool visible);

    QString sizeText() const;
    QString iconPath() const { return m_iconPath; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* successLabel() const { return m_success; }

    static void uploadProgress(qint64 done, qint64 total, void* context);
    static void uploadFinished(const ActFileUploadRsp& rsp, void* context);

signals:
    void sigCancelUpload();
    void sigUploadFinished(bool isSuccess);

public slots:
    void on_cancelBtn_clicked();

private:
    void buildForm();
    void setFileInfo(const QString& fileId, const QString& localPath, int id);
    void onProgress(qint64 done, qint64 total);
    void onFinished(const ActFileUploadRsp& rsp);

    QPointer<ActFileUpload> m_upload;
    int m_id = 0;
    QString m_localPath;
    QString m_fileId;
    bool m_uploading = false;
    QString m_totalText;
    QString m_iconPath;

    QLabel* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_size = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_success = nullptr;
    QPushButton* m_cancel = nullptr;
};

#pragma once
// One row of the attachment upload list: the file's name and size, a progress bar while it
// uploads, a delete button and, after a failed upload, a retry button. GUI thread only.

#include <QPointer>
#include <QWidget>

#include "app/AttachItemInfo.h"
#include "transfer/TransferRecords.h"

class ActFileUpload;
class AttachmentOpener;
class QLabel;
class QProgressBar;
class QPushButton;

class UploadAttachmentCell : public QWidget {
    Q_OBJECT
public:
    // `opener` (may be null) opens the uploaded attachment of a clicked name.
    UploadAttachmentCell(const AttachItemInfo& info, int id, bool large, AttachmentOpener* opener,
                         QWidget* parent = nullptr);
    // Schedules its upload action for deletion; the window cancels a running upload first.
    ~UploadAttachmentCell() override;

    void startUpload();
    void cancelUpload();
    int id() const { return m_id; }
    AttachItemInfo attachInfo() const { return m_info; }
    bool isUploading() const { return m_uploading; }
    bool isLarge() const { return m_large; }
    void setProgress(int value);
    void setProgressVisible(bool visible);

    // "name (2K)": the size in whole B, K, M or G.
    static QString sizeText(const QString& name, qint64 size);

    // The row's parts, for the window and for tests.
    QPushButton* fileNameLabel() const { return m_fileNameLabel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* retryButton() const { return m_retryButton; }

    // The upload action's callbacks; the context is the row.
    static void uploadProgress(qint64 done, qint64 total, void* context);
    static void uploadFinished(const ActFileUploadRsp& rsp, void* context);

signals:
    void deleteBtnPressed();
    void actionFinished(bool isSuccess);
    void retryButnClicked();

public slots:
    void on_deleteButton_clicked();
    void on_fileNameLabel_clicked();
    void on_button_retry_clicked();

private:
    void buildForm();
    void setAttachInfo(const AttachItemInfo& info, int id);
    void onProgress(qint64 done, qint64 total);
    void onFinished(const ActFileUploadRsp& rsp);

    AttachItemInfo m_info;
    AttachmentOpener* m_opener;
    int m_id = 0;
    bool m_large = false;
    bool m_uploading = false;
    QPointer<ActFileUpload> m_upload;

    QLabel* m_imageLabel = nullptr;
    QPushButton* m_fileNameLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_retryButton = nullptr;
};

#pragma once
// One attachment line: uploads its file at once, shows the progress, offers a retry after a
// failure and removal at any time, and keeps the uploaded file's id.

#include "transfer/ActFileUpload.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

class AttachItem : public QWidget {
    Q_OBJECT
public:
    enum State { Uploading = 1, Failed = 2, Uploaded = 3 };

    AttachItem(const QString& filePath, QWidget* parent = nullptr);

    int state() const { return m_state; }
    QString fileId() const { return m_fileId; }
    QString filePath() const { return m_filePath; }
    QString nameText() const;
    QProgressBar* progressBar() const { return m_progress; }
    QStackedWidget* pages() const { return m_pages; }

    // "1023B", "1.00KB", "1.00MB", "1.00GB".
    static QString sizeText(qint64 bytes);

signals:
    void deleted(AttachItem* item);

public slots:
    void delAttachClicked(bool checked = false);
    void retryClicked(bool checked = false);

private:
    void startUpload();
    static void onProgress(qint64 done, qint64 total, void* context);
    static void onFinished(const ActFileUploadRsp& rsp, void* context);

    ActFileUpload m_upload;
    QString m_filePath;
    int m_state = Uploading;
    QString m_fileId;
    QLabel* m_name = nullptr;
    QStackedWidget* m_pages = nullptr;
    QProgressBar* m_progress = nullptr;
};

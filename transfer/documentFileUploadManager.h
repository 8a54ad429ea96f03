#pragma once
// The document centre's upload window: a batch of local files uploaded to the address an
// application page gave, one row each with its progress and a cancel button, a title that counts
// the running uploads and a "全部取消" button. allUploadFinished(bool) tells the page to refresh;
// closeWidget() tells the owner to delete the window. GUI thread only.

#include <QMap>
#include <QString>
#include <QStringList>

#include "transfer/DocUploadWindow.h"

class QCloseEvent;
class QPushButton;
class QVBoxLayout;
class documentFileUploadCell;

class documentFileUploadManager : public DocUploadWindow {
    Q_OBJECT
public:
    // Files above this are refused. The refusal text names 40M and so does the bound.
    static constexpr qint64 kDocumentBound = 41943040;

    explicit documentFileUploadManager(QWidget* parent = nullptr);
    ~documentFileUploadManager() override;

    // One row per accepted file, each uploading to `url` at once.
    void uploadFiles(const QStringList& files, const QString& url);
    void addFiles(const QStringList& paths, const QString& url) override { uploadFiles(paths, url); }
    // Server file id to local path of the finished rows, as collected at the last close or cancel-all.
    void getUploadedFiles(QMap<QString, QString>& out) const { out = m_uploaded; }

    QList<documentFileUploadCell*> rows() const { return m_rows.values(); }
    int uploadingCount() const;
    QString titleText() const { return m_title; }
    QPushButton* allCancelButton() const { return m_allCancel; }

    // The size text of the rows: whole B, KB, MB or GB; empty from 1 TiB on.
    static QString formatFileSize(qint64 size);
    // The type picture of a path, by its suffix.
    static QString typeIcon(const QString& path);

public slots:
    void on_AllCancelBtn_clicked();
    void handleCancelUpload();
    void handleUploadFinished(bool isSuccess);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    void showState();
    void setTitle(const QString& title);
    void collectUploadedFiles();
    void cancelAllUploads();

    QMap<int, documentFileUploadCell*> m_rows;
    QMap<QString, QString> m_uploaded;
    int m_nextId = 0;
    QString m_title;
    QPushButton* m_allCancel = nullptr;
    QVBoxLayout* m_cellLayout = nullptr;
};

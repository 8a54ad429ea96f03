#pragma once
// The window in which a user gathers the attachments of something being written (a mail, a task,
// a comment, a post). Each chosen file becomes a row; in upload-at-once mode the row uploads at
// once and the list handed back holds what reached the server, in list-only mode files are only
// listed (50 MiB each and in all) and the list holds every row. The window never deletes itself:
// its owner reads getAttachList() on closeWidget() and deletes it later. GUI thread only.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "transfer/AttachWindow.h"
#include "transfer/UploadAttachConfig.h"

class QCloseEvent;
class QResizeEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class AttachmentOpener;
class ResultPbStyle;
class UploadAttachmentCell;

class UploadAttachmentWidget : public AttachWindow {
    Q_OBJECT
public:
    // Upload-at-once mode accepts files up to this size, list-only mode up to the list bound.
    static constexpr qint64 kLargeBound = 1073741824;
    static constexpr qint64 kListBound = 52428800;

    // `opener` (may be null) opens the uploaded attachments of the rows.
    UploadAttachmentWidget(const QString& requestId, FileFilterE fileFilter, int maxCount, bool uploadNow,
                           AttachmentOpener* opener, QWidget* parent = nullptr);
    UploadAttachmentWidget(const QList<AttachItemInfo>& attachList, const QString& requestId,
                           FileFilterE fileFilter, int maxCount, bool uploadNow, AttachmentOpener* opener,
                           QWidget* parent = nullptr);
    UploadAttachmentWidget(const UploadAttachConfig& config, AttachmentOpener* opener,
                           QWidget* parent = nullptr);
    ~UploadAttachmentWidget() override;

    // addLargeFiles in upload-at-once mode, else addNormalFiles.
    void addFiles(const QStringList& files);
    // Adds the files and starts their uploads (rows of the large endpoint in mode 1).
    void addLargeFiles(const QStringList& files) override;
    // Lists the files without uploading them, within the list bound.
    void addNormalFiles(const QStringList& files);

    // The records collected when the window closed; empty before.
    void getAttachList(QList<AttachItemInfo>& out) const;
    QList<AttachItemInfo> getAttachList() const override;
    QString requestId() const { return key(); }

    int mode() const { return m_mode; }
    bool uploadNow() const { return m_uploadNow; }
    AttachmentOpener* opener() const { return m_opener; }
    int maxCount() const { return m_maxCount; }
    // The rows in the order they were added, and where each one is shown.
    QList<UploadAttachmentCell*> rows() const;
    bool isInFailedSection(const UploadAttachmentCell* row) const;
    bool isUploading() const;

signals:
    // An upload succeeded and no row is uploading any more.
    void allUploadFinished();

public slots:
    void on_openFileButton_clicked();
    void on_closeButton_clicked();
    void handleDelete();
    void handleActionFinished(bool isSuccess);
    void on_upLoadFailed(UploadAttachmentCell* row);
    void on_cellReTryBtnClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void setUp();
    void applyMode();
    void addAttachList(const QList<AttachItemInfo>& list);
    UploadAttachmentCell* addRow(const AttachItemInfo& info, bool large, bool chosen);
    bool hasRowFor(const QString& localPath) const;
    // The files that may become rows into `accepted`; the number refused as empty or too large.
    int sortFiles(const QStringList& files, qint64 bound, QStringList& accepted) const;
    void showFolderOf(const QStringList& files);
    // The chosen files' folder, its middle left out where the field is too narrow for it.
    void showFolder();
    void updateFailedSection();
    void releaseRows();

    AttachmentOpener* m_opener = nullptr;
    int m_maxCount = 0;
    int m_mode = 2;
    bool m_uploadNow = false;
    FileFilterE m_fileFilter = FileFilterAll;
    QList<AttachItemInfo> m_result;
    int m_nextId = 0;
    QMap<int, UploadAttachmentCell*> m_rows;
    ResultPbStyle* m_closeStyle = nullptr;

    QLabel* m_pFilePromptLabel = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QString m_folder;
    QPushButton* m_openFileButton = nullptr;
    QLabel* m_failedLabel = nullptr;
    QScrollArea* m_failedArea = nullptr;
    QVBoxLayout* m_failedLayout = nullptr;
    QLabel* m_uploadingLabel = nullptr;
    QScrollArea* m_uploadingArea = nullptr;
    QVBoxLayout* m_uploadingLayout = nullptr;
    QPushButton* m_closeButton = nullptr;
};

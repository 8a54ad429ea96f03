#pragma once
// Downloads the attachments that pages and the standalone windows ask for with
// Qv_PublicSignal::sigAttachFileOperate, one TaskFileTransfer each, listed in the download
// window, and announces every completed file with sigAttachFileDownFinish. Made by the main
// window after login and kept for its lifetime. GUI thread only.

#include "app/CommonTypes.h"
#include "transfer/TaskFileTransferCellInfo.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class TaskFileTransfer;
class TaskFileTransferCellWidget;
class TaskFileTransferManagerWidget;

class FileDownTransferManager : public QObject {
    Q_OBJECT
public:
    explicit FileDownTransferManager(QObject* parent = nullptr);
    ~FileDownTransferManager() override;

    // Makes the window on first use, brings it to the front and adds the row on top.
    TaskFileTransferCellWidget* addCell(const TaskFileTransferCellInfo& info);
    TaskFileTransferManagerWidget* window() const;
    void raiseWindow();

    static QString tempPathOf(const QString& path);
    // The path itself when no file has that name, else the first free of path(1), path(2), ...
    static QString uniquePath(const QString& path);
    // Moves a completed file to the first free name of target's numbering and writes that name
    // back; -1, with nothing moved, when the source is missing or cannot be moved.
    static int renameToUnique(const QString& source, QString& target);
    static void hideAndDelete(QWidget* widget);

    // The listed transfers by their target path, and those of them that completed.
    const QMap<QString, TaskFileTransfer*>& transfers() const { return m_transfers; }
    const QMap<QString, TaskFileTransfer*>& finished() const { return m_finished; }
    void markFinished(const QString& path, TaskFileTransfer* transfer);
    void forget(TaskFileTransfer* transfer);

public slots:
    void onAttachFileOperate(QString fileid, QString url, QString savepath, QString filename,
                             qulonglong filesize, int opetype, FileDownFromModule frommodule);
    void onReleaseSelf();
    void onClearAllLoadFinishList();

private:
    // The free-name search, also passing over the targets of listed transfers: their files do
    // not exist until they complete.
    QString freeTarget(const QString& path) const;

    QMap<QString, TaskFileTransfer*> m_transfers;
    QMap<QString, TaskFileTransfer*> m_finished;
    QPointer<TaskFileTransferManagerWidget> m_window;
};

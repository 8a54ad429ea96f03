#pragma once
// Binds one attachment download to its row of the download window and answers the row's
// buttons. Without a row (operation 0) it only keeps the operation and the path. GUI thread only.

#include <QObject>
#include <QPointer>
#include <QString>

class TaskFileTransfer;
class TaskFileTransferCellWidget;

class TaskFileTransferSession : public QObject {
    Q_OBJECT
public:
    TaskFileTransferSession(int opetype, const QString& path, TaskFileTransfer* transfer);

    int opetype() const { return m_opetype; }
    // The transfer's target when it started.
    QString path() const { return m_path; }
    TaskFileTransferCellWidget* row() const { return m_row; }

public slots:
    void onFtcellCancel();
    void onOpenfile();
    void onOPenfilefolder();
    void onFinishCancle();
    void onFtcellAllCancel();
    void onAgainLoad();

private:
    int m_opetype = 0;
    QString m_path;
    TaskFileTransfer* m_transfer = nullptr;
    // The window may go first and take its rows with it.
    QPointer<TaskFileTransferCellWidget> m_row;
};

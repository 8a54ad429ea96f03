#pragma once
// One row of the chat window's file-transfer list. It moves no data: it shows what its owner
// tells it, turns the user's clicks into signals and asks for the target of a save-as. The owner
// receives the file, feeds the progress and removes the row. GUI thread only.

#include "transfer/FileTransferCellInfo.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class FileTransferCellWidget : public QWidget {
    Q_OBJECT
public:
    explicit FileTransferCellWidget(const FileTransferCellInfo& info, QWidget* parent = nullptr);
    ~FileTransferCellWidget() override;

    // 0..10000, ten-thousandths of the file.
    void setProgress(int value);
    void setProgressText(const QString& doneText);
    void setButtonVisible(bool visible);
    // Called by the owner right before it removes the row: ends an open save-as dialog.
    void onPeerCancelled();

    const FileTransferCellInfo& info() const { return m_info; }
    bool isOnlineMode() const { return m_online; }
    bool hasOpenSaveDialog() const { return !m_saveDialog.isNull(); }

    // The path a save-as on `fileName` ends in when the user typed `chosen`: a chosen name
    // without suffix takes the offered file's suffix.
    static QString saveAsTarget(const QString& chosen, const QString& fileName);

signals:
    void sig_receive();
    void sig_cancel();
    void sig_saveas(QString path);
    void sig_translateOffline();
    void sig_translateOnline();

private slots:
    void on_receive_pushButton_clicked();
    void on_saveas_pushButton_clicked();
    void on_tfmodel_pushButton_clicked();
    void on_cancel_pushButton_clicked();

private:
    void buildForm();
    bool isSendingRow() const { return m_info.kind == OfflineSend || m_info.kind == OnlineSend; }

    FileTransferCellInfo m_info;
    bool m_online = false;
    QPointer<QFileDialog> m_saveDialog;
    bool m_saveEndedByPeer = false;

    QFrame* m_iconFrame = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_cometo = nullptr;
    QLabel* m_target = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_process = nullptr;
    QPushButton* m_receive = nullptr;
    QPushButton* m_saveas = nullptr;
    QPushButton* m_mode = nullptr;
    QPushButton* m_cancel = nullptr;
};

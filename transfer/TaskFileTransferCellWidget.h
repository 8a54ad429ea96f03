#pragma once
// One row of the attachment download window. It moves no data: its owner sets the state,
// progress and texts, and the row turns the user's clicks into signals. GUI thread only.

#include "transfer/TaskFileTransferCellInfo.h"

#include <QWidget>

namespace Ui {
class TaskFileTransferCellWidget;
}

class TaskFileTransferCellWidget : public QWidget {
    Q_OBJECT
public:
    explicit TaskFileTransferCellWidget(const TaskFileTransferCellInfo& info, QWidget* parent = nullptr);
    ~TaskFileTransferCellWidget() override;

    // Shows the widgets of a TaskFileTransferState; any other value changes nothing.
    void setState(int state);
    int state() const { return m_state; }
    // 0..10000, ten-thousandths of the file.
    void setProgress(int value);
    void setProgressText(const QString& doneText, const QString& totalText);
    // The text of a finished download: "(size/size)".
    void setDoneText(const QString& sizeText);

    const TaskFileTransferCellInfo& info() const { return m_info; }

signals:
    void sig_cancel();
    void sig_openfile();
    void sig_openfilefolder();
    void sig_finishCancel();
    void sig_againLoad();

private slots:
    void on_cancel_pushButton_clicked();
    void on_openfilefolder_pushbutton_clicked();
    void on_openfile_pushbutton_clicked();
    void on_finishcancel_pushbutton_clicked();
    void on_clycleload_pushButton_clicked();

private:
    Ui::TaskFileTransferCellWidget* ui;
    int m_state = Downloading;
    TaskFileTransferCellInfo m_info;
};

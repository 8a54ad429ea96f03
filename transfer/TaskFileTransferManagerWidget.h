#pragma once
// The attachment download window "文件下载": one row per download, newest on top, and a button
// that clears the finished ones. It only holds the rows; the download manager connects and
// removes them, and discards the window when it is closed. GUI thread only.

#include "transfer/TaskFileTransferCellInfo.h"
#include "ui/frame/ComWinWidget.h"

class QVBoxLayout;
class TaskFileTransferCellWidget;

namespace Ui {
class TaskFileTransferManagerWidget;
}

class TaskFileTransferManagerWidget : public ComWidget {
    Q_OBJECT
public:
    explicit TaskFileTransferManagerWidget(QWidget* parent = nullptr);
    ~TaskFileTransferManagerWidget() override;

    TaskFileTransferCellWidget* addTransferCell(const TaskFileTransferCellInfo& info);
    QVBoxLayout* cellLayout() const;

signals:
    void sig_releaseSelf();
    void sig_clearTaskList();

public slots:
    void on_pushButton_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::TaskFileTransferManagerWidget* ui;
};

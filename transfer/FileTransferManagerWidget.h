#pragma once
// The chat window's list of file transfers, newest row on top. It only holds the rows; their
// owners connect and remove them. GUI thread only.

#include "transfer/FileTransferCellInfo.h"

#include <QWidget>

class FileTransferCellWidget;
class QVBoxLayout;

class FileTransferManagerWidget : public QWidget {
    Q_OBJECT
public:
    explicit FileTransferManagerWidget(QWidget* parent = nullptr);
    ~FileTransferManagerWidget() override;

    FileTransferCellWidget* addTransferCell(const FileTransferCellInfo& info);
    QVBoxLayout* cellLayout() const { return m_cells; }

signals:
    void sig_fileTransferManagerActivate();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QVBoxLayout* m_cells = nullptr;
};

/*
 * Builds the transfer panel as a frame with a scroll area, whose contents hold a layout of rows
 * above an expanding spacer. addTransferCell inserts a new row there and returns it, so that the
 * caller can connect it. Activation of the window is passed on as a signal, and closing it merely
 * minimises it, so the rows survive a click on the close button.
 */
#include "transfer/FileTransferManagerWidget.h"

#include "app/CommonUtils.h"
#include "transfer/FileTransferCellWidget.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QScrollArea>
#include <QSpacerItem>

FileTransferManagerWidget::FileTransferManagerWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FileTransferManagerWidget"));
    resize(300, 500);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(0, 0, 0, 0);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("wfm_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new QScrollArea(frame);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    frameLayout->addWidget(scroll);

    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("wfm_scrollAreaWidgetContents"));
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    contentsLayout->setContentsMargins(0, 0, 0, 10);
    // Rows go into this inner layout rather than contentsLayout, so inserting at index 0 leaves
    // the spacer below them, which keeps a few rows at the top.
    m_cells = new QVBoxLayout;
    m_cells->setObjectName(QStringLiteral("cell_verticalLayout"));
    m_cells->setContentsMargins(0, 0, 0, 0);
    contentsLayout->addLayout(m_cells);
    contentsLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scroll->setWidget(contents);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/filetransfer.qss")));
}

FileTransferManagerWidget::~FileTransferManagerWidget() = default;

FileTransferCellWidget* FileTransferManagerWidget::addTransferCell(const FileTransferCellInfo& info) {
    // The panel is the first parent; inserting the row into the layout makes it a child of the
    // scroll contents.
    auto* cell = new FileTransferCellWidget(info, this);
    m_cells->insertWidget(0, cell);
    return cell;
}

bool FileTransferManagerWidget::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        emit sig_fileTransferManagerActivate();
    return QWidget::event(event);
}

void FileTransferManagerWidget::closeEvent(QCloseEvent* event) {
    showMinimized();
    // Without this the accepted close event would hide the window.
    event->ignore();
}

/*
 * Builds one row of a file-transfer list and turns its button clicks into signals, while progress
 * arrives from outside through the setters. The constructor lays out the widgets, then fills its
 * own copy of the row data with texts chosen by kind, and that copy serves the later progress
 * texts and the save-as name. Accepting or redirecting a file emits a signal and then hides the
 * two accept buttons. The save-as handler and onPeerCancelled share the dialog pointer and a flag,
 * because a peer's cancel can arrive while the dialog is still running.
 */
#include "transfer/FileTransferCellWidget.h"

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "transfer/TransferRowLook.h"
#include "transfer/TransferRowPrompts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>

namespace {

QFrame* plainFrame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QFont& font) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    return l;
}

// The object name matters beyond styling: connectSlotsByName finds the click handler through it,
// so "cancel_pushButton" pairs with on_cancel_pushButton_clicked. Renaming one without the other
// leaves the button without a handler, and only a run-time warning tells.
QPushButton* button(QWidget* parent, const char* name, const QString& family) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    QFont f = b->font();
    f.setFamily(family);
    b->setFont(f);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

FileTransferCellWidget::FileTransferCellWidget(const FileTransferCellInfo& info, QWidget* parent)
    : QWidget(parent) {
    // Has to come first, since the lines below write into the labels, buttons and progress bar
    // that it creates.
    buildForm();
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/filetransfer.qss")));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_cometo->hide();
    m_target->hide();

    m_info = info;
    // The direction, button and mode texts are set here by kind, so a caller's values for them are
    // replaced; on a sending row the receive and save-as texts stay as given, but those buttons
    // are hidden. The mode text names the mode a click leads to, not the present one: an
    // OnlineSend row offers the switch to offline.
    if (m_info.kind == OfflineSend || m_info.kind == OnlineSend) {
        m_info.directionText = tr("发送给");
        m_online = m_info.kind == OnlineSend;
        m_info.modeText = m_online ? tr("转离线发送") : tr("转在线发送");
    } else {
        m_info.directionText = tr("来自");
        m_info.receiveText = tr("接收");
        m_info.saveAsText = tr("另存为");
    }
    m_info.cancelText = tr("取消");
    m_info.iconPath = TransferRowLook::iconOrDefault(m_info.iconPath);

    TransferRowLook::showIcon(m_iconFrame, m_info.iconPath);
    // 130 is also the fixed width given to the name label in buildForm; change the two together.
    TransferRowLook::showFileName(m_fileName, m_info.fileName, 130);
    m_process->setText(TransferRowLook::progressText(QStringLiteral("0"), m_info.totalSizeText));
    m_cometo->setText(m_info.directionText);
    TransferRowLook::showPeerName(m_target, m_info.peerName);
    m_time->setText(m_info.timeText);
    m_state->setText(m_info.stateText);
    m_receive->setText(m_info.receiveText);
    m_saveas->setText(m_info.saveAsText);
    m_mode->setText(m_info.modeText);
    m_cancel->setText(m_info.cancelText);

    if (isSendingRow()) {
        m_receive->hide();
        m_saveas->hide();
    } else {
        m_mode->hide();
    }
    // Fine steps keep the bar moving on large files: a quarter of the file is 2500, not 25.
    // Without this line the bar would keep Qt's default maximum of 100.
    m_progress->setRange(0, 10000);
    // Has the last word on the mode button. A sending row shows it only when modeSwitchVisible was
    // set, and a receiving row keeps it hidden whatever that flag says.
    m_mode->setVisible(isSendingRow() && m_info.modeSwitchVisible);
}

FileTransferCellWidget::~FileTransferCellWidget() = default;

void FileTransferCellWidget::buildForm() {
    setObjectName(QStringLiteral("FileTransferCellWidget"));
    resize(537, 67);
    QFont yahei = font();
    yahei.setFamily(QStringLiteral("Microsoft YaHei"));

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 10, 0);
    QFrame* border = plainFrame(this, "wfc_filetransfer_border_frame");
    outer->addWidget(border);

    auto* row = new QHBoxLayout(border);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 10);
    m_iconFrame = plainFrame(border, "icon_frame");
    m_iconFrame->setFixedSize(44, 44);
    row->addWidget(m_iconFrame);

    // Made without a parent on purpose: addLayout below hands it to the row layout, which then
    // owns it.
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(3);
    column->setContentsMargins(0, 0, 0, 0);
    row->addLayout(column);

    QFrame* top = plainFrame(border, "frame_2");
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    topLayout->setSpacing(6);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_fileName = label(top, "filename_label", yahei);
    m_fileName->setFixedWidth(130);
    m_cometo = label(top, "cometo_label", yahei);
    m_target = label(top, "targetname_label", yahei);
    topLayout->addWidget(m_fileName);
    // The expanding spacer takes the free width, which keeps the file name at the left edge and
    // the direction and peer labels at the right.
    topLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    topLayout->addWidget(m_cometo);
    topLayout->addWidget(m_target);
    column->addWidget(top);

    m_progress = new QProgressBar(border);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setFixedHeight(4);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFont(yahei);
    column->addWidget(m_progress);

    QFrame* middle = plainFrame(border, "frame_3");
    auto* middleLayout = new QHBoxLayout(middle);
    middleLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    middleLayout->setSpacing(0);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    m_time = label(middle, "time_label", yahei);
    m_state = label(middle, "state_label", yahei);
    m_process = label(middle, "process_label", yahei);
    middleLayout->addWidget(m_time);
    middleLayout->addWidget(m_state);
    middleLayout->addWidget(m_process);
    middleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(middle);

    QFrame* buttons = plainFrame(border, "frame_4");
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    buttonLayout->setSpacing(3);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_receive = button(buttons, "receive_pushButton", QStringLiteral("Microsoft YaHei"));
    m_saveas = button(buttons, "saveas_pushButton", QStringLiteral("微软雅黑"));
    m_mode = button(buttons, "tfmodel_pushButton", QStringLiteral("微软雅黑"));
    m_cancel = button(buttons, "cancel_pushButton", QStringLiteral("Microsoft YaHei"));
    // This order is the order on screen from left to right. Hidden buttons take no space in the
    // layout, so a row shows its remaining ones side by side.
    for (QPushButton* b : {m_receive, m_saveas, m_mode, m_cancel})
        buttonLayout->addWidget(b);
    column->addWidget(buttons);

    // Must stay behind the creation of the buttons, because it searches the children that exist at
    // this moment and connects the on_<name>_clicked slots to them.
    QMetaObject::connectSlotsByName(this);
}

void FileTransferCellWidget::setProgress(int value) { m_progress->setValue(value); }

// Callers pass only the amount done; the total comes from the row's own copy and does not change
// after construction.
void FileTransferCellWidget::setProgressText(const QString& doneText) {
    m_process->setText(TransferRowLook::progressText(doneText, m_info.totalSizeText));
}

// Affects the mode button alone and does not look at the row's kind. On a receiving row the click
// handler would ignore the press.
void FileTransferCellWidget::setButtonVisible(bool visible) { m_mode->setVisible(visible); }

// Does nothing unless a save-as dialog is open. Otherwise it tells the user first, then rejects
// the dialog, so that runSaveDialog returns to the click handler with the choice discarded.
void FileTransferCellWidget::onPeerCancelled() {
    if (m_saveDialog.isNull())
        return;
    TransferRowPrompts::current().notice(this, tr("提示"), tr("对方取消了在线发送，本次操作即将终止。"),
                                         tr("我知道了"));
    // Set before the reject, so the save-as handler already sees it when the dialog's loop ends.
    m_saveEndedByPeer = true;
    // Tested again because the user may have closed the dialog while the notice was showing, and
    // the pointer is null once it has been deleted.
    if (!m_saveDialog.isNull())
        m_saveDialog->reject();
    QApplication::processEvents();
}

// For an offered "plan.docx", a typed "/d/report" becomes "/d/report.docx", while "/d/report.pdf"
// is kept. Only the part after the last dot counts: "v1.2" already has the suffix "2" and stays as
// typed, and "a.tar.gz" lends just "gz". An empty choice gives an empty path, which the caller
// treats as no answer.
QString FileTransferCellWidget::saveAsTarget(const QString& chosen, const QString& fileName) {
    if (chosen.isEmpty())
        return QString();
    if (!QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + QStringLiteral(".") + QFileInfo(fileName).suffix();
}

// The buttons are touched after the signal, so a slot connected to it must not delete the row
// directly; deleteLater is fine.
void FileTransferCellWidget::on_receive_pushButton_clicked() {
    emit sig_receive();
    m_receive->hide();
    m_saveas->hide();
}

void FileTransferCellWidget::on_saveas_pushButton_clicked() {
    auto* dialog = new QFileDialog(this, tr("另存为"),
                                   getTransferSavePath() + QStringLiteral("/") + m_info.fileName, tr("*"));
    // Lets onPeerCancelled and hasOpenSaveDialog reach the dialog while it runs. The pointer
    // clears itself when the dialog is deleted below.
    m_saveDialog = dialog;
    // Clears what an earlier dialog of the same row may have left; otherwise a new choice would be
    // discarded.
    m_saveEndedByPeer = false;
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    QString chosen;
    // A peer's cancel rejects the dialog from inside its loop; the answer then counts as none.
    const bool accepted = TransferRowPrompts::current().runSaveDialog(*dialog, chosen) && !m_saveEndedByPeer;
    const QString path = accepted ? saveAsTarget(chosen, m_info.fileName) : QString();

    // The transfer writes a temporary file and replaces the target only once it is complete, so
    // an existing file is kept until then; a target that cannot be replaced is refused now.
    const QFileInfo existing(path);
    // Replacing a file needs write access to its folder, so for "/d/a.txt" it is "/d" that is
    // tested. An existing folder of the chosen name is refused too. A name that does not exist yet
    // passes without a test.
    if (!path.isEmpty() && existing.exists() &&
        (existing.isDir() || !QFileInfo(existing.absolutePath()).isWritable())) {
        TransferRowPrompts::current().notice(this, tr("提示"), tr("覆盖文件失败。"), tr("关闭"));
        delete dialog;
        // Leaves before the buttons are hidden, so the user can pick another target or simply
        // receive the file.
        return;
    }
    delete dialog;
    if (path.isEmpty())
        return;
    setSaveAsPath(path);
    emit sig_saveas(path);
    m_receive->hide();
    m_saveas->hide();
}

// The state and the text flip right after the signal, without waiting for a result. Starting
// offline, the first click emits sig_translateOnline and the button then offers the way back; the
// second emits sig_translateOffline.
void FileTransferCellWidget::on_tfmodel_pushButton_clicked() {
    if (!isSendingRow())
        return;
    if (!m_online) {
        emit sig_translateOnline();
        m_online = true;
        m_mode->setText(tr("转离线发送"));
    } else {
        emit sig_translateOffline();
        m_online = false;
        m_mode->setText(tr("转在线发送"));
    }
}

void FileTransferCellWidget::on_cancel_pushButton_clicked() { emit sig_cancel(); }

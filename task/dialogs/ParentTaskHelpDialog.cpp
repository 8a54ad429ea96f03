/*
 * Shows a fixed-size help page that only closes; its text and pictures come from the generated
 * form.
 */
#include "task/dialogs/ParentTaskHelpDialog.h"

#include "app/CommonUtils.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui_ParentTaskHelpDialog.h"

ParentTaskHelpDialog::ParentTaskHelpDialog(QWidget* parent)
    : ComDialog(parent), m_ui(new Ui::ParentTaskHelpDialog) {
    m_ui->setupUi(centralWidget());
    // The close slot belongs to the dialog, while setupUi connects names only for the central
    // widget it receives.
    QMetaObject::connectSlotsByName(this);
    setFixedSize(horizontalFrameExtent() + 800, verticalFrameExtent() + 600);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    setWinTitle(QStringLiteral("什么是父任务？"));
    for (QLabel* picture : {m_ui->label_3, m_ui->label_5, m_ui->label_7})
        m_ui->verticalLayout->setAlignment(picture, Qt::AlignHCenter);
    // Created without a parent, so the destructor deletes it.
    m_buttonStyle = new ResultPbStyle(m_ui->pthd_close_pushButton, nullptr);
}

ParentTaskHelpDialog::~ParentTaskHelpDialog() {
    delete m_buttonStyle;
    delete m_ui;
}

void ParentTaskHelpDialog::on_pthd_close_pushButton_clicked() { close(); }
